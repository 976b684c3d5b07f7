#pragma once
// Base of the read-only streams layered on another stream.
#include "core/stream.h"

class FilterStream : public Stream
{
public:
   virtual bool attachStream(Stream* stream) = 0;
   virtual void detachStream() = 0;
   virtual Stream* getStream() = 0;

   /// Reads from the attached stream and takes over its status.
   bool read(U32 size, void* buffer) override;
   /// Filters are read-only.
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32 mask) const override;
   U32 getPosition() const override;
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;

private:
   Stream* attached() const { return const_cast<FilterStream*>(this)->getStream(); }
};
