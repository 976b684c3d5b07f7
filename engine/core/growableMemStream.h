#pragma once
// A stream over memory it owns: writes grow it, reads stop at what was written. Clones
// and copies of scene objects pass through one.
#include "core/stream.h"

#include <vector>

class GrowableMemStream : public Stream
{
public:
   /// Room for initialCapacity bytes before the first growth.
   explicit GrowableMemStream(U32 initialCapacity = 0);

   /// A read past the written bytes fails (EOS) and moves to the end.
   bool read(U32 size, void* buffer) override;
   /// Writes at the position, growing the stream past its end; false only when the
   /// size would pass 4 GB.
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32 mask) const override;
   U32 getPosition() const override { return mPosition; }
   /// Anywhere within the written bytes, the end included.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return U32(mBytes.size()); }

   const U8* getBuffer() const { return mBytes.data(); }

private:
   std::vector<U8> mBytes;
   U32 mPosition = 0;
};
