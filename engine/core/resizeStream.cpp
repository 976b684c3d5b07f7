/*
 * Maps a window's positions onto a borrowed stream as mStart + mPosition; attach the stream first,
 * then set the window, then read.
 */
#include "core/resizeStream.h"

ResizeFilterStream::~ResizeFilterStream()
{
   detachStream();
}

bool ResizeFilterStream::attachStream(Stream* stream)
{
   mStream = stream;
   mStart = 0;
   mLength = stream ? stream->getStreamSize() : 0;
   mPosition = 0;
   setStatus(EOS);
   return true;
}

void ResizeFilterStream::detachStream()
{
   mStream = nullptr;
   mStart = 0;
   mLength = 0;
   mPosition = 0;
   setStatus(Closed);
}

bool ResizeFilterStream::setStreamOffset(U32 start, U32 length)
{
   if (!mStream)
      return false;
   U32 size = mStream->getStreamSize();
   // The 64-bit sum keeps a huge length from wrapping past the check. With size 100, start 90
   // accepts length 10 but refuses 11.
   if (start >= size || (U64)start + length > size)
      return false;
   mStart = start;
   mLength = length;
   mPosition = 0;
   setStatus(length == 0 ? EOS : Ok);
   return true;
}

bool ResizeFilterStream::setPosition(U32 position)
{
   if (!mStream)
      return false;
   if (position < mLength)
   {
      mPosition = position;
      setStatus(Ok);
      return true;
   }
   // A position at or past the end is clamped to mLength, and the status stays as it was.
   mPosition = mLength;
   return false;
}

bool ResizeFilterStream::read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   if (getStatus() == Closed || !mStream)
      return false;

   U32 saved = mStream->getPosition();
   if (!mStream->setPosition(mStart + mPosition))
      return false;
   // Clips to what remains: at position 8 of 10, a request for 5 reads 2.
   if (size > mLength - mPosition)
      size = mLength - mPosition;
   if (size == 0)
   {
      setStatus(EOS);
      mStream->setPosition(saved);
      return false;
   }
   bool ok = mStream->read(size, buffer);
   mPosition += size;
   setStatus(mStream->getStatus());
   mStream->setPosition(saved);
   return ok;
}
