/*
 * Packs values into a byte buffer bit by bit and unpacks them again. Integers, floats, normals and
 * class ids go through writeInt and readInt, which pass bytes, lowest first, to writeBits and
 * readBits; flags touch the buffer directly. Reading and writing share one bit position but have
 * separate limits. An operation that would pass its limit sets mError and leaves the position
 * where it was. Nothing in the stream marks types or widths, so a reader must repeat the writer's
 * calls in the same order with the same bit counts.
 */
#include "core/bitStream.h"

#include "console/consoleObject.h"
#include "core/huffmanCoder.h"
#include "math/mPoint.h"
#include "platform/platformNet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr S32 PacketBufferSize = 1500;
U8 gPacketBuffer[PacketBufferSize];
// One stream serves all callers, so a new getPacketStream call resets the position and limits of a
// packet still being built.
BitStream gPacketStream(nullptr, 0);

constexpr F32 Pi = 3.14159265358979323846f;

/// 2^n - 1 for n in 0..32.
U32 maxValueOfBits(S32 bitCount)
{
   // Shifting a 32-bit value by 32 is undefined, so the full width is handled apart.
   return bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1u;
}

/// Truncation towards zero that stays defined for values outside the 32-bit range: the
/// low bits come from the 64-bit integer; NaN and values beyond 64 bits give 0.
S32 truncateToBits(F32 value)
{
   // The range test is negated so that NaN, which fails every comparison, is caught too.
   if (!(value > -9.2e18f && value < 9.2e18f))
      return 0;
   return S32(U32(U64(S64(value))));
}

bool validValueWidth(S32 bitCount)
{
   return bitCount >= 0 && bitCount <= 32;
}
}

BitStream* BitStream::getPacketStream(U32 size)
{
   if (size == 0 || size > U32(PacketBufferSize))
      size = PacketBufferSize;
   gPacketStream.setBuffer(gPacketBuffer, S32(size), PacketBufferSize);
   return &gPacketStream;
}

void BitStream::sendPacketStream(const NetAddress* address)
{
   // getPosition rounds up, so a partly used last byte is sent: 13 bits written go out as 2 bytes.
   Net::sendto(address, gPacketStream.getBuffer(), S32(gPacketStream.getPosition()));
}

BitStream::BitStream(void* buffer, S32 bufferSize, S32 maxWriteSize)
{
   setBuffer(buffer, bufferSize, maxWriteSize);
}

void BitStream::setBuffer(void* buffer, S32 bufferSize, S32 maxWriteSize)
{
   // Sizes are kept where their bit counts fit the 32-bit position.
   const S32 maxSize = MaxBitPosition >> 3;
   if (bufferSize < 0)
      bufferSize = 0;
   if (bufferSize > maxSize)
      bufferSize = maxSize;
   // A negative write size means the same limit as for reading; one that is too large is cut to
   // maxSize.
   if (maxWriteSize < 0 || maxWriteSize > maxSize)
      maxWriteSize = maxWriteSize < 0 ? bufferSize : maxSize;
   mDataPtr = static_cast<U8*>(buffer);
   mBitNum = 0;
   mBufSize = bufferSize;
   mError = false;
   mMaxReadBitNum = bufferSize << 3;
   mMaxWriteBitNum = maxWriteSize << 3;
   setStatus(Ok);
}

bool BitStream::setPosition(U32 bytePosition)
{
   // The shift is done in 64 bits because byte position 0x20000001 would wrap to bit 8 in 32 bits
   // and pass as valid.
   setCurPos(U32(U64(bytePosition) << 3 > U64(MaxBitPosition) ? MaxBitPosition : bytePosition << 3));
   return true;
}

void BitStream::writeBits(S32 bitCount, const void* source)
{
   if (bitCount == 0)
      return;
   // The sum is formed in 64 bits so that a large bitCount cannot overflow and slip under the
   // limit.
   if (bitCount < 0 || S64(mBitNum) + bitCount > mMaxWriteBitNum)
   {
      mError = true;
      return;
   }

   const U8* src = static_cast<const U8*>(source);
   U8* dst = mDataPtr + (mBitNum >> 3);
   const U32 shift = U32(mBitNum & 7);

   // Bits of the first byte below the position stay; bits of the last byte above the
   // last written bit are cleared.
   U32 pending = *dst & ((1u << shift) - 1u);
   U32 pendingBits = shift;
   S32 remaining = bitCount;
   // At most 7 bits are held over when up to 8 more arrive, so pending never needs more than 15.
   // Writing 8 bits at bit position 3 makes 11 pending: one full byte is stored and 3 bits remain
   // for the store after the loop.
   while (remaining > 0)
   {
      const S32 take = remaining < 8 ? remaining : 8;
      pending |= U32(*src++ & ((1u << take) - 1u)) << pendingBits;
      pendingBits += U32(take);
      remaining -= take;
      while (pendingBits >= 8)
      {
         *dst++ = U8(pending);
         pending >>= 8;
         pendingBits -= 8;
      }
   }
   if (pendingBits > 0)
      *dst = U8(pending);
   mBitNum += bitCount;
}

void BitStream::readBits(S32 bitCount, void* destination)
{
   if (bitCount == 0)
      return;
   U8* dst = static_cast<U8*>(destination);
   if (bitCount < 0 || S64(mBitNum) + bitCount > mMaxReadBitNum)
   {
      // Nothing is read past the end: the caller sees zero bits.
      mError = true;
      if (bitCount > 0)
         std::memset(dst, 0, size_t((bitCount + 7) >> 3));
      return;
   }

   const U8* src = mDataPtr + (mBitNum >> 3);
   const U32 shift = U32(mBitNum & 7);
   S32 remaining = bitCount;
   while (remaining > 0)
   {
      const S32 take = remaining < 8 ? remaining : 8;
      U32 value = U32(src[0]) >> shift;
      // The next byte is touched only when the piece crosses into it. With shift 5, 3 bits end
      // exactly at the byte boundary and 8 bits need src[1]; reading it regardless could go past
      // the buffer.
      if (shift + U32(take) > 8)
         value |= U32(src[1]) << (8 - shift);
      *dst++ = U8(value & ((1u << take) - 1u));
      src++;
      remaining -= take;
   }
   mBitNum += bitCount;
}

bool BitStream::read(U32 size, void* buffer)
{
   // The bit count must fit an S32. The result is true even on failure, so callers learn of it
   // through hasError.
   if (U64(size) * 8 > U64(S32_MAX))
   {
      mError = true;
      return true;
   }
   readBits(S32(size << 3), buffer);
   return true;
}

bool BitStream::write(U32 size, const void* buffer)
{
   if (U64(size) * 8 > U64(S32_MAX))
   {
      mError = true;
      return true;
   }
   writeBits(S32(size << 3), buffer);
   return true;
}

// Returns the value written so that a caller can branch on it, and false when there was no room,
// so data depending on the flag is skipped. Unlike writeBits it leaves the higher bits of the byte
// alone.
bool BitStream::writeFlag(bool value)
{
   if (mBitNum + 1 > mMaxWriteBitNum)
   {
      mError = true;
      return false;
   }
   const U8 mask = U8(1u << (mBitNum & 7));
   if (value)
      mDataPtr[mBitNum >> 3] |= mask;
   else
      mDataPtr[mBitNum >> 3] &= U8(~mask);
   mBitNum++;
   return value;
}

bool BitStream::readFlag()
{
   if (mBitNum + 1 > mMaxReadBitNum)
   {
      mError = true;
      return false;
   }
   const bool value = (mDataPtr[mBitNum >> 3] & (1u << (mBitNum & 7))) != 0;
   mBitNum++;
   return value;
}

// Bits above bitCount are dropped: 300 in 8 bits is stored as 44. Splitting into bytes by shifts
// keeps the layout independent of the machine's byte order.
void BitStream::writeInt(S32 value, S32 bitCount)
{
   if (!validValueWidth(bitCount))
   {
      mError = true;
      return;
   }
   const U32 bits = U32(value);
   const U8 bytes[4] = {U8(bits), U8(bits >> 8), U8(bits >> 16), U8(bits >> 24)};
   writeBits(bitCount, bytes);
}

S32 BitStream::readInt(S32 bitCount)
{
   if (!validValueWidth(bitCount))
   {
      mError = true;
      return 0;
   }
   U8 bytes[4] = {0, 0, 0, 0};
   readBits(bitCount, bytes);
   const U32 value = U32(bytes[0]) | U32(bytes[1]) << 8 | U32(bytes[2]) << 16 | U32(bytes[3]) << 24;
   // There is no sign extension: -1 written in 8 bits reads back as 255.
   return S32(value & maxValueOfBits(bitCount));
}

void BitStream::writeFloat(F32 f, S32 bitCount)
{
   if (!validValueWidth(bitCount))
   {
      mError = true;
      return;
   }
   // Truncates rather than rounds: 0.5 in 8 bits becomes 127 and reads back as about 0.498. Input
   // outside 0..1 wraps, so 2.0 gives 510 and is stored as 254.
   writeInt(truncateToBits(f * F32(maxValueOfBits(bitCount))), bitCount);
}

F32 BitStream::readFloat(S32 bitCount)
{
   const U32 value = U32(readInt(bitCount));
   // A width of 0 or an invalid one gives maxValue 0, which avoids both a bad shift and a division
   // by zero.
   const U32 maxValue = validValueWidth(bitCount) ? maxValueOfBits(bitCount) : 0;
   return maxValue ? F32(value) / F32(maxValue) : 0.0f;
}

void BitStream::writeSignedFloat(F32 f, S32 bitCount)
{
   if (!validValueWidth(bitCount))
   {
      mError = true;
      return;
   }
   // Maps -1..1 onto 0..1 first. Zero is not exact: in 8 bits it becomes 127 and reads back as
   // about -0.004.
   writeInt(truncateToBits((f + 1.0f) * 0.5f * F32(maxValueOfBits(bitCount))), bitCount);
}

F32 BitStream::readSignedFloat(S32 bitCount)
{
   const U32 value = U32(readInt(bitCount));
   const U32 maxValue = validValueWidth(bitCount) ? maxValueOfBits(bitCount) : 0;
   return maxValue ? 2.0f * F32(value) / F32(maxValue) - 1.0f : 0.0f;
}

void BitStream::writeNormalVector(const Point3F* vec, S32 bitCount)
{
   const F32 phi = std::atan2(vec->x, vec->y) / Pi;
   const F32 theta = std::atan2(vec->z, std::sqrt(vec->x * vec->x + vec->y * vec->y)) / (Pi / 2.0f);
   // phi covers a full turn and theta half of one, so the extra bit gives both about the same
   // angular step. It also limits bitCount to 31. The vector's length is not stored.
   writeSignedFloat(phi, bitCount + 1);
   writeSignedFloat(theta, bitCount);
}

void BitStream::readNormalVector(Point3F* vec, S32 bitCount)
{
   const F32 phi = readSignedFloat(bitCount + 1) * Pi;
   const F32 theta = readSignedFloat(bitCount) * (Pi / 2.0f);
   vec->x = std::sin(phi) * std::cos(theta);
   vec->y = std::cos(phi) * std::cos(theta);
   vec->z = std::sin(theta);
}

void BitStream::writeClassId(U32 classId, U32 classType, U32 classGroup)
{
   if (classType >= AbstractClassRep::NetClassTypesCount || classGroup >= AbstractClassRep::NetClassGroupsCount)
   {
      mError = true;
      return;
   }
   writeInt(S32(classId), S32(AbstractClassRep::getClassBitSize(classGroup, classType)));
}

S32 BitStream::readClassId(U32 classType, U32 classGroup)
{
   if (classType >= AbstractClassRep::NetClassTypesCount || classGroup >= AbstractClassRep::NetClassGroupsCount)
   {
      mError = true;
      return -1;
   }
   const S32 id = readInt(S32(AbstractClassRep::getClassBitSize(classGroup, classType)));
   // The width can hold more ids than there are classes: with 5 classes in 3 bits, 5 to 7 are
   // refused. A failed read yields 0, so check hasError as well.
   if (id < 0 || U32(id) >= AbstractClassRep::getClassCount(classGroup, classType))
      return -1;
   return id;
}

bool BitStream::writeString(const char* string, S32 maxLen)
{
   HuffmanCoder::get().encodeString(this, string, maxLen);
   return true;
}

void BitStream::readString(char buffer[256])
{
   HuffmanCoder::get().decodeString(this, buffer);
}

ResizeBitStream::ResizeBitStream(S32 minSpace, S32 initialSize)
   : BitStream(nullptr, 0)
{
   if (minSpace < 0)
      minSpace = 0;
   mMinSpace = minSpace;
   if (initialSize <= 0)
      initialSize = minSpace * 2;
   setBuffer(std::calloc(size_t(initialSize) + 1, 1), initialSize);
}

ResizeBitStream::~ResizeBitStream()
{
   std::free(mDataPtr);
}

// Writes never grow the buffer themselves, so call this before each record of up to minSpace
// bytes. The buffer may move, which invalidates pointers from getBuffer.
void ResizeBitStream::ensureRoom()
{
   const S32 position = S32(getPosition());
   if (position + mMinSpace <= mBufSize)
      return;
   // With position 90, minSpace 20 and a 100-byte buffer, 110 exceeds 100 and the new size is 130.
   const S32 newSize = position + mMinSpace * 2;
   U8* grown = static_cast<U8*>(std::realloc(mDataPtr, size_t(newSize) + 1));
   if (grown == nullptr)
   {
      // A failed realloc leaves the old block valid, so the stream keeps it and its old limits.
      mError = true;
      return;
   }
   mDataPtr = grown;
   mBufSize = newSize;
   mMaxReadBitNum = newSize << 3;
   mMaxWriteBitNum = newSize << 3;
}
