// The numeric field with arrows: clamped, formatted values; arrow clicks and holds on
// the simulation clock; the drag speed above and below; the text part; the format check.
#include "gui/controls/guiTextEditSliderCtrl.h"
#include "gui/harness/guiTest.h"

#include <algorithm>

using namespace morvel::test;

namespace
{
class GuiTextEditSliderCtrlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("SliderProfile", "fontType = Fixture; fontSize = 12; canKeyFocus = true; modal = true;");
      makeProfile("GuiDefaultProfile");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      Con::setIntVariable("$released", 0);
   }

   /// At (100, 200), 80 x 20: the arrows take x 166 and beyond, the up arrow y up to 210.
   GuiTextEditSliderCtrl* slider(const std::string& fields = "")
   {
      return makeControl<GuiTextEditSliderCtrl>(
         root, nullptr,
         "profile = SliderProfile; position = \"100 200\"; extent = \"80 20\"; range = \"0 10\"; increment = 1;"
         "command = \"$released++;\"; " +
            fields);
   }

   void press(S32 x, S32 y)
   {
      moveTo(x, y);
      InputEvent down = GuiInput::button(0, InputEvent::Make);
      canvas->processInputEvent(&down);
   }

   void release()
   {
      InputEvent up = GuiInput::button(0, InputEvent::Break);
      canvas->processInputEvent(&up);
   }

   /// One frame after `ms` of simulation time.
   void frameAfter(U32 ms)
   {
      advanceSimTime(ms);
      canvas->renderFrame(false);
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(GuiTextEditSliderCtrlTest, ArrowClicksStepWithinTheRange)
{
   GuiTextEditSliderCtrl* s = slider();
   s->setText("12");
   EXPECT_STREQ(s->getText(), "10.00");
   press(175, 205); // up, already at the top
   release();
   EXPECT_STREQ(s->getText(), "10.00");
   press(175, 215);
   EXPECT_EQ(s->getArrowState(), GuiTextEditSliderCtrl::ArrowDownHeld);
   release();
   EXPECT_STREQ(s->getText(), "9.00");
   EXPECT_EQ(s->getArrowState(), GuiTextEditSliderCtrl::ArrowNone);
   // Releasing over the control after an arrow click runs no command.
   EXPECT_EQ(Con::getIntVariable("$released"), 0);
   // Text set from script is clamped too.
   script("$s = " + std::to_string(s->getId()) + "; $s.setValue(-3);");
   EXPECT_STREQ(s->getText(), "0.00");
}

TEST_F(GuiTextEditSliderCtrlTest, HoldingAnArrowRepeatsFasterEach750ms)
{
   GuiTextEditSliderCtrl* s = slider("range = \"0 100\";");
   s->setText("0");
   press(175, 205);
   EXPECT_EQ(s->getValue(), 1.0f); // one step at the press
   // Nothing more until 750 ms have passed; then 0.15 steps a frame, then 0.3.
   std::vector<F32> values;
   for (U32 t = 10; t <= 2000; t += 10)
   {
      frameAfter(10);
      values.push_back(s->getValue());
   }
   auto valueAt = [&](U32 t) { return values[t / 10 - 1]; };
   EXPECT_EQ(valueAt(750), 1.0f);
   const F32 slow = (valueAt(1490) - valueAt(750)) / 74.0f;
   const F32 fast = (valueAt(2000) - valueAt(1490)) / 51.0f;
   EXPECT_NEAR(slow, 0.15f, 0.02f);
   EXPECT_NEAR(fast, 0.30f, 0.03f);
   release();

   // From 0 in a range up to 10 the value reaches the top and stays there.
   GuiTextEditSliderCtrl* small = slider("position = \"100 300\";");
   small->setText("0");
   press(175, 305);
   for (U32 t = 10; t <= 2000; t += 10)
   {
      frameAfter(10);
      ASSERT_LE(small->getValue(), 10.0f);
   }
   release();
   EXPECT_STREQ(small->getText(), "10.00");
}

TEST_F(GuiTextEditSliderCtrlTest, DraggingOutsideSetsTheRateByDistance)
{
   GuiTextEditSliderCtrl* s = slider();
   s->setText("5");
   press(110, 205); // in the text part
   struct Case
   {
      S32 y;
      F32 rate;
   };
   // 100 px or the window's top above; the room below (380 px) capped at 100 below.
   for (const Case& c : {Case{150, 0.5f}, Case{100, 1.0f}, Case{20, 1.0f}, Case{199, 0.01f}, Case{270, -0.5f},
                         Case{400, -1.0f}})
   {
      moveTo(110, c.y);
      EXPECT_NEAR(s->getRate(), c.rate, 1e-5f) << c.y;
      EXPECT_EQ(s->getArrowState(), GuiTextEditSliderCtrl::ArrowDragging) << c.y;
   }
   // Back inside, the drag selects text again.
   moveTo(110, 205);
   EXPECT_EQ(s->getArrowState(), GuiTextEditSliderCtrl::ArrowNone);
   moveTo(110, 150);
   frameAfter(10);
   frameAfter(10);
   EXPECT_STREQ(s->getText(), "6.00"); // 0.5 a frame
   release();
   EXPECT_EQ(Con::getIntVariable("$released"), 1);
   EXPECT_EQ(s->getRate(), 0.0f);
}

TEST_F(GuiTextEditSliderCtrlTest, APressInTheTextPlacesTheCursor)
{
   GuiTextEditSliderCtrl* s = slider();
   s->setText("5");
   canvas->renderFrame(false);
   press(103 + 7 + 3, 205); // inside the "."
   release();
   EXPECT_EQ(s->getCursorPos(), 1);
   EXPECT_EQ(canvas->getFirstResponder(), s);
   EXPECT_EQ(Con::getIntVariable("$released"), 0);
}

TEST_F(GuiTextEditSliderCtrlTest, FormatsAreOneFloatingConversion)
{
   struct Case
   {
      const char* format;
      bool valid;
   };
   const Case cases[] = {
      {"%3.2f", true},  {"%5.1f", true},  {"%%%.1f", true}, {"%-+ #0g", true}, {"%E", true},
      {"x=%.3e%%", true}, {"%s", false},  {"%n", false},    {"%d", false},     {"%f %f", false},
      {"%", false},     {"abc", false},   {"%lf", false},   {"%.f%", false},   {"%1000f", false},
   };
   for (const Case& c : cases)
      EXPECT_EQ(GuiTextEditSliderCtrl::isValidFormat(c.format), c.valid) << c.format;

   // A refused format warns once and shows the default; the output is bounded.
   GuiTextEditSliderCtrl* s = slider("format = \"%s%n\";");
   s->setText("2");
   s->setText("3");
   EXPECT_STREQ(s->getText(), "3.00");
   S32 warnings = 0;
   for (const auto& message : capture.messages())
      warnings += message.text.find("%s%n") != std::string::npos;
   EXPECT_EQ(warnings, 1);
   GuiTextEditSliderCtrl* wide = slider("format = \"%030.5f\"; range = \"0 1e9\";");
   wide->setText("123");
   EXPECT_EQ(std::string(wide->getText()), std::string("0000000000000000000"));
}

TEST_F(GuiTextEditSliderCtrlTest, ArrowsAreDrawnAtTheRightEdgeAndGrowWhileHeld)
{
   makeProfile("ArrowProfile", "fontType = Fixture; fontSize = 12; modal = true; fillColor = \"5 5 5 255\";"
                               "fontColor = \"7 7 7 255\";");
   GuiTextEditSliderCtrl* s = slider("profile = ArrowProfile;");
   // The two triangles, tip first, as vertex lists.
   auto triangles = [&] {
      std::vector<double> xy;
      for (size_t i = 0; i < draw.gl.calls.size(); i++)
         if (draw.gl.calls[i].name == "glBegin" && draw.gl.calls[i].arg(0) == 0x0004)
            for (size_t j = i + 1; j < draw.gl.calls.size() && draw.gl.calls[j].name == "glVertex2i"; j++)
               xy.insert(xy.end(), {draw.gl.calls[j].arg(0), draw.gl.calls[j].arg(1)});
      return xy;
   };
   // Column at x0 = 166, middle m = 210.
   draw.clear();
   canvas->renderFrame(false);
   const std::vector<std::string> ops = draw.drawing();
   for (const char* op : {"fill 167,201 12x18 5 5 5 255", "line 166,200-166,220 7 7 7 255", "line 166,210-180,210 7 7 7 255"})
      EXPECT_NE(std::find(ops.begin(), ops.end(), op), ops.end()) << op;
   EXPECT_EQ(triangles(), (std::vector<double>{173, 202, 177, 209, 169, 209, 173, 218, 177, 212, 169, 212}));
   s->setText("5");
   press(175, 205);
   draw.clear();
   canvas->renderFrame(false);
   EXPECT_EQ(triangles(), (std::vector<double>{173, 201, 177, 208, 169, 208, 173, 218, 177, 212, 169, 212}));
   release();
}
