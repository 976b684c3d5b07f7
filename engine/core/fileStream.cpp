/*
 * Keeps a window of the file in mBuffer and moves the stream position inside it without touching
 * the file. The byte at file position p sits at index p % BufferSize, and the valid range from
 * mBufferStart to mBufferEnd may begin and end in mid-block. Reads and writes use up the window
 * first and flush it if dirty; the remainder then goes through a new window, or straight to the
 * file when it crosses a block boundary. Once a window is used up and flushed, the file's own
 * position equals the stream's, so the buffer can be dropped without losing the place.
 */
#include "core/fileStream.h"

#include <algorithm>
#include <cstring>

namespace
{
U32 blockStart(U32 position)
{
   return position - position % FileStream::BufferSize;
}

/// True when [position, position + size) lies inside position's block.
bool fitsInBlock(U32 position, U32 size)
{
   // Position 8190 with size 10 reaches 8200, past the block's end at 8192, so it does not fit.
   // The sum is taken in 64 bits because 32 could wrap.
   return (U64)position + size <= (U64)blockStart(position) + FileStream::BufferSize;
}
}

FileStream::FileStream()
{
   // Starting as Closed lets the close call in open return at once on a fresh stream.
   setStatus(Closed);
}

FileStream::~FileStream()
{
   close();
}

// Dirty bytes are discarded unwritten, so callers flush before they drop a window.
void FileStream::dropBuffer()
{
   mBufferStart = NothingBuffered;
   mBufferPosition = 0;
   mBufferEnd = 0;
   mDirty = false;
}

void FileStream::resetBuffer()
{
   dropBuffer();
   mEndOfFile = false;
}

bool FileStream::takeFileStatus(File::Status status)
{
   // The cast carries the number over unchanged, so both enums must give the same value to each
   // state.
   setStatus((Status)status);
   return status == File::Ok || status == File::EOS;
}

bool FileStream::open(const char* path, File::AccessMode mode)
{
   // Closing first keeps bytes still buffered for a previous file.
   close();
   resetBuffer();
   if (!takeFileStatus(mFile.open(path, mode)))
   {
      mCapabilities = 0;
      return false;
   }
   switch (mode)
   {
   case File::Read: mCapabilities = StreamRead | StreamPosition; break;
   case File::ReadWrite: mCapabilities = StreamRead | StreamWrite | StreamPosition; break;
   default: mCapabilities = StreamWrite | StreamPosition; break;
   }
   return true;
}

void FileStream::close()
{
   if (getStatus() == Closed)
      return;
   flush();
   mFile.close();
   mCapabilities = 0;
   setStatus(Closed);
   resetBuffer();
}

bool FileStream::hasCapability(U32 mask) const
{
   // One matching bit is enough when mask holds several.
   return (mCapabilities & mask) != 0;
}

U32 FileStream::getPosition() const
{
   return isBuffered() ? mBufferPosition : mFile.getPosition();
}

U32 FileStream::getStreamSize()
{
   U32 size = mFile.getSize();
   // Unwritten bytes may reach past the file's end: with 100 bytes on disk and a dirty window
   // ending at 149, the size is 150.
   if (mDirty)
      size = std::max(size, mBufferEnd + 1);
   return size;
}

bool FileStream::flush()
{
   if (!mDirty)
      return true;
   // After a fill the file stands behind the window, so it has to go back to the window's first
   // byte before writing.
   if (mFile.getPosition() != mBufferStart && !takeFileStatus(mFile.setPosition((S32)mBufferStart, true)))
      return false;
   // A window from 8200 to 8299 writes 100 bytes, starting at index 8 of mBuffer.
   File::Status status = mFile.write(mBufferEnd - mBufferStart + 1, mBuffer + mBufferStart % BufferSize);
   if (status == File::EOS)
      mEndOfFile = true;
   if (status != File::Ok && status != File::EOS)
   {
      setStatus((Status)status);
      return false;
   }
   mDirty = false;
   return true;
}

bool FileStream::fillBuffer(U32 position)
{
   if (mFile.getPosition() != position && !takeFileStatus(mFile.setPosition((S32)position, true)))
      return false;
   // Meeting the end is no failure: the result is true with nothing buffered, which read detects
   // through isBuffered.
   if (mFile.getStatus() == File::EOS)
   {
      dropBuffer();
      mEndOfFile = true;
      return true;
   }
   // Filling starts at position, not at the block's start: for 10000 the offset is 1808 and at
   // most 6384 bytes are read, up to position 16383.
   U32 offset = position % BufferSize;
   U32 got = 0;
   File::Status status = mFile.read(BufferSize - offset, mBuffer + offset, &got);
   if (status != File::Ok && status != File::EOS)
   {
      setStatus((Status)status);
      dropBuffer();
      return false;
   }
   if (got == 0)
   {
      dropBuffer();
      mEndOfFile = true;
      return true;
   }
   mBufferStart = mBufferPosition = position;
   mBufferEnd = position + got - 1;
   if (status == File::EOS)
      mEndOfFile = true;
   return true;
}

bool FileStream::read(U32 size, void* buffer)
{
   if (!(mCapabilities & StreamRead))
   {
      setStatus(IllegalCall);
      return false;
   }
   if (getStatus() != Ok)
      return false;
   if (size == 0)
      return true;

   U8* out = (U8*)buffer;
   U32 remaining = size;
   if (isBuffered())
   {
      U32 available = mBufferPosition <= mBufferEnd ? mBufferEnd + 1 - mBufferPosition : 0;
      U32 count = std::min(remaining, available);
      std::memcpy(out, mBuffer + mBufferPosition % BufferSize, count);
      out += count;
      remaining -= count;
      mBufferPosition += count;
      if (remaining > 0)
      {
         if (!flush())
            return false;
         dropBuffer();
      }
   }
   if (remaining == 0)
      return true;
   // A read that meets the end answers true; the status tells the reader.
   if (mEndOfFile)
   {
      setStatus(EOS);
      return true;
   }

   if (!flush())
      return false;
   U32 position = mFile.getPosition();
   if (!fitsInBlock(position, remaining))
   {
      dropBuffer();
      U32 got = 0;
      File::Status status = mFile.read(remaining, out, &got);
      if (!takeFileStatus(status))
         return false;
      // Some bytes arrived, so the status returns to Ok and mEndOfFile remembers the end; the next
      // read from here reports EOS.
      if (got > 0 && status == File::EOS)
      {
         setStatus(Ok);
         mEndOfFile = true;
      }
      return true;
   }

   if (!fillBuffer(position))
      return false;
   if (!isBuffered())
   {
      setStatus(EOS);
      return true;
   }
   U32 count = std::min(remaining, mBufferEnd + 1 - mBufferPosition);
   std::memcpy(out, mBuffer + mBufferPosition % BufferSize, count);
   mBufferPosition += count;
   setStatus(Ok);
   return true;
}

bool FileStream::write(U32 size, const void* buffer)
{
   if (!(mCapabilities & StreamWrite))
   {
      setStatus(IllegalCall);
      return false;
   }
   // EOS is accepted so that a stream standing at the end of its file can be extended.
   if (getStatus() != Ok && getStatus() != EOS)
      return false;
   if (size == 0)
      return true;

   const U8* in = (const U8*)buffer;
   U32 remaining = size;
   if (isBuffered())
   {
      // The window may grow past its valid bytes up to the block's end: one starting at 10000 can
      // take bytes up to 16383.
      U32 blockEnd = blockStart(mBufferStart) + BufferSize - 1;
      U32 count = mBufferPosition <= blockEnd ? std::min(remaining, blockEnd - mBufferPosition + 1) : 0;
      if (count)
      {
         std::memcpy(mBuffer + mBufferPosition % BufferSize, in, count);
         in += count;
         remaining -= count;
         mBufferPosition += count;
         // Overwriting bytes in mid-window must not shorten the valid range, hence the maximum.
         mBufferEnd = std::max(mBufferEnd, mBufferPosition - 1);
         mDirty = true;
      }
   }
   if (remaining == 0)
      return true;

   if (!flush())
      return false;
   U32 position = mFile.getPosition();
   mEndOfFile = false;
   if (!fitsInBlock(position, remaining))
   {
      dropBuffer();
      return takeFileStatus(mFile.write(remaining, in));
   }
   // The rest of the block is not loaded, so this also works without read access; just the bytes
   // copied here count as valid.
   std::memcpy(mBuffer + position % BufferSize, in, remaining);
   mBufferStart = position;
   mBufferPosition = position + remaining;
   mBufferEnd = mBufferPosition - 1;
   mDirty = true;
   return true;
}

bool FileStream::setPosition(U32 position)
{
   // The position just after mBufferEnd is outside this range, so seeking there flushes and goes
   // through the file.
   if (isBuffered() && mBufferStart <= position && position <= mBufferEnd)
   {
      mBufferPosition = position;
      // Moving onto buffered bytes makes reads possible again after the end was met.
      if (getStatus() == EOS)
         setStatus(Ok);
      return true;
   }
   if (!flush())
      return false;
   resetBuffer();
   // File takes a signed 32-bit position, so anything above 2147483647 is refused. The old window
   // is already flushed and dropped by then.
   if (position > (U32)S32_MAX)
   {
      setStatus(OtherError);
      return false;
   }
   File::Status status = mFile.setPosition((S32)position, true);
   if (status == File::EOS)
      mEndOfFile = true;
   return takeFileStatus(status);
}
