#pragma once
// Reads one deflated zip member by inflating it on the fly from the archive's stream.
// Moving forwards decompresses and discards; moving backwards starts over.
#include "core/filterStream.h"

typedef struct z_stream_s z_stream;

class ZipSubRStream : public FilterStream
{
public:
   /// Compressed bytes read ahead per refill: large refills keep the inflater near
   /// zlib's own speed (the attached stream's position runs ahead by up to this much).
   static constexpr U32 InputBufferSize = 64 * 1024;
   /// Unused input below this is topped up before inflating on.
   static constexpr U32 RefillBelow = InputBufferSize / 4;

   ZipSubRStream() = default;
   ~ZipSubRStream() override;

   /// The member's compressed data starts at the stream's current position.
   bool attachStream(Stream* stream) override;
   void detachStream() override;
   Stream* getStream() override { return mStream; }
   /// Reads never deliver more than this many bytes in all.
   void setUncompressedSize(U32 size) { mUncompressedSize = size; }

   /// A read that meets the end answers true with fewer bytes; the next one sets EOS.
   /// Corrupt or truncated data answers false with the status OtherError.
   bool read(U32 size, void* buffer) override;
   bool hasCapability(U32 mask) const override;
   U32 getPosition() const override { return mPosition; }
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return mUncompressedSize; }

private:
   /// Tops the compressed input up to a full buffer from the attached stream.
   void refill();
   bool restart();
   bool skip(U32 count);

   Stream* mStream = nullptr;
   U32 mUncompressedSize = 0;
   U32 mPosition = 0;
   bool mEnded = false;
   bool mInputEnded = false; ///< the last refill found nothing more to read
   z_stream* mZStream = nullptr;
   U8* mInputBuffer = nullptr;
   U32 mStart = 0;
   /// The attached stream's position after the last refill, and its size when attached:
   /// kept here, as asking a file stream for them costs a system call each.
   U32 mInputPosition = 0;
   U32 mInputSize = 0;
};
