/*
 * Reads and writes a fixed block through one position that never passes mSize, so the remaining
 * room can be subtracted without wrapping. Transfers that do not fit are cut short, report EOS and
 * return false.
 */
#include "core/memStream.h"

#include <algorithm>
#include <cstring>

// A null buffer gets size 0, so later transfers find no room and never touch the pointer.
MemStream::MemStream(U32 size, void* buffer, bool allowRead, bool allowWrite)
   : mSize(buffer ? size : 0), mBuffer((U8*)buffer),
     mCapabilities((allowRead ? (U32)StreamRead : 0u) | (allowWrite ? (U32)StreamWrite : 0u))
{
   setStatus(Ok);
}

MemStream::~MemStream()
{
   setStatus(Closed);
   mSize = 0;
   mPosition = 0;
}

bool MemStream::hasCapability(U32 mask) const
{
   if (getStatus() == Closed)
      return false;
   // Positioning is granted whatever the access flags, until the stream is closed.
   return (mask & (mCapabilities | StreamPosition)) != 0;
}

bool MemStream::read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   if (!hasCapability(StreamRead))
   {
      setStatus(IllegalCall);
      return false;
   }
   U32 count = std::min(size, mSize - mPosition);
   if (count)
      std::memcpy(buffer, mBuffer + mPosition, count);
   mPosition += count;
   setStatus(count < size ? EOS : Ok);
   return count == size;
}

bool MemStream::write(U32 size, const void* buffer)
{
   if (size == 0)
      return true;
   if (!hasCapability(StreamWrite))
   {
      setStatus(IllegalCall);
      return false;
   }
   U32 count = std::min(size, mSize - mPosition);
   if (count)
      std::memcpy(mBuffer + mPosition, buffer, count);
   mPosition += count;
   // Filling the block exactly sets EOS yet returns true, whereas a read that ends exactly there
   // leaves Ok.
   setStatus(mPosition == mSize ? EOS : Ok);
   return count == size;
}

bool MemStream::setPosition(U32 position)
{
   if (position > mSize)
   {
      setStatus(OtherError);
      return false;
   }
   mPosition = position;
   setStatus(position == mSize ? EOS : Ok);
   return true;
}
