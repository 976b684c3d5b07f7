// Bit layouts, quantised values, class ids and Huffman strings: the packet wire format.
#include "console/consoleObject.h"
#include "core/bitStream.h"
#include "core/huffmanCoder.h"
#include "core/powerOfTwo.h"
#include "harness/consoleHarness.h"
#include "math/mPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

// Three net event classes, so that event class ids need at least two bits.
#define TEST_NET_EVENT(name)                   \
   class name : public ConsoleObject          \
   {                                          \
      typedef ConsoleObject Parent;           \
                                              \
   public:                                    \
      DECLARE_CONOBJECT(name);                \
   };                                         \
   IMPLEMENT_CO_NETEVENT_V1(name)
// Only BitStreamTestEventB is used by name below. The other two raise the count that
// ClassIdsInTheRegistryWidth requires to be at least 3.
TEST_NET_EVENT(BitStreamTestEventA);
TEST_NET_EVENT(BitStreamTestEventB);
TEST_NET_EVENT(BitStreamTestEventC);

namespace
{
// Bit 0 of the code becomes the leftmost character, so "1110" is a code of length 4 whose numeric
// value is 7.
std::string codeBits(U8 symbol)
{
   HuffmanCoder& coder = HuffmanCoder::get();
   std::string bits;
   for (U32 i = 0; i < coder.getCodeLength(symbol); i++)
      bits += (coder.getCode(symbol) >> i) & 1 ? '1' : '0';
   return bits;
}
}

TEST(BitStream, PacksLeastSignificantBitFirst)
{
   U8 buffer[8] = {};
   BitStream stream(buffer, sizeof(buffer));
   // 5 is binary 101 and fills bits 0..2. The flag then lands in bit 3, which gives 5 + 8 = 0x0D.
   stream.writeInt(5, 3);
   stream.writeFlag(true);
   EXPECT_EQ(buffer[0], 0x0D);
   EXPECT_EQ(stream.getCurPos(), 4);
   // getCurPos counts bits, while getPosition counts bytes and rounds a started byte up, so 4 bits
   // count as 1 byte.
   EXPECT_EQ(stream.getPosition(), 1u);

   // Values straddling byte boundaries read back whole.
   stream.writeInt(0x1ABCD, 17);
   stream.writeInt(-1, 32);
   EXPECT_TRUE(stream.isValid());
   // 4 + 17 + 32 = 53 bits, which touch 7 bytes.
   EXPECT_EQ(stream.getPosition(), 7u);
   stream.setPosition(0);
   EXPECT_EQ(stream.readInt(3), 5);
   EXPECT_TRUE(stream.readFlag());
   EXPECT_EQ(stream.readInt(17), 0x1ABCD);
   EXPECT_EQ(stream.readInt(32), -1);
}

TEST(BitStream, WriteKeepsLowerBitsAndClearsBitsAboveTheEnd)
{
   U8 buffer[2] = {0xFF, 0xFF};
   BitStream stream(buffer, sizeof(buffer));
   stream.setCurPos(3);
   stream.writeInt(0, 7);   // bits 3..9
   // Bits 0..2 lie below the write and keep their ones. In the second byte only bits 0 and 1
   // belong to the value, yet bits 2..7 are cleared too; otherwise the byte would read 0xFC.
   EXPECT_EQ(buffer[0], 0x07);
   EXPECT_EQ(buffer[1], 0x00);
}

TEST(BitStream, OverrunsSetTheErrorFlagAndTouchNothing)
{
   U8 buffer[1] = {0xA5};
   BitStream stream(buffer, sizeof(buffer));
   // Nine bits do not fit in one byte. The write is refused as a whole: no bit is stored and the
   // cursor stays at 0.
   stream.writeInt(0x1FF, 9);
   EXPECT_TRUE(stream.hasError());
   EXPECT_EQ(buffer[0], 0xA5);
   EXPECT_EQ(stream.getCurPos(), 0);

   BitStream reader(buffer, sizeof(buffer));
   // Standing exactly at the end is no error in itself; the one-bit read that follows is what
   // raises the flag.
   reader.setCurPos(8);
   EXPECT_FALSE(reader.readFlag());
   EXPECT_TRUE(reader.hasError());

   // A read past the end yields zero bits, and the error stays until a reset.
   BitStream cut(buffer, sizeof(buffer));
   // This leaves four unread bits holding 0xA. The 0 expected from the next 8-bit read therefore
   // shows that no partial value is handed back.
   cut.readInt(4);
   EXPECT_EQ(cut.readInt(8), 0);
   EXPECT_TRUE(cut.hasError());
   // The filler is nonzero so that the comparison proves the failed read overwrote the output with
   // zeros.
   U8 bytes[4] = {1, 2, 3, 4};
   EXPECT_TRUE(cut.read(4, bytes));   // stream reads answer true; the flag tells
   EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0", 4), 0);
   cut.setBuffer(buffer, sizeof(buffer));
   EXPECT_TRUE(cut.isValid());

   // Widths outside 0..32 and positions far past the buffer never reach memory.
   BitStream odd(buffer, sizeof(buffer));
   EXPECT_EQ(odd.readInt(33), 0);
   EXPECT_TRUE(odd.hasError());
   odd.setBuffer(buffer, sizeof(buffer));
   // The position is in bytes. Times 8 it is 2^33, which wraps to 0 in 32 bits, so an unguarded
   // bit cursor would land back on the first byte and change buffer[0].
   odd.setPosition(0x40000000);
   EXPECT_EQ(odd.readInt(8), 0);
   EXPECT_FALSE(odd.writeFlag(true));
   EXPECT_TRUE(odd.isFull());
   EXPECT_EQ(buffer[0], 0xA5);
}

TEST(BitStream, IsFullOnlyPastTheBuffer)
{
   U8 buffer[2] = {};
   BitStream stream(buffer, sizeof(buffer));
   // Bit 16 is the first one past the two bytes. A stream filled exactly to its end does not count
   // as full; the cursor has to go beyond it.
   stream.setCurPos(16);
   EXPECT_FALSE(stream.isFull());
   stream.setCurPos(17);
   EXPECT_TRUE(stream.isFull());
}

TEST(BitStream, RawBytesAreLittleEndianInMemoryOrder)
{
   U8 buffer[8] = {};
   BitStream stream(buffer, sizeof(buffer));
   // The flag shifts the U32 off the byte boundary, so its bytes are spread over bits 1..32.
   stream.writeFlag(true);
   EXPECT_TRUE(stream.writeU32(0x11223344));
   stream.setPosition(0);
   stream.readFlag();
   U32 value = 0;
   EXPECT_TRUE(stream.readU32(&value));
   EXPECT_EQ(value, 0x11223344u);
   EXPECT_EQ(buffer[0], 0x89);   // 1 | 0x44 << 1
}

TEST(BitStream, QuantisedFloats)
{
   U8 buffer[8] = {};
   BitStream stream(buffer, sizeof(buffer));
   // 0.5 * 255 = 127.5 is truncated to 127, so the value reads back as 127/255 and not as 0.5.
   stream.writeFloat(0.5f, 8);
   stream.writeFloat(1.0f, 8);
   stream.writeSignedFloat(-1.0f, 6);
   // 300 * 255 = 76500, whose low eight bits are 212. Values are not clamped to 0..1, so a caller
   // has to keep them in range.
   stream.writeFloat(300.0f, 8);   // out of range: low bits of truncate(300 * 255)
   stream.writeFloat(-0.25f, 8);   // truncate(-63.75) = -63
   stream.setPosition(0);
   EXPECT_EQ(stream.readInt(8), 127);
   EXPECT_EQ(stream.readInt(8), 255);
   EXPECT_EQ(stream.readInt(6), 0);
   EXPECT_EQ(stream.readInt(8), (300 * 255) & 0xFF);
   // Unary minus binds before the mask, so this is (-63) & 0xFF = 193. Rounding down to -64 would
   // give 192.
   EXPECT_EQ(stream.readInt(8), -63 & 0xFF);

   stream.setPosition(0);
   EXPECT_EQ(stream.readFloat(8), 127.0f / 255.0f);
   EXPECT_EQ(stream.readFloat(8), 1.0f);
   EXPECT_EQ(stream.readSignedFloat(6), -1.0f);
}

TEST(BitStream, NormalVectorsRoundTrip)
{
   U8 buffer[8] = {};
   BitStream stream(buffer, sizeof(buffer));
   const Point3F up(0, 1, 0), top(0, 0, 1);
   stream.writeNormalVector(&up, 8);
   stream.writeNormalVector(&top, 8);
   // Each vector takes 17 bits, one more than twice the width passed in.
   EXPECT_EQ(stream.getCurPos(), 34);
   stream.setPosition(0);
   Point3F v;
   stream.readNormalVector(&v, 8);
   // One step of a 9-bit angle over the full circle, 511 being 2^9 - 1: about 0.0123, the error
   // allowed for each component.
   const F32 step = 2.0f * 3.14159265f / 511.0f;
   EXPECT_NEAR(v.x, 0.0f, step);
   EXPECT_NEAR(v.y, 1.0f, step);
   EXPECT_NEAR(v.z, 0.0f, step);
   stream.readNormalVector(&v, 8);
   EXPECT_EQ(v.z, 1.0f);
}

TEST(BitStream, PacketStreamIsResetForEachPacket)
{
   BitStream* stream = BitStream::getPacketStream();
   EXPECT_EQ(stream->getStreamSize(), 1500u);
   stream->writeInt(0x3F, 6);
   // The two reads move the cursor on to bit 70, so the checks after the next getPacketStream call
   // can tell a rewound stream from one left as it was.
   stream->readInt(32);
   stream->readInt(32);

   stream = BitStream::getPacketStream(3);
   EXPECT_TRUE(stream->isValid());
   EXPECT_EQ(stream->getCurPos(), 0);
   EXPECT_EQ(stream->getStreamSize(), 3u);
   EXPECT_EQ(stream->getRemainingBytes(), 3);
   // 1500 bytes hold 12000 bits, so 11999 is the last one. The first flag takes it and the second
   // finds no room.
   stream->setCurPos(11999);
   EXPECT_TRUE(stream->writeFlag(true));   // writable to 1500 bytes whatever the size
   EXPECT_FALSE(stream->writeFlag(true));
   // A request above the buffer's 1500 bytes is cut down to that size.
   EXPECT_EQ(BitStream::getPacketStream(4000)->getStreamSize(), 1500u);
}

TEST(ResizeBitStream, GrowsByTwiceTheMinimumSpace)
{
   ResizeBitStream stream(100);
   EXPECT_EQ(stream.getStreamSize(), 200u);
   stream.setPosition(150);
   // Only 50 bytes remain, fewer than the minimum of 100, so the buffer grows. The new size is the
   // position plus twice the minimum, 150 + 200, not the old size plus 200.
   stream.ensureRoom();
   EXPECT_EQ(stream.getStreamSize(), 350u);
   stream.writeInt(0x55, 8);
   stream.setPosition(349);
   stream.writeInt(0x66, 8);
   EXPECT_TRUE(stream.isValid());
   stream.setPosition(150);
   EXPECT_EQ(stream.readInt(8), 0x55);

   ResizeBitStream sized(10, 40);
   EXPECT_EQ(sized.getStreamSize(), 40u);
   // At position 0 all 40 bytes are free, more than the minimum of 10, so nothing grows.
   sized.ensureRoom();
   EXPECT_EQ(sized.getStreamSize(), 40u);
}

TEST(HuffmanCoder, CodesFromTheFrequencyTable)
{
   EXPECT_EQ(codeBits(' '), "1110");
   EXPECT_EQ(codeBits('e'), "1111");
   EXPECT_EQ(codeBits('t'), "0000");
   U32 longest = 0;
   // The counter is wider than U8 because a U8 would wrap to 0 before reaching 256 and the loop
   // would not end.
   for (S32 c = 0; c < 256; c++)
   {
      const U32 length = HuffmanCoder::get().getCodeLength(U8(c));
      if (longest < length)
         longest = length;
   }
   EXPECT_EQ(longest, 15u);
   for (U8 unlisted : {U8(0), U8(1), U8(34), U8(127), U8(200), U8(255)})
      EXPECT_EQ(HuffmanCoder::get().getCodeLength(unlisted), 15u) << int(unlisted);
   for (char fourBits : std::string(" aeinort"))
      EXPECT_EQ(HuffmanCoder::get().getCodeLength(U8(fourBits)), 4u) << fourBits;
}

TEST(BitStream, StringsRoundTripCodedOrRaw)
{
   // An expectedBits of -1 skips the length check, and a null expectedText stands for the first
   // 255 characters of longText.
   struct Case
   {
      const char* text;
      S32 maxLen;
      S32 expectedBits;
      const char* expectedText;
   };
   // Coded, the ten characters would need 150 bits against 80 raw, so the raw form wins after the
   // 9 bits of flag and length.
   const std::string unlisted(10, '\x01');   // 15-bit codes: sent raw
   const std::string longText(300, 'x');
   const Case cases[] = {
      {"hello world", 255, 1 + 8 + 52, "hello world"},
      {"", 255, 9, ""},
      {nullptr, 255, 9, ""},
      {unlisted.c_str(), 255, 9 + 80, unlisted.c_str()},
      {"hello", 3, -1, "hel"},
      {longText.c_str(), 255, -1, nullptr},
      {"hello", -5, 9, ""},
   };
   for (const Case& c : cases)
   {
      U8 buffer[512] = {};
      BitStream stream(buffer, sizeof(buffer));
      stream.writeString(c.text, c.maxLen);
      if (c.expectedBits >= 0)
      {
         EXPECT_EQ(stream.getCurPos(), c.expectedBits) << (c.text ? c.text : "(null)");
      }
      stream.setPosition(0);
      // The length travels in 8 bits, so 255 characters and the terminator are the largest result.
      char read[256];
      stream.readString(read);
      EXPECT_TRUE(stream.isValid());
      const std::string expected = c.expectedText ? c.expectedText : longText.substr(0, 255);
      EXPECT_EQ(std::string(read), expected);
   }
}

TEST(BitStream, CutStringsStillTerminate)
{
   U8 buffer[64] = {};
   BitStream writer(buffer, sizeof(buffer));
   writer.writeString("a long enough line of chat text");
   char read[256];
   for (S32 size = 0; size < 8; size++)
   {
      BitStream reader(buffer, size);
      // The filler holds no zero byte, so a terminator found within the array can only come from
      // readString.
      std::memset(read, 'Z', sizeof(read));
      reader.readString(read);
      EXPECT_LT(std::strlen(read), 256u);
   }
}

TEST(BitStream, ClassIdsInTheRegistryWidth)
{
   morvel::test::startConsole();
   const U32 group = 0, type = AbstractClassRep::NetClassTypeEvent;
   const U32 count = AbstractClassRep::getClassCount(group, type);
   // Other net event classes linked into the program count as well, so only a lower bound can be
   // asserted.
   ASSERT_GE(count, 3u);
   // Sizing from count + 1 leaves a bit pattern for the value count itself, which is written below
   // as an id with no class.
   const S32 width = floorLog2(nextPowerOfTwo(count + 1));

   U8 buffer[64] = {};
   BitStream stream(buffer, sizeof(buffer));
   const U32 id = U32(BitStreamTestEventB::getStaticClassRep()->getClassId(group));
   stream.writeClassId(id, type, group);
   EXPECT_EQ(stream.getCurPos(), width);
   stream.writeInt(S32(count), width);   // one past the last class
   stream.setPosition(0);
   EXPECT_EQ(stream.readClassId(type, group), S32(id));
   EXPECT_EQ(stream.readClassId(type, group), -1);
   EXPECT_TRUE(stream.isValid());

   // A type or group outside the registry is refused without reading.
   EXPECT_EQ(stream.readClassId(3, group), -1);
   EXPECT_EQ(stream.readClassId(type, 4), -1);
   // An unknown id uses up its bits and leaves the stream valid. A bad type or group does the
   // opposite: the cursor stays and the error flag is set.
   EXPECT_EQ(stream.getCurPos(), 2 * width);
   EXPECT_TRUE(stream.hasError());
}
