// The font cache file (".uft") written and read back, malformed files refused, and
// the older fixed font file (".gft").
#include "vgx/gBitmap.h"
#include "vgx/gFontOld.h"
#include "vgx/gFontSheet.h"
#include "vgx/gFontTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <zlib.h>

namespace morvel::test
{
namespace
{
// Writes small fonts to memory and reads them back, then patches bytes at known offsets to check
// what the readers refuse. makeFilledFont supplies a font with three glyphs, while putU32,
// remapOffset and remapBlock locate or rebuild pieces of its cache form for the damage cases.
// oldFontBytes assembles the older format by hand from header numbers, glyph records, PNG sheets
// and a remap table. The fixed offsets depend on the field order and on the nine-character face
// name, so changing either one moves them.
class GFontFileTest : public FontTest
{
protected:
   /// A font with a few glyphs: 'a' and 'b' with pixels, a space without.
   FakeFont makeFilledFont()
   {
      FakeFont fake = makeFakeFont(16, 12);
      fake.platform->glyphs['a'] = {8, 10, 1, 10, 9};
      fake.platform->glyphs['b'] = {9, 11, -1, 11, 10};
      fake.platform->glyphs[' '] = {0, 0, 0, 0, 4};
      // Measuring the text is what pulls the three glyphs into the font. Filling the fake's table
      // alone adds none, and the written file would then have no glyph records.
      fake.font->getStrWidth("a b");
      return fake;
   }
};

// Overwrites four bytes in place, lowest first, so 0x10000 is stored as 00 00 01 00. The string
// must already reach at + 4, because nothing here grows it.
void putU32(std::string& bytes, size_t at, U32 value)
{
   for (int i = 0; i < 4; ++i)
      bytes[at + i] = char(value >> (8 * i));
}

std::string u32(U32 value)
{
   std::string bytes(4, '\0');
   putU32(bytes, 0, value);
   return bytes;
}

/// Offset of the remap block's first-unit field (the tail of the file).
size_t remapOffset(const std::string& bytes, U32 first, U32 last)
{
   // Searches from the end because the block comes last and the same eight bytes could also occur
   // in earlier data. The check below does not stop the test, so a miss still returns npos to the
   // caller.
   size_t at = bytes.rfind(u32(first) + u32(last));
   EXPECT_NE(at, std::string::npos);
   return at;
}

/// A remap block of the given big-endian entries, compressed as the file stores it.
std::string remapBlock(U32 first, U32 last, const std::vector<S32>& entries)
{
   std::string raw;
   // Goes from the top byte down, the reverse of u32: 3 becomes 00 00 00 03, and -1 becomes four
   // FF bytes through the cast.
   for (S32 entry : entries)
      for (int shift = 24; shift >= 0; shift -= 8)
         raw += char(U32(entry) >> shift);
   std::string packed(compressBound(uLong(raw.size())), '\0');
   // Goes into compress2 as the room available and comes out as the number of bytes used.
   uLongf length = uLongf(packed.size());
   compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()), 9);
   // Without this cut the length field written next would count the unused tail as compressed
   // data.
   packed.resize(length);
   return u32(first) + u32(last) + u32(U32(packed.size())) + packed;
}

TEST_F(GFontFileTest, WrittenAndReadBackByteForByte)
{
   FakeFont fake = makeFilledFont();
   std::string bytes = writeToBytes(*fake.font);
   std::unique_ptr<GFont> copy = readFromBytes(bytes);
   ASSERT_NE(copy, nullptr);
   // Comparing whole files also covers what is not checked singly below, such as glyph heights and
   // the placement cursor.
   EXPECT_EQ(writeToBytes(*copy), bytes);

   EXPECT_STREQ(copy->getFaceName(), "Fake Face");
   EXPECT_EQ(copy->getSize(), 12u);
   EXPECT_EQ(copy->getHeight(), 16u);
   EXPECT_EQ(copy->getBaseline(), 12);
   EXPECT_EQ(copy->getDescent(), 4);
   EXPECT_EQ(copy->getSheetCount(), 1u);
   for (U16 unit : {U16('a'), U16('b'), U16(' ')})
   {
      const CharInfo& original = fake.font->getCharInfo(unit);
      const CharInfo& read = copy->getCharInfo(unit);
      EXPECT_EQ(read.bitmapIndex, original.bitmapIndex) << unit;
      EXPECT_EQ(read.xOffset, original.xOffset) << unit;
      EXPECT_EQ(read.width, original.width) << unit;
      EXPECT_EQ(read.yOrigin, original.yOrigin) << unit;
      EXPECT_EQ(read.xIncrement, original.xIncrement) << unit;
   }
   const CharInfo& b = copy->getCharInfo('b');
   EXPECT_EQ(*copy->getSheet(0)->getBitmap()->getAddress(b.xOffset + 3, b.yOffset + 4),
             FakePlatformFont::pixel('b', 3, 4));
   // Without a system font the copy cannot grow.
   EXPECT_FALSE(copy->hasPlatformFont());
   EXPECT_FALSE(copy->isValidChar('c'));
   // 'a' advances 9 and 'b' 10; 'c' has no glyph and adds nothing.
   EXPECT_EQ(copy->getStrWidth("abc"), 19u);
}

TEST_F(GFontFileTest, AFontWithoutGlyphsHasNoRemapBlock)
{
   FakeFont fake = makeFakeFont(16, 12);
   std::string bytes = writeToBytes(*fake.font);
   // A first unit above the last marks an empty range, and the file ends there, with no compressed
   // length or data after it.
   EXPECT_EQ(bytes.substr(bytes.size() - 8), u32(0x7FFFFFFF) + u32(0));
   std::unique_ptr<GFont> copy = readFromBytes(bytes);
   ASSERT_NE(copy, nullptr);
   for (U32 unit = 0; unit < GFont::RemapSize; ++unit)
      ASSERT_EQ(copy->getRemap(U16(unit)), -1) << unit;
   EXPECT_EQ(writeToBytes(*copy), bytes);
}

TEST_F(GFontFileTest, MalformedFilesAreRefused)
{
   FakeFont fake = makeFilledFont();
   const std::string good = writeToBytes(*fake.font);
   // The block spans the lowest mapped unit to the highest, here 32 to 98, so it holds 67 entries.
   const size_t remap = remapOffset(good, ' ', 'b');
   // Records start after the version, "Fake Face" and seven numbers.
   const size_t record = 4 + 1 + 9 + 7 * 4;
   // Three numbers sit just before the remap block; the third, at cursor + 8, names the sheet.
   const size_t cursor = remap - 12;
   const U32 glyphA = U32(fake.font->getRemap('a'));

   // The metric offsets count from the end of the name: 4 + 1 + 9 = 14 for the size, 18 for the
   // charset, then 22, 26, 30 and 34. A glyph record takes nine bytes, with its sheet index at
   // byte 0 and its x offset at byte 2. A null message means only the refusal is checked.
   const struct
   {
      const char* name;
      std::function<void(std::string&)> damage;
      const char* message;
   } cases[] = {
      {"another version", [](std::string& b) { putU32(b, 0, 2); }, nullptr},
      {"a glyph count beyond the file", [](std::string& b) { putU32(b, record - 4, 0xFFFFFFFF); }, "glyph records"},
      // Height, baseline, ascent and descent follow the size and the charset.
      {"a height near the top of U32", [](std::string& b) { putU32(b, 22, 0x8000007F); }, "metrics"},
      {"a baseline near -2^31", [](std::string& b) { putU32(b, 26, 0x80000001); }, "metrics"},
      {"an ascent of U32's largest", [](std::string& b) { putU32(b, 30, 0xFFFFFFFF); }, "metrics"},
      {"a descent near 2^31", [](std::string& b) { putU32(b, 34, 0x7FFFFFF0); }, "metrics"},
      {"a glyph past its sheet's edge", [&](std::string& b) { b[record + 9 * glyphA + 2] = char(250); },
       "outside its sheet"},
      {"a glyph on a missing sheet", [&](std::string& b) { b[record + 9 * glyphA] = 3; }, "outside its sheet"},
      {"a cursor on a missing sheet", [&](std::string& b) { putU32(b, cursor + 8, 4); }, "placement cursor"},
      {"a remap block of the wrong length",
       [&](std::string& b) { b = b.substr(0, remap) + remapBlock(' ', 'b', std::vector<S32>(10, -1)); },
       "invalid remap table data!"},
      {"a remap entry naming no glyph",
       [&](std::string& b) {
          std::vector<S32> entries('b' - ' ' + 1, -1);
          // Three glyphs have indexes 0 to 2, so 3 is the first that names none.
          entries.back() = 3;
          b = b.substr(0, remap) + remapBlock(' ', 'b', entries);
       },
       "invalid remap table data!"},
      {"a remap range beyond the table",
       [&](std::string& b) { b = b.substr(0, remap) + remapBlock(0xFFFF, 0x10000, {-1, -1}); },
       "invalid remap table data!"},
      {"a compressed length beyond the file", [&](std::string& b) { putU32(b, remap + 8, 0x7FFFFFFF); },
       "invalid remap table data!"},
   };
   for (const auto& c : cases)
   {
      std::string bytes = good;
      c.damage(bytes);
      // Otherwise a message left by an earlier case could satisfy this one.
      capture.clear();
      EXPECT_EQ(readFromBytes(bytes), nullptr) << c.name;
      if (c.message)
      {
         EXPECT_TRUE(capture.contains(c.message)) << c.name;
      }
   }

   // Metrics at the bound are still a font.
   std::string tall = good;
   putU32(tall, 22, GFont::MaxMetric);
   // The unsigned subtraction wraps to the bit pattern of -MaxMetric, which tests the lower bound
   // of the signed baseline.
   putU32(tall, 26, 0u - GFont::MaxMetric);
   EXPECT_NE(readFromBytes(tall), nullptr);

   // Cut anywhere, the file is refused.
   for (size_t length = 0; length < good.size(); ++length)
      ASSERT_EQ(readFromBytes(good.substr(0, length)), nullptr) << "cut at " << length;
}

TEST_F(GFontFileTest, ARefusedFileLeavesTheFontAsItWas)
{
   FakeFont fake = makeFilledFont();
   std::string bytes = writeToBytes(*fake.font);
   // The damage is in the last block, so the name, metrics and glyph records ahead of it are
   // intact. A reader that stored them as it went would already have changed the font.
   putU32(bytes, remapOffset(bytes, ' ', 'b') + 8, 0x7FFFFFFF);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   EXPECT_FALSE(fake.font->read(stream));
   EXPECT_EQ(fake.font->getGlyphCount(), 3u);
   EXPECT_STREQ(fake.font->getFaceName(), "Fake Face");
   EXPECT_EQ(fake.font->getSheetCount(), 1u);
   EXPECT_EQ(fake.font->getStrWidth("ab"), 19u);
}

/// An old fixed font: two glyphs on one sheet, 'A' and 'B' mapped.
std::string oldFontBytes(U16 remapOfB, U32 sheetCount)
{
   std::string bytes = u32(1) + u32(14) + u32(11) + u32(2);
   // The third byte is the x offset and the fifth the width: 'A' covers columns 0 to 5, and 'B'
   // starts at 6.
   const U8 records[2][9] = {{0, 0, 0, 0, 6, 9, 0, 9, 7}, {0, 0, 6, 0, 5, 9, 1, 9, 7}};
   bytes.append(reinterpret_cast<const char*>(records), sizeof(records));
   bytes += u32(sheetCount);
   for (U32 i = 0; i < sheetCount; ++i)
   {
      GBitmap sheet(256, 256, false, GBitmap::Alpha);
      // Leaves the pixel set next, which lies inside the box of 'B', as the only one that is not
      // zero.
      std::memset(sheet.getBits(), 0, sheet.getByteSize());
      *sheet.getAddress(7, 2) = 200;
      std::string png(1 << 16, '\0');
      MemStream stream(U32(png.size()), png.data());
      EXPECT_TRUE(sheet.writePNG(stream));
      bytes += png.substr(0, stream.getPosition());
   }
   // The table has one entry of two bytes, low byte first, for each of 256 characters; 0xFFFF
   // marks one without a glyph.
   for (U32 i = 0; i < 256; ++i)
   {
      U16 index = i == 'A' ? 0 : i == 'B' ? remapOfB : 0xFFFF;
      bytes += char(index & 0xFF);
      bytes += char(index >> 8);
   }
   return bytes;
}

TEST_F(GFontFileTest, OldFixedFonts)
{
   std::string good = oldFontBytes(1, 1);
   MemStream stream(U32(good.size()), good.data(), true, false);
   GOldFont font;
   ASSERT_TRUE(font.read(stream));
   EXPECT_EQ(font.getHeight(), 14u);
   EXPECT_EQ(font.getBaseline(), 11u);
   ASSERT_NE(font.getCharInfo('B'), nullptr);
   EXPECT_EQ(font.getCharInfo('B')->xOffset, 6);
   EXPECT_EQ(font.getCharInfo('C'), nullptr);
   EXPECT_EQ(*font.getSheet(0)->getBitmap()->getAddress(7, 2), 200);

   // In turn: 'B' mapped to index 2 when only 0 and 1 exist, records naming sheet 0 when there are
   // no sheets, and a remap table one byte short.
   for (const std::string& bad : {oldFontBytes(2, 1), oldFontBytes(1, 0), good.substr(0, good.size() - 1)})
   {
      MemStream badStream(U32(bad.size()), const_cast<char*>(bad.data()), true, false);
      GOldFont refused;
      EXPECT_FALSE(refused.read(badStream));
   }
}
} // namespace
} // namespace morvel::test
