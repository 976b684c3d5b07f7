#pragma once
// A stream over a caller's memory block (not owned).
#include "core/stream.h"

class MemStream : public Stream
{
public:
   MemStream(U32 size, void* buffer, bool allowRead = true, bool allowWrite = true);
   ~MemStream() override;

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32 mask) const override;
   U32 getPosition() const override { return mPosition; }
   /// Beyond the block: OtherError and false; exactly at its end: EOS and true.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return mSize; }

   void* getBuffer() const { return mBuffer; }

private:
   U32 mSize;
   U8* mBuffer;
   U32 mCapabilities;
   U32 mPosition = 0;
};
