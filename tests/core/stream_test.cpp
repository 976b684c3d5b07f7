/*
 * Writes values into memory blocks and reads them back, checking both the exact bytes and the
 * status left behind. The typed transfers, strings and colours run on a memory stream, whose own
 * behaviour at the end of its block is then tested. The last parts cover a window laid over
 * another stream and the helper that reads a whole stream into allocated memory. Reads have to
 * follow the order of the writes, as the blocks carry no type information.
 */
#include "core/color.h"
#include "core/memStream.h"
#include "core/resizeStream.h"
#include "platform/platform.h"
#include "math/mathIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

TEST(Stream, TypedValuesRoundTripLittleEndian)
{
   U8 block[64] = {};
   MemStream out(sizeof(block), block);
   EXPECT_TRUE(out.writeU8(0xAB));
   EXPECT_TRUE(out.writeS8(-2));
   EXPECT_TRUE(out.writeU16(0x1234));
   EXPECT_TRUE(out.writeS16(-3));
   EXPECT_TRUE(out.writeU32(0xDEADBEEF));
   EXPECT_TRUE(out.writeS32(-123456));
   EXPECT_TRUE(out.writeF32(1.5f));
   EXPECT_TRUE(out.writeF64(-2.25));
   EXPECT_TRUE(out.writeBool(true));
   EXPECT_EQ(out.getPosition(), 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 1);
   // Little-endian bytes regardless of the host.
   EXPECT_EQ(block[2], 0x34);
   // The one-byte values fill offsets 0 and 1, so the U16 lies at 2 and 3, the S16 at 4 and 5, and
   // the U32 at 6 to 9.
   EXPECT_EQ(block[3], 0x12);
   EXPECT_EQ(block[6], 0xEF);
   EXPECT_EQ(block[9], 0xDE);

   // The position is 27, just behind the last value, so this byte is what the second readBool
   // gets.
   block[out.getPosition()] = 7; // any non-zero byte reads as true
   MemStream in(sizeof(block), block);
   U8 u8; S8 s8; U16 u16; S16 s16; U32 u32; S32 s32; F32 f32; F64 f64; bool b1, b2;
   // The chain stops at the first failure, so the values below are valid only if these
   // expectations hold.
   EXPECT_TRUE(in.readU8(&u8) && in.readS8(&s8) && in.readU16(&u16) && in.readS16(&s16));
   EXPECT_TRUE(in.readU32(&u32) && in.readS32(&s32) && in.readF32(&f32) && in.readF64(&f64));
   EXPECT_TRUE(in.readBool(&b1) && in.readBool(&b2));
   EXPECT_EQ(u8, 0xAB);
   EXPECT_EQ(s8, -2);
   EXPECT_EQ(u16, 0x1234);
   EXPECT_EQ(s16, -3);
   EXPECT_EQ(u32, 0xDEADBEEFu);
   EXPECT_EQ(s32, -123456);
   EXPECT_EQ(f32, 1.5f);
   EXPECT_EQ(f64, -2.25);
   EXPECT_TRUE(b1);
   EXPECT_TRUE(b2);
}

TEST(Stream, Point3FNeedsAllThreeFields)
{
   U8 block[12];
   MemStream out(sizeof(block), block);
   EXPECT_TRUE(mathWritePoint3F(out, Point3F(1.0f, -2.0f, 0.5f)));
   MemStream in(sizeof(block), block);
   Point3F point;
   EXPECT_TRUE(mathReadPoint3F(in, &point));
   EXPECT_EQ(point.x, 1.0f);
   EXPECT_EQ(point.y, -2.0f);
   EXPECT_EQ(point.z, 0.5f);
   // Eight bytes hold x and y but not z, and a partly read point counts as a failure.
   MemStream shortIn(8, block);
   EXPECT_FALSE(mathReadPoint3F(shortIn, &point));
}

TEST(Stream, StringsCarryAOneByteLength)
{
   char block[600] = {};
   MemStream out(sizeof(block), block);
   std::string longText(300, 'x');
   EXPECT_TRUE(out.writeString(longText.c_str()));
   // The length byte can say at most 255, so the 300 characters are cut to that.
   EXPECT_EQ((U8)block[0], 255);
   EXPECT_EQ(out.getPosition(), 256u);
   // The second argument caps the length: three of the five characters are written.
   EXPECT_TRUE(out.writeString("hello", 3));
   // A null text is written as an empty string, which is a single zero length byte.
   EXPECT_TRUE(out.writeString(nullptr));
   EXPECT_TRUE(out.writeLine("ab"));
   // From 256 on come 3, "hel", the zero length of the null string, then "ab" without a length
   // byte. The explicit 7 is needed because the expected text contains a zero.
   EXPECT_EQ(std::string(block + 256, 7), std::string("\3hel\0ab", 7));
   EXPECT_EQ(std::string(block + 263, 2), "\r\n");

   MemStream in(sizeof(block), block);
   // Room for the longest string, 255 characters, and its terminator.
   char text[256];
   in.readString(text);
   EXPECT_EQ(std::string(text), std::string(255, 'x'));
   in.readString(text);
   EXPECT_STREQ(text, "hel");
   in.readString(text);
   EXPECT_STREQ(text, "");
}

TEST(Stream, ShortStringReadEndsAtWhatWasRead)
{
   // The length byte promises ten characters, but three follow.
   char block[] = { 10, 'a', 'b', 'c' };
   MemStream in(sizeof(block), block);
   char text[256];
   // Filled with a visible letter, so a missing terminator would show up in the comparison.
   std::memset(text, 'z', sizeof(text));
   in.readString(text);
   EXPECT_STREQ(text, "abc");
   EXPECT_EQ(in.getStatus(), Stream::EOS);
   in.readString(text); // no length byte left
   EXPECT_STREQ(text, "");
}

TEST(Stream, Colours)
{
   // The expected bytes follow c * 255 + 0.5, cut to an integer and then to its low byte. So 0.5
   // gives 128, 2 gives 510 and from it 254, and -1 gives -254.5 and from it 2.
   EXPECT_EQ(ColorF(1, 0.5f, 0, 1).toColorI(), ColorI(255, 128, 0, 255));
   // Out-of-range components wrap instead of clamping, and nothing undefined happens.
   EXPECT_EQ(ColorF(2, -1, 1.0e30f, NAN).toColorI(), ColorI(254, 2, 0, 0));
   const F32 step = 1.0f / 255.0f;
   // Expected values are products with 1/255, since dividing by 255 could round differently.
   EXPECT_EQ(ColorI(255, 0, 51, 255).toColorF(), ColorF(255 * step, 0, 51 * step, 255 * step));

   U8 block[8];
   MemStream out(sizeof(block), block);
   EXPECT_TRUE(out.writeColorF(ColorF(1, 0.5f, 0, 1)));
   EXPECT_TRUE(out.writeColorI(ColorI(1, 2, 3, 4)));
   MemStream in(sizeof(block), block);
   ColorF f;
   ColorI i;
   EXPECT_TRUE(in.readColorF(&f));
   EXPECT_TRUE(in.readColorI(&i));
   // A float colour is stored as four bytes, so 0.5 comes back as 128/255.
   EXPECT_EQ(f, ColorF(255 * step, 128 * step, 0, 255 * step));
   EXPECT_EQ(i, ColorI(1, 2, 3, 4));
   // Any one of the four transfers succeeding makes the result true.
   EXPECT_TRUE(out.setPosition(6));
   // Two bytes are left at position 6: the first two components fit and the last two do not.
   EXPECT_TRUE(out.writeColorI(ColorI(9, 9, 9, 9)));
   // Both colours were read, so the reader stands at the end and all four transfers fail.
   EXPECT_FALSE(in.readColorI(&i));
}

TEST(MemStream, StatusAtTheEndOfTheBlock)
{
   U8 block[4];
   MemStream s(sizeof(block), block);
   EXPECT_TRUE(s.write(4, "abcd"));
   // Filling the last byte already sets the end status, although the write itself succeeded.
   EXPECT_EQ(s.getStatus(), Stream::EOS);
   EXPECT_FALSE(s.write(1, "e"));

   U8 out[5] = {};
   EXPECT_TRUE(s.setPosition(0));
   // A read that is too long fails but still delivers the four bytes there were.
   EXPECT_FALSE(s.read(5, out));
   EXPECT_EQ(std::string((char*)out, 4), "abcd");
   EXPECT_EQ(s.getStatus(), Stream::EOS);

   EXPECT_FALSE(s.setPosition(5));
   EXPECT_EQ(s.getStatus(), Stream::OtherError);
   // The refused position 5 leaves the stream at 4. Position 4 itself is allowed, one past the
   // last byte.
   EXPECT_EQ(s.getPosition(), 4u);
   EXPECT_TRUE(s.setPosition(4));
   EXPECT_EQ(s.getStatus(), Stream::EOS);

   MemStream readOnly(sizeof(block), block, true, false);
   // Lack of permission is reported as an illegal call, not as the end of the stream.
   EXPECT_FALSE(readOnly.write(1, "x"));
   EXPECT_EQ(readOnly.getStatus(), Stream::IllegalCall);
   EXPECT_TRUE(readOnly.hasCapability(Stream::StreamPosition));
   EXPECT_FALSE(readOnly.hasCapability(Stream::StreamWrite));
}

TEST(ResizeFilterStream, WindowOverAnotherStream)
{
   char block[13] = "0123456789AB";
   MemStream base(12, block);
   ResizeFilterStream window;
   EXPECT_TRUE(window.attachStream(&base));
   EXPECT_EQ(window.getStreamSize(), 12u);
   // After attaching, the size is the base's, but the status stays at the end until an offset is
   // set.
   EXPECT_EQ(window.getStatus(), Stream::EOS);
   // 10 + 5 reaches past the 12 bytes of the base; an empty window is refused as well.
   EXPECT_FALSE(window.setStreamOffset(10, 5));
   EXPECT_FALSE(window.setStreamOffset(12, 0));
   ASSERT_TRUE(window.setStreamOffset(10, 2));
   EXPECT_EQ(window.getStatus(), Stream::Ok);

   base.setPosition(3);
   char out[5] = {};
   EXPECT_TRUE(window.read(5, out)); // cut to the window, the base read's result
   EXPECT_EQ(std::string(out, 2), "AB");
   EXPECT_EQ(base.getPosition(), 3u); // the base stream's position is left alone
   EXPECT_FALSE(window.read(1, out));
   EXPECT_EQ(window.getStatus(), Stream::EOS);

   EXPECT_TRUE(window.setPosition(1));
   EXPECT_FALSE(window.setPosition(2)); // exactly at the end fails
   // The failed call still moved the window to its end, unlike the memory stream, which keeps its
   // position.
   EXPECT_EQ(window.getPosition(), 2u);
   EXPECT_FALSE(window.write(1, "x"));

   window.detachStream();
   EXPECT_EQ(window.getStatus(), Stream::Closed);
   EXPECT_FALSE(window.read(1, out));
   EXPECT_FALSE(window.setStreamOffset(0, 1));
}

TEST(Stream, WholeReadsKeepWhatArrivesAndRefuseHugeSizes)
{
   char bytes[] = "hello";
   const struct
   {
      U32 declared;
      const char* text; ///< null: refused
   } cases[] = {
      {5, "hello"},
      {3, "hel"},
      {0, ""},
      {1000, "hello"}, // a claim beyond the end gives what is there
      {MaxWholeStreamSize + 1, nullptr},
      {0xFFFFFFFF, nullptr}, // size + 1 would wrap to nothing
   };
   for (const auto& c : cases)
   {
      MemStream stream(5, bytes);
      // A start value that no case expects, so the size written on refusal can be seen.
      U32 size = 99;
      char* text = readWholeStream(stream, c.declared, "test", &size);
      if (!c.text)
      {
         EXPECT_EQ(text, nullptr) << c.declared;
         EXPECT_EQ(size, 0u);
         continue;
      }
      ASSERT_NE(text, nullptr) << c.declared;
      // The comparison relies on the terminator that the helper adds behind the content.
      EXPECT_STREQ(text, c.text) << c.declared;
      EXPECT_EQ(size, std::strlen(c.text)) << c.declared;
      // The buffer belongs to the caller; a refused read returns null and leaves nothing to free.
      Platform::free(text);
   }
}
