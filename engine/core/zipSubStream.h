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
   /// Reads smaller than this are served from a buffer the inflater fills this much at a
   /// time (inflating a few bytes per call is slow); larger ones inflate in place.
   static constexpr U32 OutputBufferSize = 64 * 1024;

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
   enum class Fault : U8
   {
      None,
      Corrupt,
      Truncated,
   };

   /// Tops the compressed input up to a full buffer from the attached stream.
   void refill();
   /// Inflates up to count bytes into out and returns how many came; fewer only at the
   /// end of the deflate data or at a fault, which is kept until a read reaches it.
   U32 inflateInto(U8* out, U32 count);
   /// Moves up to count buffered bytes to out; how many.
   U32 takeBuffered(U8* out, U32 count);
   bool restart();
   bool skip(U32 count);

   Stream* mStream = nullptr;
   U32 mUncompressedSize = 0;
   U32 mPosition = 0;     ///< bytes delivered to readers
   U32 mInflated = 0;     ///< bytes the inflater produced: delivered and buffered
   bool mEnded = false;   ///< a read came short at the end: the next one sets EOS
   bool mDataEnded = false; ///< the deflate data ended
   Fault mFault = Fault::None;
   bool mInputEnded = false; ///< the last refill found nothing more to read
   z_stream* mZStream = nullptr;
   U8* mInputBuffer = nullptr;
   U8* mOutputBuffer = nullptr;
   U32 mOutputStart = 0; ///< the buffered bytes not yet read: [start, end)
   U32 mOutputEnd = 0;
   U32 mStart = 0;
   /// The attached stream's position after the last refill, and its size when attached:
   /// kept here, as asking a file stream for them costs a system call each.
   U32 mInputPosition = 0;
   U32 mInputSize = 0;
};
