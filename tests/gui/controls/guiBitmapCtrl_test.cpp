// The bitmap view's start point and blend colour.
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
class GuiBitmapCtrlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
   }
};
} // namespace

TEST_F(GuiBitmapCtrlTest, StartPointWrapsInto0To255)
{
   struct Case
   {
      const char* args;
      Point2I expected;
   };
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
      if (s.set)
         script(std::string("$b.setBlendColour(\"") + s.set + "\");");
      script("$colour = $b.getBlendColour();");
      EXPECT_STREQ(Con::getVariable("$colour"), s.get) << (s.set ? s.set : "(start)");
   }
}
