#pragma once
// Bit-packed stream in which every network packet is built and parsed. Bit k of the
// stream is bit (k mod 8) of byte k / 8; values are stored least significant bit first.
// This layout is the wire format: peers decode exactly what is written here.
#include "core/stream.h"

struct NetAddress;
struct Point3F;

class BitStream : public Stream
{
protected:
   static constexpr S32 MaxBitPosition = S32_MAX / 2;

   U8* mDataPtr;
   S32 mBitNum;          ///< Next bit to read or write.
   S32 mBufSize;         ///< Buffer size in bytes.
   bool mError;          ///< Set when an operation would pass a limit; only a reset clears it.
   S32 mMaxReadBitNum;
   S32 mMaxWriteBitNum;

public:
   /// The shared packet stream over a static 1500-byte buffer, reset for a new packet:
   /// `size` bytes readable (0 means 1500), 1500 bytes writable.
   static BitStream* getPacketStream(U32 size = 0);
   /// Sends the used bytes of the shared packet stream.
   static void sendPacketStream(const NetAddress* address);

   BitStream(void* buffer, S32 bufferSize, S32 maxWriteSize = -1);
   void setBuffer(void* buffer, S32 bufferSize, S32 maxWriteSize = -1);

   U8* getBuffer() { return mDataPtr; }
   bool isValid() const { return !mError; }
   bool hasError() const { return mError; }
   /// True once the position has passed the end of the buffer.
   bool isFull() const { return mBitNum > (mBufSize << 3); }
   S32 getCurPos() const { return mBitNum; }
   /// Positions far past any buffer are held at a bound where every operation fails.
   void setCurPos(U32 bitPosition) { mBitNum = bitPosition > U32(MaxBitPosition) ? MaxBitPosition : S32(bitPosition); }
   S32 getRemainingBytes() const { return (mMaxReadBitNum >> 3) - S32(getPosition()); }
   /// The bit position that writes may not pass.
   S32 getWriteLimit() const { return mMaxWriteBitNum; }

   /// A place to come back to: a writer that finds a record too big for the stream
   /// rewinds to before it, and the failed write leaves no trace.
   struct Mark
   {
      S32 bitPosition;
      bool error;
   };
   Mark mark() const { return Mark{mBitNum, mError}; }
   void rewind(const Mark& to)
   {
      mBitNum = to.bitPosition;
      mError = to.error;
   }

   // Stream
   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32) const override { return true; }
   U32 getPosition() const override { return U32((mBitNum + 7) >> 3); }
   bool setPosition(U32 bytePosition) override;
   U32 getStreamSize() override { return U32(mBufSize); }
   void readString(char buffer[256]) override;
   bool writeString(const char* string, S32 maxLen = MaxStringLength) override;

   // Bits and values; bit counts run from 0 to 32 for single values.
   void writeBits(S32 bitCount, const void* source);
   void readBits(S32 bitCount, void* destination);
   bool writeFlag(bool value);
   bool readFlag();
   void writeInt(S32 value, S32 bitCount);
   S32 readInt(S32 bitCount);

   /// f in 0..1 quantised to bitCount bits.
   void writeFloat(F32 f, S32 bitCount);
   F32 readFloat(S32 bitCount);
   /// f in -1..1 quantised to bitCount bits.
   void writeSignedFloat(F32 f, S32 bitCount);
   F32 readSignedFloat(S32 bitCount);

   /// A unit vector as two angles: bitCount + 1 bits around z, bitCount bits of elevation.
   void writeNormalVector(const Point3F* vec, S32 bitCount);
   void readNormalVector(Point3F* vec, S32 bitCount);

   /// Class ids in the width the class registry gives for (classType, classGroup).
   void writeClassId(U32 classId, U32 classType, U32 classGroup);
   /// -1 when the value read is not a class of that type and group.
   S32 readClassId(U32 classType, U32 classGroup);
};

/// A bit stream that owns its buffer and grows it on request.
class ResizeBitStream : public BitStream
{
   S32 mMinSpace;

public:
   ResizeBitStream(S32 minSpace, S32 initialSize = 0);
   ~ResizeBitStream() override;
   ResizeBitStream(const ResizeBitStream&) = delete;
   ResizeBitStream& operator=(const ResizeBitStream&) = delete;

   /// Grows the buffer when fewer than minSpace bytes are left past the position.
   void ensureRoom();
};
