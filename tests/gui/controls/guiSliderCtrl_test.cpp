/*
 * Tests the slider in two layers: first the plain functions that turn positions into values and
 * values into pixels, then a live control driven by script, clicks and drags. valueAt maps a point
 * without clamping, clampToRange and snapToTicks finish the value, and thumbRect, markCount and
 * markOffset go the other way, to what is drawn. The control tests read $alt, which goes up with
 * each run of altCommand, and $slider, the variable bound to the value. Drag positions are local
 * to the slider, whose corner is at (100, 100).
 */
#include "gui/controls/guiSliderCtrl.h"
#include "gui/controls/guiSliderGeometry.h"
#include "gui/harness/guiTest.h"
#include "platform/event.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GuiSliderGeometry;

namespace
{
// A range is held in a point: x is the minimum and y the maximum.
const Point2F kUnit(0.0f, 1.0f);
const Point2I kWide(100, 30);
} // namespace

TEST(GuiSliderGeometry, PointsOnTheTrackMapToTheRange)
{
   // The value is (x - 5) / 90 here, so x 50 gives 45 / 90 = 0.5 and x 0 falls below the range. A
   // vertical slider has no such margin: 25 of 100 pixels in a range of 10 is 2.5.
   struct Case
   {
      S32 x;
      F32 expected;
   };
   // 100 wide: the track runs from x 5 to x 95.
   const Case cases[] = {{5, 0.0f}, {95, 1.0f}, {50, 0.5f}, {0, -5.0f / 90.0f}, {100, 95.0f / 90.0f}};
   for (const Case& c : cases)
      EXPECT_FLOAT_EQ(valueAt(Point2I(c.x, 10), kUnit, kWide), c.expected) << c.x;
   // Points outside are clamped by the value's setter.
   EXPECT_EQ(clampToRange(valueAt(Point2I(0, 10), kUnit, kWide), kUnit), 0.0f);
   EXPECT_EQ(clampToRange(valueAt(Point2I(100, 10), kUnit, kWide), kUnit), 1.0f);
   // Vertical: y over the height.
   EXPECT_FLOAT_EQ(valueAt(Point2I(3, 25), Point2F(0.0f, 10.0f), Point2I(20, 100)), 2.5f);
}

TEST(GuiSliderGeometry, ThumbFollowsTheValue)
{
   struct Case
   {
      F32 value;
      Point2I extent;
      bool showValue;
      RectI expected;
   };
   // The thumb is centred on its place along the track: 0.5 x 91 = 45.5, less half its thickness
   // of 8, gives 41 after truncation. At 0 it therefore starts at -4, outside the control. Showing
   // the value moves it to the top edge, and a vertical slider swaps its width and height.
   const Case cases[] = {
      // Horizontal: track length 100 - 9 = 91.
      {0.0f, kWide, false, RectI(-4, 5, 8, 20)},
      {0.5f, kWide, false, RectI(41, 5, 8, 20)},
      {1.0f, kWide, false, RectI(87, 5, 8, 20)},
      {0.5f, Point2I(100, 40), true, RectI(41, 0, 8, 20)},
      // Vertical: along the height, centred on (width - 9) / 2.
      {0.5f, Point2I(30, 100), false, RectI(0, 46, 20, 8)},
   };
   for (const Case& c : cases)
      EXPECT_EQ(thumbRect(c.value, kUnit, c.extent, c.showValue), c.expected) << c.value;
}

TEST(GuiSliderGeometry, TickSnappingNeedsMoreThanTwoTicks)
{
   struct Case
   {
      S32 ticks;
      F32 value;
      F32 expected;
   };
   // Three ticks plus the two ends make four steps of 0.25, and the nearest step wins: 0.1 goes to
   // 0 and 0.2 to 0.25. With two ticks or fewer the value passes through unchanged.
   const Case cases[] = {
      {3, 0.1f, 0.0f},  {3, 0.2f, 0.25f}, {3, 0.4f, 0.5f}, {3, 0.7f, 0.75f}, {3, 0.95f, 1.0f},
      {2, 0.4f, 0.4f},  {-1, 0.4f, 0.4f}, {-5, 0.7f, 0.7f},
   };
   for (const Case& c : cases)
      EXPECT_FLOAT_EQ(snapToTicks(c.value, kUnit, c.ticks), c.expected) << c.ticks << " " << c.value;
}

TEST(GuiSliderGeometry, DegenerateRangesAndTicksStayFinite)
{
   // With the minimum equal to the maximum, the width of the range is 0 and cannot be divided by.
   // The thumb then stays at the start of the track.
   const Point2F empty(3.0f, 3.0f);
   EXPECT_EQ(thumbRect(3.0f, empty, kWide, false).point.x, -ThumbThickness / 2);
   EXPECT_EQ(clampToRange(7.0f, empty), 3.0f);
   EXPECT_EQ(snapToTicks(3.0f, empty, 5), 3.0f);
   // A slider 10 wide has a track of no length.
   EXPECT_TRUE(std::isfinite(valueAt(Point2I(5, 0), kUnit, Point2I(10, 4))));
   // A huge range keeps the thumb on the track.
   const RectI far = thumbRect(3e38f, Point2F(-3e38f, 3e38f), kWide, false);
   // The width of this range, 6e38, is more than a 32-bit float can hold, so a plain subtraction
   // would give infinity. The thumb must still lie between -4 and 87.
   EXPECT_GE(far.point.x, -ThumbThickness / 2);
   EXPECT_LE(far.point.x, 91 - ThumbThickness / 2);

   // Marks: both ends always; negative ticks draw only those; never more than one a pixel.
   struct Marks
   {
      S32 ticks;
      S32 pixels;
      S32 count;
   };
   // Ten ticks and two ends make 12 marks. Adding 2 to S32_MAX would overflow, so that row checks
   // the limit of one mark per pixel, and a track of no length still counts its two ends.
   const Marks marks[] = {{10, 90, 12}, {0, 90, 2}, {-1, 90, 2}, {S32_MAX, 90, 90}, {5, 0, 2}};
   for (const Marks& m : marks)
      EXPECT_EQ(markCount(m.ticks, m.pixels), m.count) << m.ticks;
   EXPECT_EQ(markOffset(0, 2, 90), 0);
   EXPECT_EQ(markOffset(1, 2, 90), 89);
   EXPECT_EQ(markOffset(3, 12, 90), 24); // 89 / 11 * 3
}

namespace
{
class GuiSliderCtrlTest : public morvel::test::GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      // Tests compare exact counts, so the counter starts from zero each time.
      Con::setVariable("$alt", "0");
   }

   // The extra fields come last, so one that repeats a default, such as extent, takes its place.
   GuiSliderCtrl* slider(const std::string& fields = "")
   {
      return makeControl<GuiSliderCtrl>(root, nullptr,
                                        "position = \"100 100\"; extent = \"100 30\"; altCommand = \"$alt++;\"; "
                                        "variable = \"$slider\"; " +
                                           fields);
   }
   // Calls the drag handler directly, without a press first, so that a modifier can be passed
   // along.
   void drag(GuiSliderCtrl* s, S32 localX, U8 modifier)
   {
      GuiEvent event;
      event.mousePoint = s->localToGlobalCoord(Point2I(localX, 10));
      event.modifier = modifier;
      s->onMouseDragged(event);
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(GuiSliderCtrlTest, SetValueClampsAndRunsAltCommandButWakingDoesNot)
{
   GuiSliderCtrl* s = slider();
   // Creating the slider gives it a value but must not run altCommand; only the setValue below
   // counts.
   EXPECT_EQ(Con::getIntVariable("$alt"), 0);
   EXPECT_FLOAT_EQ(s->getValue(), 0.5f);
   script("$s = " + std::to_string(s->getId()) + "; $s.setValue(2); $v = $s.getValue();");
   EXPECT_FLOAT_EQ(s->getValue(), 1.0f);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$v"), 1.0f);
   EXPECT_STREQ(Con::getVariable("$slider"), "1");
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
}

TEST_F(GuiSliderCtrlTest, PressesMapTheTrackAndShiftDragsSnapOnlyWithMoreThanTwoTicks)
{
   GuiSliderCtrl* s = slider("command = \"$released = $ThisControl;\";");
   struct Press
   {
      S32 x;
      F32 value;
   };
   // x 0 and x 99 are on the control but beyond the ends of the track, so these presses also show
   // the clamping.
   for (const Press& p : {Press{5, 0.0f}, Press{95, 1.0f}, Press{0, 0.0f}, Press{99, 1.0f}})
   {
      moveTo(100 + p.x, 110);
      click();
      EXPECT_FLOAT_EQ(s->getValue(), p.value) << p.x;
   }
   EXPECT_EQ(Con::getIntVariable("$released"), S32(s->getId()));
   // Four clicks give four runs, so releasing the button does not add one.
   EXPECT_EQ(Con::getIntVariable("$alt"), 4);

   struct Drag
   {
      const char* ticks;
      U8 modifier;
      F32 value;
   };
   // Local x 32 is 0.3 along the track.
   const Drag drags[] = {{"3", ModLShift, 0.25f}, {"3", ModRShift, 0.25f}, {"3", 0, 0.3f}, {"2", ModLShift, 0.3f},
                         {"-1", ModLShift, 0.3f}};
   // With three ticks, 0.3 is 1.2 steps of 0.25 and snaps to 0.25. Without shift, or with too few
   // ticks, it stays at 0.3.
   for (const Drag& d : drags)
   {
      script(std::string("$s = ") + std::to_string(s->getId()) + "; $s.ticks = " + d.ticks + ";");
      drag(s, 32, d.modifier);
      EXPECT_FLOAT_EQ(s->getValue(), d.value) << d.ticks << " " << S32(d.modifier);
   }
}

TEST_F(GuiSliderCtrlTest, EmptyRangeStaysAtTheMinimum)
{
   GuiSliderCtrl* s = slider("range = \"2 2\"; ticks = -1;");
   // The usual starting value of 0.5 lies outside this range and ends up at its only value.
   EXPECT_FLOAT_EQ(s->getValue(), 2.0f);
   moveTo(150, 110);
   click();
   drag(s, 70, ModLShift);
   EXPECT_FLOAT_EQ(s->getValue(), 2.0f);
   EXPECT_EQ(s->getThumb().point.x, -ThumbThickness / 2);
}

TEST_F(GuiSliderCtrlTest, ValueTextWhenTallEnoughAndNeverWhenVertical)
{
   makeProfile("Labelled", "modal = true; fontType = Fixture; fontSize = 12;");
   struct Case
   {
      const char* extent;
      bool shown;
   };
   // The 12-pixel font needs a height of 12 + 20 - 4 = 28.
   const Case cases[] = {{"100 40", true}, {"100 28", true}, {"100 27", false}, {"30 100", false}};
   for (const Case& c : cases)
   {
      GuiSliderCtrl* s = slider(std::string("profile = Labelled; extent = \"") + c.extent + "\";");
      draw.clear();
      s->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
      size_t texts = 0;
      for (const std::string& op : draw.drawing())
         if (op.rfind("text", 0) == 0)
         {
            ++texts;
            EXPECT_NE(op.find("glyphs=5"), std::string::npos) << op; // "0.500"
         }
      EXPECT_EQ(texts, c.shown ? 1u : 0u) << c.extent;
      EXPECT_EQ(s->isShowingValue(), c.shown) << c.extent;
      // Deleted so that the next case does not stack another slider on the same spot.
      s->deleteObject();
   }
}

TEST_F(GuiSliderCtrlTest, TrackAndMarks)
{
   // Too low to show the value (the default profile has no font: 16 pixels needed).
   GuiSliderCtrl* s = slider("ticks = 1; extent = \"100 15\";");
   ASSERT_FALSE(s->isShowingValue());
   // Keeps only the black lines, which are the track and its marks, and clears the recorder so
   // that each call sees one frame.
   auto blackLines = [&]() {
      draw.clear();
      s->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
      std::vector<std::string> lines;
      for (const std::string& op : draw.drawing())
         if (op.rfind("line", 0) == 0 && op.find(" 0 0 0 255") != std::string::npos)
            lines.push_back(op);
      return lines;
   };
   // Track at half height from x 5 over 90 pixels; marks at 0, 44 and 89 along it.
   EXPECT_EQ(blackLines(), (std::vector<std::string>{"line 5,7-95,7 0 0 0 255", "line 5,2-5,12 0 0 0 255",
                                                     "line 49,2-49,12 0 0 0 255", "line 94,2-94,12 0 0 0 255"}));
   // Negative ticks draw the two end marks only.
   script("$s = " + std::to_string(s->getId()) + "; $s.ticks = -1;");
   // The track line and the two end marks make three.
   EXPECT_EQ(blackLines().size(), 3u);
}
