/*
 * Keeps bytes in a vector with one position shared by reads and writes. The position never passes
 * the written size, which the subtraction in read and the copy in write depend on.
 */
#include "core/growableMemStream.h"

#include <algorithm>
#include <cstring>

GrowableMemStream::GrowableMemStream(U32 initialCapacity)
{
   mBytes.reserve(initialCapacity);
   setStatus(Ok);
}

bool GrowableMemStream::hasCapability(U32 mask) const
{
   return (mask & (StreamRead | StreamWrite | StreamPosition)) != 0;
}

bool GrowableMemStream::read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   const U32 count = std::min(size, U32(mBytes.size()) - mPosition);
   if (count)
      std::memcpy(buffer, mBytes.data() + mPosition, count);
   mPosition += count;
   setStatus(count < size ? EOS : Ok);
   return count == size;
}

bool GrowableMemStream::write(U32 size, const void* buffer)
{
   if (size == 0)
      return true;
   // Rejected before anything changes, as the end would wrap: at position 10 the largest accepted
   // size is U32_MAX - 10.
   if (size > U32_MAX - mPosition)
   {
      setStatus(OtherError);
      return false;
   }
   const U32 end = mPosition + size;
   // Writing inside the existing bytes overwrites them and leaves the size alone.
   if (end > mBytes.size())
      mBytes.resize(end);
   std::memcpy(mBytes.data() + mPosition, buffer, size);
   mPosition = end;
   setStatus(Ok);
   return true;
}

bool GrowableMemStream::setPosition(U32 position)
{
   if (position > mBytes.size())
   {
      setStatus(OtherError);
      return false;
   }
   mPosition = position;
   setStatus(Ok);
   return true;
}
