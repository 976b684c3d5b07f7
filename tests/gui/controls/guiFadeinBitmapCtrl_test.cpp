// The fade-in picture's cover: fade in, hold, fade out, done.
#include "gui/controls/guiFadeinBitmapCtrl.h"

#include <gtest/gtest.h>

TEST(GuiFadeinBitmapCtrl, CoverAlphaOverTime)
{
   struct Case
   {
      U32 elapsed;
      S32 fadein, wait, fadeout;
      U8 alpha;
      bool done;
   };
   const Case cases[] = {
      {0, 1000, 2000, 1000, 255, false},
      {500, 1000, 2000, 1000, 127, false},
      {1000, 1000, 2000, 1000, 0, false},
      {2000, 1000, 2000, 1000, 0, false},
      {3500, 1000, 2000, 1000, 127, false},
      {4000, 1000, 2000, 1000, 255, true},
      {90000, 1000, 2000, 1000, 255, true},
      // Without a fade-out the picture stays visible once done.
      {3000, 1000, 2000, 0, 0, true},
      // Negative times count as 0.
      {0, -5, -5, 1000, 0, false},
      {500, -5, -5, 1000, 127, false},
      {0, -5, -5, -5, 0, true},
      // Times near the limit neither overflow nor divide by zero.
      {4000000000u, 2147483647, 2147483647, 2147483647, 0, false},
      {4294967295u, 1, 1, 2147483647, 255, true},
   };
   for (const Case& c : cases)
   {
      bool done = false;
      EXPECT_EQ(GuiFadeinBitmapCtrl::coverAlpha(c.elapsed, c.fadein, c.wait, c.fadeout, &done), c.alpha)
         << c.elapsed << " " << c.fadein << " " << c.wait << " " << c.fadeout;
      EXPECT_EQ(done, c.done) << c.elapsed;
   }
}
