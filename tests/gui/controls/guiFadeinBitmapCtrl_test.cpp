// The fade-in picture's cover: fade in, hold, fade out, done; its callbacks.
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiFadeinBitmapCtrl.h"
#include "gui/harness/guiTest.h"

#include <gtest/gtest.h>

// The cover's alpha falls from 255 to 0 over the fade-in, stays 0 for the wait and rises to 255
// over the fade-out. Fractions are cut: 500 of 1000 ms gives 127.5, so 127, and 3500 is again 500
// ms into a phase, the fade-out after 1000 + 2000. The function is static, so no control or canvas
// is needed.
TEST(GuiFadeinBitmapCtrl, CoverAlphaOverTime)
{
   struct Case
   {
      // Unsigned, unlike the three durations, whose sum can pass 32 bits. Two of 2147483647 make
      // 4294967294, so 4000000000 is still within the wait and the alpha is 0.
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

namespace
{
// The root is the canvas content, so a control made under it is awake at once and its fade starts
// counting there.
class GuiFadeinBitmapTest : public morvel::test::GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }
   GuiControl* root = nullptr;
};
} // namespace

TEST_F(GuiFadeinBitmapTest, CoverFollowsRealTimeSinceWaking)
{
   const std::string image = morvel::test::writePlainImage(scratch, "splash", 16, 16);
   struct Case
   {
      const char* times;
      // Times run from waking and must ascend, as the loop advances the clock by the difference:
      // 500, then 1500 to reach 2000. At 3999 the fade-out is 999 ms in, and 254.7 is cut to 254.
      std::vector<std::pair<U32, const char*>> alphaAt; ///< real ms since waking, cover alpha
      U32 doneAt;
   };
   const Case cases[] = {
      {"", {{0, "255"}, {500, "127"}, {2000, "0"}, {3500, "127"}, {3999, "254"}, {4000, "255"}, {9000, "255"}},
       4000},
      // Without a fade-out the picture stays visible once done.
      {"fadeoutTime = 0;", {{2999, "0"}, {3000, "0"}}, 3000},
      {"fadeinTime = -5; waitTime = -5; fadeoutTime = -5;", {{0, "0"}}, 0},
   };
   for (const Case& c : cases)
   {
      GuiFadeinBitmapCtrl* fade = makeControl<GuiFadeinBitmapCtrl>(
         root, nullptr, std::string("extent = \"16 16\"; bitmap = \"") + image + "\"; " + c.times);
      U32 now = 0;
      for (const auto& [at, alpha] : c.alphaAt)
      {
         advanceRealTime(at - now);
         now = at;
         draw.clear();
         fade->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
         const std::vector<std::string> ops = draw.drawing();
         // Both operations are expected even at alpha 0, where the cover is drawn but hides
         // nothing. The check is fatal because the lines below index the list.
         ASSERT_EQ(ops.size(), 2u) << c.times << " " << at;
         EXPECT_EQ(ops[0], "bitmap 0,0 16x16 255 255 255 255");
         EXPECT_EQ(ops[1], std::string("fill 0,0 16x16 0 0 0 ") + alpha) << c.times << " " << at;
         // Read after the render at the same time, so the flag and the alpha describe one moment.
         EXPECT_EQ(fade->isDone(), at >= c.doneAt) << c.times << " " << at;
      }
      script("$done = " + std::to_string(fade->getId()) + ".done;");
      EXPECT_TRUE(Con::getBoolVariable("$done")) << c.times;
      // The next case needs a new control, whose fade starts from its own waking.
      fade->deleteObject();
   }
}

TEST_F(GuiFadeinBitmapTest, ClicksAndKeysCallBack)
{
   // The recorder sits on the class name, which is where calls from this unnamed control arrive. A
   // mouse click and a key press both end in the same callback.
   recordMethod("GuiFadeinBitmapCtrl", "click");
   GuiFadeinBitmapCtrl* fade = makeControl<GuiFadeinBitmapCtrl>(root, nullptr, "extent = \"100 100\";");
   moveTo(50, 50);
   click();
   GuiEvent key;
   key.keyCode = 33;
   // The key goes straight to the control, so it needs no focus; true means it was consumed.
   EXPECT_TRUE(fade->onKeyDown(key));
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"GuiFadeinBitmapCtrl.click()", "GuiFadeinBitmapCtrl.click()"}));
}
