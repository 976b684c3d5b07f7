// The progress bar's value: clamped from script and followed from its variable.
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiProgressCtrl.h"
#include "gui/harness/guiTest.h"

#include <algorithm>

using namespace morvel::test;

namespace
{
class GuiProgressCtrlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }
   GuiControl* root = nullptr;
};
} // namespace

TEST_F(GuiProgressCtrlTest, ValueIsClampedToTheUnitRange)
{
   GuiProgressCtrl* bar = makeControl<GuiProgressCtrl>(root);
   // The bar has no name, so scripts reach it by its id through $p.
   script("$p = " + std::to_string(bar->getId()) + ";");
   struct Case
   {
      const char* set;
      const char* get;
   };
   // Values beyond the range stop at the nearer end, and text that is not a number counts as 0.
   // The nan row matters because NaN compares false with both limits and would slip through a
   // plain pair of comparisons.
   const Case cases[] = {{"1.7", "1"}, {"-3", "0"}, {"0.25", "0.25"}, {"abc", "0"}, {"nan", "0"}, {"", "0"}};
   for (const Case& c : cases)
   {
      script(std::string("$p.setValue(\"") + c.set + "\"); $got = $p.getValue();");
      EXPECT_STREQ(Con::getVariable("$got"), c.get) << c.set;
   }
}

TEST_F(GuiProgressCtrlTest, BoundVariableIsFollowedEveryFrame)
{
   Con::setVariable("$loading", "0.5");
   GuiProgressCtrl* bar = makeControl<GuiProgressCtrl>(root, nullptr, "variable = \"$loading\";");
   for (const char* value : {"0.5", "0.75", "3", "-1"})
   {
      Con::setVariable("$loading", value);
      // The bar takes up the variable during preRender, so setting the variable alone is not
      // enough for the check below.
      root->preRender();
      // The same clamp worked out independently: "3" gives 1 and "-1" gives 0.
      const F32 expected = std::min(1.0f, std::max(0.0f, F32(atof(value))));
      EXPECT_FLOAT_EQ(bar->getProgress(), expected) << value;
   }
}

TEST_F(GuiProgressCtrlTest, FillsItsFractionWithADarkerInnerBorder)
{
   makeProfile("Bar", "fillColor = \"9 8 7 255\"; border = 1; borderColor = \"200 100 40 128\";");
   GuiProgressCtrl* bar = makeControl<GuiProgressCtrl>(root, nullptr, "profile = Bar; extent = \"200 20\";");
   bar->setScriptValue("0.5");
   draw.clear();
   bar->onRender(Point2I(10, 10), RectI(0, 0, 800, 600));
   // Half of 200 is a fill 100 wide, without any inset for the border. The inner outline lies one
   // pixel further in on each side, 198 x 18, with each colour part at three quarters (200 to 150,
   // 100 to 75, 40 to 30) and full alpha instead of 128.
   EXPECT_EQ(draw.drawing(), joined({{"fill 10,10 100x20 9 8 7 255"}, outlineOps(10, 10, 200, 20, " 200 100 40 128"),
                                     outlineOps(11, 11, 198, 18, " 150 75 30 255")}));
   bar->setScriptValue("0");
   draw.clear();
   bar->onRender(Point2I(10, 10), RectI(0, 0, 800, 600));
   EXPECT_EQ(draw.drawing(), joined({outlineOps(10, 10, 200, 20, " 200 100 40 128"),
                                     outlineOps(11, 11, 198, 18, " 150 75 30 255")})); // nothing filled
}
