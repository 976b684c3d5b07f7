/*
 * Checks the filters that shrink an image level to half its width and height. Random levels of
 * awkward sizes go through a platform filter and the portable one, and the two outputs are
 * compared: 5551 pixels must match exactly, while MMX RGB may differ in rounding. The last test
 * runs the installer and looks at which functions land in the shared filter table, so it has to
 * put that table and the processor record back.
 */
#include "platform/platformBitmap.h"
#include "platform/platformCPU.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// Sizes that exercise blocks, odd sides and sides of 1.
const U32 Sizes[][2] = {{8, 8}, {7, 5}, {4, 4}, {6, 1}, {1, 6}, {2, 2}, {5, 9}, {16, 3}, {3, 2}};

// A side of 1 stays 1 and an odd side drops its last row or column: 7 gives 3.
U32 half(U32 side)
{
   return side > 1 ? side / 2 : 1;
}

// The fixed seed gives the same level on each run, so a failure can be repeated.
template <class T>
std::vector<T> randomLevel(U32 count, U32 seed)
{
   std::mt19937 random(seed);
   std::vector<T> level(count);
   for (T& value : level)
      value = T(random());
   return level;
}
} // namespace

TEST(BitmapFilters, Platform5551FilterEqualsThePortableOne)
{
   for (const auto& size : Sizes)
   {
      const U32 w = size[0], h = size[1];
      const std::vector<U16> source = randomLevel<U16>(w * h, w * 31 + h);
      std::vector<U16> portable(half(w) * half(h)), platform(portable.size());
      // These filters take the height before the width.
      Bitmap::gPortableFilters.rgb5551(source.data(), portable.data(), h, w);
      extrude5551Platform(source.data(), platform.data(), h, w);
      EXPECT_EQ(platform, portable) << w << "x" << h;
   }
}

TEST(BitmapFilters, MMXFilterTruncatesWherePortableRounds)
{
   for (const auto& size : Sizes)
   {
      const U32 w = size[0], h = size[1];
      const std::vector<U8> source = randomLevel<U8>(w * h * 3, w * 17 + h);
      std::vector<U8> portable(half(w) * half(h) * 3), mmx(portable.size());
      Bitmap::gPortableFilters.rgb(source.data(), portable.data(), h, w);
      extrudeRGBWithMMX(source.data(), mmx.data(), h, w);
      if (w < 4 || h == 1)
      {
         EXPECT_EQ(mmx, portable) << w << "x" << h << " uses the portable filter";
         continue;
      }
      for (U32 y = 0; y < half(h); ++y)
         for (U32 x = 0; x < half(w); ++x)
            for (U32 c = 0; c < 3; ++c)
            {
               // First byte of the 2x2 block for one channel. With w = 8 and x = y = 1, channel 0
               // starts at (16 + 2) * 3 = 54, and its neighbours are bytes 57, 78 and 81.
               const U8* block = &source[(2 * y * w + 2 * x) * 3 + c];
               const U32 sum = block[0] + block[3] + block[w * 3] + block[w * 3 + 3];
               const U32 i = (y * half(w) + x) * 3 + c;
               // A sum of 6 shows the difference: 6 >> 2 is 1, but (6 + 2) >> 2 is 2.
               EXPECT_EQ(mmx[i], sum >> 2) << w << "x" << h << " at " << x << "," << y;
               EXPECT_EQ(portable[i], (sum + 2) >> 2);
            }
   }
}

TEST(BitmapFilters, InstallationFollowsTheMMXBit)
{
   const Processor saved = gProcessor;
   const Bitmap::FilterTable savedTable = Bitmap::gFilters;
   for (bool mmx : {false, true})
   {
      // Starting each pass from the portable table means a changed entry can come only from this
      // install.
      Bitmap::gFilters = Bitmap::gPortableFilters;
      gProcessor.properties = Processor::PropertyBase | (mmx ? Processor::PropertyMMX : 0);
      Bitmap::installBlitFunctions();
      EXPECT_EQ(Bitmap::gFilters.rgb5551, &extrude5551Platform);
      EXPECT_EQ(Bitmap::gFilters.rgb, mmx ? &extrudeRGBWithMMX : Bitmap::gPortableFilters.rgb);
      EXPECT_EQ(Bitmap::gFilters.rgba, Bitmap::gPortableFilters.rgba);
      EXPECT_EQ(Bitmap::gFilters.paletted, Bitmap::gPortableFilters.paletted);
   }
   gProcessor = saved;
   Bitmap::gFilters = savedTable;
}
