/*
 * Presents raw deflate data inside another stream as a readable stream of its inflated bytes.
 * Compressed bytes go through refill into the input buffer, inflateInto runs zlib on them, and
 * read delivers the result, straight to the caller for large requests and through the output
 * buffer for small ones. attachStream comes first and the declared size after it, because
 * attaching resets the size to 0 and read delivers nothing beyond it. Inflating only runs
 * forwards, so setPosition reaches an earlier offset by starting again.
 */
#include "core/zipSubStream.h"

#include "console/console.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

ZipSubRStream::~ZipSubRStream()
{
   detachStream();
}

void ZipSubRStream::refill()
{
   U32 kept = mZStream->avail_in;
   // mInputSize is the size of the whole underlying stream, so input may be read beyond the
   // deflate data; inflate itself reports where that data ends.
   U32 count = mInputPosition < mInputSize ? std::min(InputBufferSize - kept, mInputSize - mInputPosition) : 0;
   mInputEnded = count == 0;
   if (mInputEnded)
      return;
   // The unused input moves to the front, so the buffer is full again afterwards.
   if (kept)
      std::memmove(mInputBuffer, mZStream->next_in, kept);
   // Only the bytes that really arrived are handed to the inflater.
   if (!mStream->read(count, mInputBuffer + kept))
      count = 0;
   else
      count = std::min(count, mStream->getPosition() - mInputPosition);
   // The next refill reads on from the stream's current position, so nothing else may move mStream
   // while it is attached.
   mInputPosition += count;
   mInputEnded = count == 0;
   mZStream->next_in = mInputBuffer;
   mZStream->avail_in = kept + count;
}

bool ZipSubRStream::attachStream(Stream* stream)
{
   detachStream();
   if (!stream)
      return false;
   mStream = stream;
   mStart = stream->getPosition();
   mInputPosition = mStart;
   mInputSize = stream->getStreamSize();
   // The parentheses zero the struct, so zlib uses its default allocators and refill finds
   // avail_in at 0.
   mZStream = new z_stream();
   mInputBuffer = new U8[InputBufferSize];
   mOutputBuffer = new U8[OutputBufferSize];
   refill();
   // Raw deflate: no zlib header.
   if (inflateInit2(mZStream, -MAX_WBITS) != Z_OK)
   {
      // detachStream sets the status to Closed, so the error status has to follow it.
      detachStream();
      setStatus(OtherError);
      return false;
   }
   setStatus(Ok);
   return true;
}

void ZipSubRStream::detachStream()
{
   if (mZStream)
   {
      inflateEnd(mZStream);
      delete mZStream;
      mZStream = nullptr;
   }
   delete[] mInputBuffer;
   mInputBuffer = nullptr;
   delete[] mOutputBuffer;
   mOutputBuffer = nullptr;
   // The stream is only let go, neither closed nor deleted.
   mStream = nullptr;
   mUncompressedSize = 0;
   mPosition = 0;
   mInflated = 0;
   mEnded = false;
   mDataEnded = false;
   mFault = Fault::None;
   mInputEnded = false;
   mOutputStart = mOutputEnd = 0;
   mStart = 0;
   mInputPosition = 0;
   mInputSize = 0;
   setStatus(Closed);
}

bool ZipSubRStream::hasCapability(U32 mask) const
{
   return (mask & (StreamRead | StreamPosition)) != 0;
}

// Returns less than count only when the data ended or a fault occurred. Both flags last until
// detachStream, so later calls return 0.
U32 ZipSubRStream::inflateInto(U8* out, U32 count)
{
   mZStream->next_out = out;
   mZStream->avail_out = count;
   while (mZStream->avail_out > 0 && !mDataEnded && mFault == Fault::None)
   {
      // Topping up before the input runs out keeps a read from ending its inflate
      // call at the buffer's end, where zlib's window bookkeeping costs extra.
      if (mZStream->avail_in == 0 || (mZStream->avail_in < RefillBelow && !mInputEnded))
         refill();
      uInt inBefore = mZStream->avail_in;
      uInt outBefore = mZStream->avail_out;
      int result = inflate(mZStream, Z_SYNC_FLUSH);
      if (result == Z_STREAM_END)
         mDataEnded = true;
      else if (result == Z_DATA_ERROR)
         mFault = Fault::Corrupt;
      // No progress with all input used means the data stops short.
      else if ((result != Z_OK && result != Z_BUF_ERROR) ||
               (mZStream->avail_in == inBefore && mZStream->avail_out == outBefore))
         mFault = Fault::Truncated;
   }
   const U32 produced = count - mZStream->avail_out;
   // mInflated runs ahead of mPosition by the bytes still waiting in the output buffer.
   mInflated += produced;
   return produced;
}

U32 ZipSubRStream::takeBuffered(U8* out, U32 count)
{
   const U32 taken = std::min(count, mOutputEnd - mOutputStart);
   std::memcpy(out, mOutputBuffer + mOutputStart, taken);
   mOutputStart += taken;
   return taken;
}

bool ZipSubRStream::read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   if (getStatus() != Ok || !mZStream)
      return false;
   // The declared size bounds what is delivered, so a reader sized by it is safe.
   U32 room = std::min(size, mUncompressedSize - mPosition);
   // With 100 bytes declared and 90 delivered, a read of 25 delivers 10 and stays Ok; the next
   // delivers nothing, returns true and sets EOS; the one after that returns false.
   if (mEnded || room == 0)
   {
      mEnded = true;
      setStatus(EOS);
      return true;
   }

   U8* out = static_cast<U8*>(buffer);
   U32 delivered = takeBuffered(out, room);
   if (delivered < room)
   {
      // The output buffer is drained here, so mInflated equals the bytes delivered so far and
      // declaredLeft is at least wanted. One filling is therefore enough unless the data ends or
      // is faulty.
      const U32 wanted = room - delivered;
      if (wanted >= OutputBufferSize)
         delivered += inflateInto(out + delivered, wanted);
      else
      {
         const U32 declaredLeft = mInflated < mUncompressedSize ? mUncompressedSize - mInflated : 0;
         mOutputStart = 0;
         mOutputEnd = inflateInto(mOutputBuffer, std::min(OutputBufferSize, declaredLeft));
         delivered += takeBuffered(out + delivered, wanted);
      }
   }
   mPosition += delivered;
   if (delivered < room)
   {
      // A fault is reported only once the bytes inflated before it have been delivered; they are
      // already counted in mPosition.
      if (mFault != Fault::None)
      {
         Con::errorf("ZipSubRStream::read - %s deflate data.", mFault == Fault::Corrupt ? "corrupt" : "truncated");
         setStatus(OtherError);
         return false;
      }
      mEnded = true;
   }
   setStatus(Ok);
   return true;
}

bool ZipSubRStream::restart()
{
   // Copied first because detachStream clears all three members.
   Stream* stream = mStream;
   U32 start = mStart;
   U32 size = mUncompressedSize;
   detachStream();
   if (!stream || !stream->setPosition(start) || !attachStream(stream))
      return false;
   setUncompressedSize(size);
   return true;
}

bool ZipSubRStream::skip(U32 count)
{
   U8 scratch[2048];
   bool ok = true;
   while (count > 0)
   {
      // A skip of 5000 reads 2048, 2048 and 904 bytes. Meeting EOS stops the loop but still
      // returns true.
      U32 piece = std::min<U32>(count, sizeof(scratch));
      ok = read(piece, scratch);
      if (!ok || getStatus() != Ok)
         break;
      count -= piece;
   }
   return ok;
}

bool ZipSubRStream::setPosition(U32 position)
{
   // Position 0 restarts even when already there, which also clears an EOS or error status.
   if (position == 0)
      return restart();
   if (position > mUncompressedSize)
      return false;
   // Going from 100 back to 60 inflates the first 60 bytes again; going on to 150 inflates just 50
   // more.
   if (position < mPosition)
   {
      if (!restart())
         return false;
      return skip(position);
   }
   return skip(position - mPosition);
}
