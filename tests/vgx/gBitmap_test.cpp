/*
 * Checks GBitmap in memory, with no files involved: how mip levels are laid out, what reallocation
 * and copying keep, how smaller levels are computed, and how single pixels and rectangles are read
 * and written. Expected values are mostly literal bytes, so a change in rounding, channel order or
 * level offsets shows at once. Level 0 is filled by hand, extrudeMipLevels builds the chain below
 * it, and levelBytes takes out one level for comparison. One test swaps the global filter table
 * and must put it back.
 */
#include "core/color.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/platformBitmap.h"
#include "vgx/gBitmap.h"
#include "vgx/gPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Copies one level, whose length is its own width * height * bytes per pixel. The widening to U64
// comes first, so the product is not cut to 32 bits.
std::vector<U8> levelBytes(const GBitmap& bitmap, U32 level)
{
   const U8* bits = bitmap.getBits(level);
   return std::vector<U8>(bits, bits + U64(bitmap.getWidth(level)) * bitmap.getHeight(level) * bitmap.getBytesPerPixel());
}

// Copies without a size check, so the caller must pass no more bytes than level 0 holds.
void fillLevel0(GBitmap& bitmap, const std::vector<U8>& bytes)
{
   std::copy(bytes.begin(), bytes.end(), bitmap.getBits(0));
}
} // namespace

TEST(GBitmapLayout, LevelOffsetsAndSizes)
{
   // Sides halve rounding down and never go below 1. For 3 x 5 Alpha the levels are 3 x 5, 1 x 2
   // and 1 x 1, taking 15, 2 and 1 bytes: offsets 0, 15, 17 and 18 bytes in all. The 4096-wide
   // chain stops at width 2, so it ends at 8188 + 2 = 8190.
   const struct
   {
      U32 width, height;
      bool mips;
      GBitmap::BitmapFormat format;
      std::vector<U32> offsets;
      U32 byteSize;
   } cases[] = {
      {8, 2, true, GBitmap::RGB, {0, 48, 60, 66}, 69},
      {8, 2, false, GBitmap::RGB, {0}, 48},
      {4, 4, true, GBitmap::RGBA, {0, 64, 80}, 84},
      {1, 4, true, GBitmap::RGB5551, {0, 8, 12}, 14},
      {3, 5, true, GBitmap::Alpha, {0, 15, 17}, 18},
      // A chain longer than the offsets array is cut after 12 levels.
      {4096, 1, true, GBitmap::Alpha, {0, 4096, 6144, 7168, 7680, 7936, 8064, 8128, 8160, 8176, 8184, 8188}, 8190},
   };
   for (const auto& c : cases)
   {
      GBitmap bitmap(c.width, c.height, c.mips, c.format);
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
      ASSERT_EQ(bitmap.getNumMipLevels(), c.offsets.size());
      // Goes through the whole offsets array, because slots past the last level must hold
      // UnusedLevel and not leftovers.
      for (U32 i = 0; i < GBitmap::MaxMipLevels; ++i)
         EXPECT_EQ(bitmap.getMipLevelOffset(i), i < c.offsets.size() ? c.offsets[i] : GBitmap::UnusedLevel) << i;
      EXPECT_EQ(bitmap.getByteSize(), c.byteSize);
   }
   EXPECT_EQ(GBitmap(8, 2, true, GBitmap::RGB).getWidth(1), 4u);
   EXPECT_EQ(GBitmap(8, 2, true, GBitmap::RGB).getHeight(2), 1u);
}

TEST(GBitmapLayout, ReallocationKeepsTheLeadingBytesAndFillsTheRestWith0xFF)
{
   GBitmap bitmap(2, 2, false, GBitmap::RGB);
   for (U32 i = 0; i < 12; ++i)
      bitmap.getBits()[i] = U8(i);
   // What survives is the run of bytes, not the picture. Byte 6 began row 1 when rows were 6 bytes
   // long; in the wider image it begins the third pixel of row 0.
   bitmap.allocateBitmap(4, 2, false, GBitmap::RGB);
   ASSERT_EQ(bitmap.getByteSize(), 24u);
   for (U32 i = 0; i < 24; ++i)
      EXPECT_EQ(bitmap.getBits()[i], i < 12 ? i : 0xFF) << i;

   // Shrinking keeps the leading byte too, and that was set to 0 above.
   bitmap.allocateBitmap(1, 1, false, GBitmap::Alpha);
   EXPECT_EQ(bitmap.getByteSize(), 1u);
   EXPECT_EQ(bitmap.getBits()[0], 0);

   bitmap.deleteImage();
   EXPECT_EQ(bitmap.getBits(), nullptr);
   EXPECT_EQ(bitmap.getWidth(), 0u);
   EXPECT_EQ(bitmap.getNumMipLevels(), 0u);
}

TEST(GBitmapLayout, CopiesOwnTheirPixelsAndPalette)
{
   GBitmap original(3, 3, true, GBitmap::Palettized);
   // The bitmap keeps the pointer it is given, and the test never deletes the palette itself.
   original.setPalette(new GPalette());
   original.getPalette()->getColors()[5] = ColorI(1, 2, 3, 4);
   // Byte 4 is pixel (1, 1) of the 3 x 3 image, since 1 * 3 + 1 = 4. Pixel and palette entry are
   // both changed after the copy is made, so a copy that shared either one would give a different
   // colour.
   original.getBits()[4] = 5;
   GBitmap copy(original);
   original.getBits()[4] = 6;
   original.getPalette()->getColors()[5] = ColorI();
   EXPECT_EQ(copy.getNumMipLevels(), 2u);
   EXPECT_EQ(copy.getMipLevelOffset(1), 9u);
   ColorI color;
   ASSERT_TRUE(copy.getColor(1, 1, color));
   EXPECT_EQ(color, ColorI(1, 2, 3, 4));
}

TEST(GBitmapMips, PortableBoxFilters)
{
   struct Case
   {
      const char* name;
      U32 width, height;
      GBitmap::BitmapFormat format;
      // Bytes of level 0 row by row, and the level 1 expected from them. In the first case red is
      // (0 + 1 + 1 + 1 + 2) >> 2 = 1 and green is (10 + 10 + 11 + 11 + 2) >> 2 = 11. For a single
      // row or column the pair mean is (a + b + 1) >> 1, so 0 and 3 give 2.
      std::vector<U8> level0, level1;
   };
   const Case cases[] = {
      // 2 x 2 blocks with the rounding term: (a + b + c + d + 2) >> 2.
      {"rgb 2x2", 2, 2, GBitmap::RGB, {0, 10, 255, 1, 10, 255, 1, 11, 255, 1, 11, 254}, {1, 11, 255}},
      {"rgba 2x2", 2, 2, GBitmap::RGBA, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 3, 1}, {0, 1, 1, 1}},
      // One row: rounded means of horizontal pairs.
      {"rgb 4x1", 4, 1, GBitmap::RGB, {0, 0, 0, 1, 2, 3, 10, 20, 30, 11, 21, 30}, {1, 1, 2, 11, 21, 30}},
      // One column: rounded means of rows 0-1 and rows 2-3.
      {"rgb 1x4", 1, 4, GBitmap::RGB, {0, 0, 0, 1, 2, 3, 10, 20, 30, 11, 21, 30}, {1, 1, 2, 11, 21, 30}},
      // Paletted levels below level 0 are index 0.
      {"paletted", 2, 2, GBitmap::Palettized, {9, 9, 9, 9}, {0}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      GBitmap bitmap(c.width, c.height, false, c.format);
      fillLevel0(bitmap, c.level0);
      // The bitmap was made without mip levels, so this call has to enlarge the storage; the level
      // 0 check below shows that the source pixels came through unharmed.
      bitmap.extrudeMipLevels();
      ASSERT_GE(bitmap.getNumMipLevels(), 2u);
      EXPECT_EQ(levelBytes(bitmap, 0), c.level0);
      EXPECT_EQ(levelBytes(bitmap, 1), c.level1);
   }
}

TEST(GBitmapMips, RGB5551SumsFieldsWithoutRoundingAndClearsAlpha)
{
   // Packs red into bits 11 to 15, green into 6 to 10, blue into 1 to 5 and alpha into bit 0.
   auto pixel = [](U32 r, U32 g, U32 b, U32 a) { return U16(r << 11 | g << 6 | b << 1 | a); };
   // The red sum 31 + 30 + 31 + 31 = 123 tells the two kinds of division apart: truncated it gives
   // 30, rounded it would give 31. All four alpha bits are set, yet the result must have alpha 0.
   const U16 level0[4] = {pixel(31, 0, 3, 1), pixel(30, 1, 0, 1), pixel(31, 1, 0, 1), pixel(31, 1, 0, 1)};
   GBitmap bitmap(2, 2, false, GBitmap::RGB5551);
   std::memcpy(bitmap.getBits(), level0, sizeof(level0));
   bitmap.extrudeMipLevels();
   U16 reduced;
   std::memcpy(&reduced, bitmap.getBits(1), 2);
   EXPECT_EQ(reduced, pixel(30, 0, 0, 0)); // 123/4, 3/4, 3/4 truncated

   // Pairs truncate as well: 3 / 2, 5 / 2 and 7 / 2 give 1, 2 and 3, where rounding would give 2,
   // 3 and 4.
   U16 pair[2] = {pixel(1, 2, 3, 1), pixel(2, 3, 4, 1)};
   GBitmap row(2, 1, false, GBitmap::RGB5551);
   std::memcpy(row.getBits(), pair, sizeof(pair));
   row.extrudeMipLevels();
   std::memcpy(&reduced, row.getBits(1), 2);
   EXPECT_EQ(reduced, pixel(1, 2, 3, 0));
}

TEST(GBitmapMips, FormatsWithoutAFilterKeepWhatAllocationLeft)
{
   // No filter writes the lower levels of an Alpha bitmap, so they keep the 0xFF that new storage
   // is filled with.
   GBitmap bitmap(4, 4, false, GBitmap::Alpha);
   std::memset(bitmap.getBits(), 7, 16);
   bitmap.extrudeMipLevels();
   EXPECT_EQ(bitmap.getNumMipLevels(), 3u);
   EXPECT_EQ(levelBytes(bitmap, 1), std::vector<U8>(4, 0xFF));
}

TEST(GBitmapMips, ClearBordersZeroesEveryBorderBelowLevel0)
{
   GBitmap bitmap(8, 8, false, GBitmap::RGBA);
   std::memset(bitmap.getBits(), 200, bitmap.getByteSize());
   bitmap.extrudeMipLevels(true);
   ASSERT_EQ(bitmap.getNumMipLevels(), 4u);
   EXPECT_EQ(levelBytes(bitmap, 0), std::vector<U8>(256, 200));
   // Level 1 (4 x 4): only the four middle pixels keep their colour.
   const std::vector<U8> level1 = levelBytes(bitmap, 1);
   for (U32 y = 0; y < 4; ++y)
      for (U32 x = 0; x < 4; ++x)
      {
         const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
         // Compares the first byte of each four-byte pixel: (1, 1) is at (1 * 4 + 1) * 4 = 20.
         EXPECT_EQ(level1[(y * 4 + x) * 4], inside ? 200 : 0) << x << "," << y;
      }
   // Levels with a side below 3 are cleared whole.
   EXPECT_EQ(levelBytes(bitmap, 2), std::vector<U8>(16, 0));
   EXPECT_EQ(levelBytes(bitmap, 3), std::vector<U8>(4, 0));
}

TEST(GBitmapMips, TheFilterTableIsWhatExtrusionCalls)
{
   // Static, so the lambda below can count without capturing; a lambda with captures would not
   // convert to a plain function pointer.
   static U32 calls;
   // A static keeps its value when the tests are repeated in one process, so the count is reset by
   // hand.
   calls = 0;
   const Bitmap::FilterTable saved = Bitmap::gFilters;
   Bitmap::gFilters.rgba = [](const U8*, U8* destination, U32, U32) {
      ++calls;
      destination[0] = 42;
   };
   GBitmap bitmap(4, 4, false, GBitmap::RGBA);
   bitmap.extrudeMipLevels();
   // The table is global, so it is restored before the checks, and no fatal assertion stands
   // between the swap and this line.
   Bitmap::gFilters = saved;
   // A 4 x 4 image needs two reductions, to 2 x 2 and to 1 x 1, and each is one call of the
   // filter.
   EXPECT_EQ(calls, 2u);
   EXPECT_EQ(bitmap.getBits(2)[0], 42);
}

TEST(GBitmapPixels, GetAndSetColourPerFormat)
{
   const struct
   {
      GBitmap::BitmapFormat format;
      std::vector<U8> pixel;
      // Colour read from `pixel`. One-byte formats repeat their byte in all four channels, RGB
      // reads as opaque, and RGB5551 gives its fields unscaled, from 0 to 31, with alpha 0 or 255.
      ColorI got;
      ColorI set;
      // Bytes left by setColor. One-byte formats keep only the alpha and RGB drops it. For
      // RGB5551, (1, 2, 3, 0) packs to 2048 + 128 + 6 = 0x0886, stored low byte first as 0x86,
      // 0x08.
      std::vector<U8> stored;
   } cases[] = {
      {GBitmap::Intensity, {9}, {9, 9, 9, 9}, {1, 2, 3, 4}, {4}},
      {GBitmap::Alpha, {9}, {9, 9, 9, 9}, {1, 2, 3, 4}, {4}},
      {GBitmap::Luminance, {9}, {9, 9, 9, 9}, {1, 2, 3, 4}, {4}},
      {GBitmap::RGB, {1, 2, 3}, {1, 2, 3, 255}, {4, 5, 6, 7}, {4, 5, 6}},
      {GBitmap::RGBA, {1, 2, 3, 4}, {1, 2, 3, 4}, {5, 6, 7, 8}, {5, 6, 7, 8}},
      {GBitmap::RGB5551, {0xFF, 0xFF}, {31, 31, 31, 255}, {1, 2, 3, 0}, {0x86, 0x08}},
      {GBitmap::RGB5551, {0xFE, 0xFF}, {31, 31, 31, 0}, {31, 0, 0, 1}, {0x01, 0xF8}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "format " << c.format);
      GBitmap bitmap(2, 2, false, c.format);
      std::copy(c.pixel.begin(), c.pixel.end(), bitmap.getAddress(1, 1));
      ColorI color;
      ASSERT_TRUE(bitmap.getColor(1, 1, color));
      EXPECT_EQ(color, c.got);
      ASSERT_TRUE(bitmap.setColor(1, 1, c.set));
      EXPECT_EQ(std::vector<U8>(bitmap.getAddress(1, 1), bitmap.getAddress(1, 1) + c.stored.size()), c.stored);
      // Coordinates equal to the width or the height are already outside and must be refused, not
      // wrapped into a neighbouring row.
      EXPECT_FALSE(bitmap.getColor(2, 0, color));
      EXPECT_FALSE(bitmap.setColor(0, 2, c.set));
   }
}

TEST(GBitmapPixels, PalettedAndUnsupportedFormats)
{
   GBitmap paletted(2, 2, false, GBitmap::Palettized);
   ColorI color;
   // Without a palette an index has no colour, so both calls must fail.
   EXPECT_FALSE(paletted.getColor(0, 0, color));
   EXPECT_FALSE(paletted.setColor(0, 0, color));
   paletted.setPalette(new GPalette());
   paletted.getPalette()->getColors()[3] = ColorI(10, 20, 30, 40);
   paletted.getBits()[0] = 3;
   ASSERT_TRUE(paletted.getColor(0, 0, color));
   EXPECT_EQ(color, ColorI(10, 20, 30, 40));
   // With a palette the call reports success but leaves the index at 3, so true does not mean that
   // the pixel changed.
   EXPECT_TRUE(paletted.setColor(0, 0, ColorI(1, 1, 1)));
   EXPECT_EQ(paletted.getBits()[0], 3);

   GBitmap rgb565(2, 2, false, GBitmap::RGB565);
   EXPECT_FALSE(rgb565.getColor(0, 0, color));
   EXPECT_FALSE(rgb565.setColor(0, 0, color));
}

TEST(GBitmapCopyRect, CopiesOnlyRectanglesInsideBothBitmaps)
{
   GBitmap source(4, 3, false, GBitmap::RGB);
   // Source bytes run from 1 to 36 and are never 0, so a 0 in the cleared target means that
   // nothing was copied there.
   for (U32 i = 0; i < source.getByteSize(); ++i)
      source.getBits()[i] = U8(i + 1);
   const struct
   {
      RectI rect;
      Point2I to;
      // A rectangle is copied whole or not at all; it is not clipped. From (1, 1) an extent of 3 x
      // 2 ends at (4, 3), just inside the 4 x 3 source, while starting one pixel further right is
      // refused.
      bool copies;
   } cases[] = {
      {{1, 1, 3, 2}, {0, 0}, true},   // reaches exactly to the right and bottom edges
      {{2, 1, 3, 2}, {0, 0}, false},  // one pixel past the right edge
      {{1, 2, 3, 2}, {0, 0}, false},  // one row past the bottom
      {{0, 0, 2, 2}, {2, 1}, true},   // ends exactly at the destination's corner
      {{0, 0, 2, 2}, {3, 1}, false},  // past the destination's right edge
      {{0, 0, 2, 2}, {2, 2}, false},  // past the destination's bottom
      {{-1, 0, 2, 2}, {0, 0}, false}, // negative source position
      {{0, 0, 2, 2}, {0, -1}, false}, // negative destination position
      {{0, 0, -2, 2}, {2, 0}, false}, // negative width
      {{0, 0, 2, 0}, {0, 0}, false},  // no rows
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.rect.point.x << "," << c.rect.point.y << " " << c.rect.extent.x << "x"
                                      << c.rect.extent.y << " to " << c.to.x << "," << c.to.y);
      GBitmap target(4, 3, false, GBitmap::RGB);
      std::memset(target.getBits(), 0, target.getByteSize());
      target.copyRect(source, c.rect, c.to);
      U32 changed = 0;
      for (U32 y = 0; y < 3; ++y)
         for (U32 x = 0; x < 4; ++x)
         {
            // The casts to S32 matter because `to` can be negative, and an unsigned comparison
            // would turn -1 into a huge number.
            const bool inside = c.copies && S32(x) >= c.to.x && S32(x) < c.to.x + c.rect.extent.x && S32(y) >= c.to.y &&
                                S32(y) < c.to.y + c.rect.extent.y;
            // Maps a target pixel back to its source. With `to` at (2, 1) and a rectangle from (0,
            // 0), target (3, 2) comes from source (1, 1), whose first byte is (1 * 4 + 1) * 3 + 1
            // = 16.
            const U8* expected = inside ? source.getAddress(x - c.to.x + c.rect.point.x, y - c.to.y + c.rect.point.y)
                                        : nullptr;
            changed += target.getAddress(x, y)[0] != 0;
            EXPECT_EQ(target.getAddress(x, y)[0], expected ? expected[0] : 0) << x << "," << y;
         }
      EXPECT_EQ(changed > 0, c.copies);
   }

   GBitmap other(4, 3, false, GBitmap::RGBA);
   std::memset(other.getBits(), 0, other.getByteSize());
   // The rectangle fits both bitmaps, so the difference in format is the one reason left to refuse
   // the copy.
   other.copyRect(source, RectI(0, 0, 1, 1), Point2I(0, 0));
   EXPECT_EQ(other.getBits()[0], 0) << "formats differ";
}
