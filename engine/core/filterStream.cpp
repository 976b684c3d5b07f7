/*
 * Forwards reads, seeks and queries to the stream getStream returns, asking for it on each call.
 * With none attached, a read fails as Closed, and size and position are 0.
 */
#include "core/filterStream.h"

bool FilterStream::read(U32 size, void* buffer)
{
   Stream* stream = getStream();
   if (!stream)
   {
      setStatus(Closed);
      return false;
   }
   bool ok = stream->read(size, buffer);
   // Copied after failures too, so callers can check the filter's own status.
   setStatus(stream->getStatus());
   return ok;
}

bool FilterStream::write(U32, const void*)
{
   return false;
}

bool FilterStream::hasCapability(U32 mask) const
{
   Stream* stream = attached();
   return stream && stream->hasCapability(mask);
}

U32 FilterStream::getPosition() const
{
   Stream* stream = attached();
   return stream ? stream->getPosition() : 0;
}

bool FilterStream::setPosition(U32 position)
{
   Stream* stream = getStream();
   return stream && stream->setPosition(position);
}

U32 FilterStream::getStreamSize()
{
   Stream* stream = getStream();
   return stream ? stream->getStreamSize() : 0;
}
