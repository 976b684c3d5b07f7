// The bitmap view's start point, blend colour, tiles and flips; the bitmap frame;
// the background control.
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiBackgroundCtrl.h"
#include "gui/controls/guiBitmapBorderCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
// Gives each test an awake 800 by 600 root and a 64 by 64 image file. Controls made under the root
// wake and load their bitmap; those made without a parent stay asleep, which is enough for the
// value tests.
class GuiBitmapCtrlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "borderColor = \"9 9 9 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      image = writePlainImage(scratch, "square", 64, 64);
   }
   // Clears the record first, so that draw holds the operations of this control and its children
   // and nothing from an earlier render.
   void render(GuiControl* control)
   {
      draw.clear();
      control->onRender(control->getPosition(), RectI(0, 0, 800, 600));
   }

   GuiControl* root = nullptr;
   std::string image;
};
} // namespace

TEST_F(GuiBitmapCtrlTest, StartPointWrapsInto0To255)
{
   struct Case
   {
      const char* args;
      Point2I expected;
   };
   // Values are taken modulo 256 into 0 to 255: -1 gives 255, 300 gives 44, and -257 gives 255.
   // The last row covers both ends of the 32-bit range, whose low 8 bits are 255 and 0. No bitmap
   // is set, so no half image is added.
   const Case cases[] = {
      {"-1, 300", Point2I(255, 44)},
      {"0, 0", Point2I(0, 0)},
      {"256, -256", Point2I(0, 0)},
      {"-257, 511", Point2I(255, 255)},
      {"\"2147483647\", \"-2147483648\"", Point2I(255, 0)},
   };
   GuiBitmapCtrl* bitmap = makeControl<GuiBitmapCtrl>(nullptr);
   script("$b = " + std::to_string(bitmap->getId()) + ";");
   for (const Case& c : cases)
   {
      script(std::string("$b.setValue(") + c.args + ");");
      EXPECT_EQ(bitmap->getStartPoint(), c.expected) << c.args;
   }
}

TEST_F(GuiBitmapCtrlTest, BlendColourKeepsComponentsTheTextLeavesOut)
{
   GuiBitmapCtrl* bitmap = makeControl<GuiBitmapCtrl>(nullptr);
   script("$b = " + std::to_string(bitmap->getId()) + ";");
   struct Step
   {
      const char* set;
      const char* get;
   };
   // The steps share one control and each starts from the colour the last one left, so their order
   // matters. In the third set 300 becomes 44 and -1 becomes 255, while alpha keeps the 4 from the
   // step before. Reading stops at the first word that is no number, so "x 9" changes nothing, not
   // even the second component.
   const Step steps[] = {
      {nullptr, "255 255 255 255"},
      {"10 20", "10 20 255 255"},
      {"1 2 3 4", "1 2 3 4"},
      {"300 -1 7", "44 255 7 4"}, // the low 8 bits of each
      {"", "44 255 7 4"},
      {"x 9", "44 255 7 4"},
   };
   for (const Step& s : steps)
   {
      // The first step has no text to set and reads the starting colour.
      if (s.set)
         script(std::string("$b.setBlendColour(\"") + s.set + "\");");
      script("$colour = $b.getBlendColour();");
      EXPECT_STREQ(Con::getVariable("$colour"), s.get) << (s.set ? s.set : "(start)");
   }
}

TEST_F(GuiBitmapCtrlTest, StartPointAddsHalfTheImage)
{
   GuiBitmapCtrl* bitmap = makeControl<GuiBitmapCtrl>(root, nullptr, "bitmap = \"" + image + "\";");
   // The offset comes from the loaded image's size, so the sums below mean nothing unless the
   // texture is there.
   ASSERT_TRUE(bitmap->getTexture().isValid());
   bitmap->setValue(0, 0);
   EXPECT_EQ(bitmap->getStartPoint(), Point2I(32, 32));
   bitmap->setValue(-40, 230);
   // Half of 64 is added before the wrap: -40 + 32 = -8 becomes 248, and 230 + 32 = 262 becomes 6.
   EXPECT_EQ(bitmap->getStartPoint(), Point2I(248, 6));
}

TEST_F(GuiBitmapCtrlTest, WrapTilesAndStretchFlips)
{
   struct Case
   {
      const char* fields;
      std::vector<std::string> drawing;
   };
   const std::string white = " 255 255 255 255";
   // Two columns and one row would cover 100 by 50 from an unshifted start; the extra column and
   // row fill the gap once the start point moves the tiles left and up. Tiles are listed row by
   // row.
   const Case cases[] = {
      // 100 x 50 with a 64 x 64 image: 3 x 2 tiles, mirroring ignored.
      {"wrap = true; flipX = true; flipY = true;",
       {"bitmap 10,20 64x64" + white, "bitmap 74,20 64x64" + white, "bitmap 138,20 64x64" + white,
        "bitmap 10,84 64x64" + white, "bitmap 74,84 64x64" + white, "bitmap 138,84 64x64" + white}},
      {"flipX = true;", {"bitmap 10,20 100x50 flipX" + white}},
      {"flipX = true; flipY = true;", {"bitmap 10,20 100x50 flipX flipY" + white}},
      {"", {"bitmap 10,20 100x50" + white}},
   };
   for (const Case& c : cases)
   {
      GuiBitmapCtrl* bitmap = makeControl<GuiBitmapCtrl>(
         root, nullptr, "position = \"10 20\"; extent = \"100 50\"; bitmap = \"" + image + "\"; " + c.fields);
      render(bitmap);
      EXPECT_EQ(draw.drawing(), c.drawing) << c.fields;
      // Removes the control before the next case puts another one in the same place under the
      // root.
      bitmap->deleteObject();
   }

   // The start point shifts the tiles; a missing image draws the outline instead.
   GuiBitmapCtrl* shifted = makeControl<GuiBitmapCtrl>(
      root, nullptr, "position = \"10 20\"; extent = \"100 50\"; wrap = true; bitmap = \"" + image + "\";");
   // -22 + 32 = 10, so the first tile starts 10 pixels left of and above the control: (10 - 10, 20
   // - 10) = (0, 10).
   shifted->setValue(-22, -22); // (10, 10) after half the image
   render(shifted);
   EXPECT_EQ(draw.drawing().front(), "bitmap 0,10 64x64" + white);
   GuiBitmapCtrl* missing = makeControl<GuiBitmapCtrl>(
      root, nullptr, "position = \"10 20\"; extent = \"100 50\"; bitmap = \"none\";");
   render(missing);
   // The outline follows the control's bounds in the profile's border colour.
   EXPECT_EQ(draw.drawing(), outlineOps(10, 20, 100, 50, " 9 9 9 255"));
}

TEST_F(GuiBitmapCtrlTest, BitmapFrameNeedsEightCellsAndIsDrawnOverItsChildren)
{
   makeProfile("SevenCells", "bitmap = \"" + writeCellSheet(scratch, "seven", 7, 1, 6, 5, 64, 8) + "\";");
   makeProfile("EightCells", "opaque = true; fillColor = \"5 5 5 255\"; bitmap = \"" +
                                writeCellSheet(scratch, "eight", 8, 1, 6, 5, 64, 8) + "\";");
   makeProfile("ChildProfile", "opaque = true; fillColor = \"1 1 1 255\";");

   GuiBitmapBorderCtrl* seven = makeControl<GuiBitmapBorderCtrl>(nullptr, nullptr, "profile = SevenCells;");
   // Made without a parent, so it does not wake until addObject. The id is taken before that,
   // because the pointer can't be used once the failed wake has removed the control.
   const SimObjectId sevenId = seven->getId();
   root->addObject(seven);
   EXPECT_EQ(Sim::findObject(sevenId), nullptr); // a failed wake removes the control

   GuiBitmapBorderCtrl* frame = makeControl<GuiBitmapBorderCtrl>(
      root, nullptr, "profile = EightCells; position = \"10 20\"; extent = \"100 50\";");
   ASSERT_TRUE(frame->isAwake());
   makeControl(frame, nullptr, "profile = ChildProfile; extent = \"20 20\";");
   render(frame);
   const std::vector<std::string> ops = draw.drawing();
   ASSERT_GE(ops.size(), 2u);
   EXPECT_EQ(ops[0], "fill 10,20 20x20 1 1 1 255"); // the child first
   // The inside is the bounds less the border cells, 6 wide and 5 high on each side: 10 + 6 = 16,
   // 20 + 5 = 25, 100 - 12 = 88 and 50 - 10 = 40.
   EXPECT_EQ(ops[1], "fill 16,25 88x40 5 5 5 255"); // then the frame's inside
   // Corners at their size, edges stretched from shrunk sources, in the frame's order.
   const std::vector<std::pair<std::string, std::string>> expected = {
      {"10,20 6x5", "0,1 6x5"},   {"104,20 6x5", "7,1 6x5"},  {"16,20 88x5", "15,1 4x5"},
      {"10,25 6x40", "21,2 6x3"}, {"104,25 6x40", "28,2 6x3"}, {"10,65 6x5", "35,1 6x5"},
      {"104,65 6x5", "49,1 6x5"}, {"16,65 88x5", "43,1 4x5"},
   };
   // The size given must be that of the sheet, as the sources are compared in its pixels. Cells
   // start 7 pixels apart, so the top edge, cell 2, starts at 14; leaving out a pixel at each end
   // gives 15 and width 4. The bottom right corner, cell 7 at 49, is drawn before the bottom edge,
   // cell 6 at 42.
   const std::vector<TexturedQuad> quads = texturedQuads(draw.gl, 64, 8);
   ASSERT_EQ(quads.size(), expected.size());
   for (size_t i = 0; i < quads.size(); i++)
   {
      EXPECT_EQ(quads[i].destination, expected[i].first) << i;
      EXPECT_EQ(quads[i].source, expected[i].second) << i;
   }
}

TEST_F(GuiBitmapCtrlTest, BackgroundDrawsOnlyItsChildren)
{
   // Parent and child share an opaque, bordered profile, so a background that drew its own fill
   // would put it ahead of the child's 10 by 10 one.
   makeProfile("Loud", "opaque = true; border = 1; fillColor = \"3 3 3 255\";");
   GuiBackgroundCtrl* background = makeControl<GuiBackgroundCtrl>(root, nullptr, "profile = Loud;");
   makeControl(background, nullptr, "profile = Loud; extent = \"10 10\";");
   render(background);
   const std::vector<std::string> ops = draw.drawing();
   ASSERT_FALSE(ops.empty());
   EXPECT_EQ(ops[0], "fill 0,0 10x10 3 3 3 255");
}
