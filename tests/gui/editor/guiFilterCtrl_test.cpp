/*
 * Exercises the filter control from three sides: values set and read through script, mouse
 * handlers called directly on the control, and the drawing recorded from a rendered frame. Points
 * are recognised among the recorded fills, the curve among the recorded GL calls. Both reflect
 * whatever was recorded since the last clear, so the drawing tests clear the recording before they
 * render.
 */
#include "gui/editor/guiFilterCtrl.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/glConstants.h"

using namespace morvel::test;

namespace
{
/// A filter named Filter at (10, 10), 104 x 54 (a curve area of 100 x 50), whose
/// command counts its runs.
class Filter : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      filter = makeControl<GuiFilterCtrl>(root, "Filter",
                                          "position = \"10 10\"; extent = \"104 54\"; command = \"$released++;\";");
      ASSERT_TRUE(filter && filter->isAwake());
   }

   // Reads the values as script sees them: five decimals and a space after each number, the last
   // included, and an empty string when there are no points.
   static std::string value()
   {
      script("$value = Filter.getValue();");
      return Con::getVariable("$value");
   }

   // Calls the handler on the filter without going through the canvas, so a point outside the
   // control reaches it too. Coordinates are those of the canvas, which is why callers add the
   // filter's offset of 10.
   void mouse(void (GuiControl::*handler)(const GuiEvent&), S32 x, S32 y)
   {
      GuiEvent event;
      event.mousePoint.set(x, y);
      (filter->*handler)(event);
   }

   /// The red point squares drawn by the last frame.
   std::vector<std::string> points() const
   {
      std::vector<std::string> found;
      for (const std::string& op : draw.drawing())
         if (op.find("5x5 255 0 0 255") != std::string::npos)
            found.push_back(op);
      return found;
   }

   /// The vertices of the curve drawn by the last frame.
   std::vector<GLCall> curve() const
   {
      std::vector<GLCall> strip;
      // Each glBegin decides anew whether the following vertices count, so those of other
      // primitives are left out.
      bool inStrip = false;
      for (const GLCall& call : draw.gl.calls)
      {
         if (call.name == "glBegin")
            inStrip = call.arg(0) == GL_LINE_STRIP;
         else if (call.name == "glVertex2i" && inStrip)
            strip.push_back(call);
      }
      return strip;
   }

   GuiFilterCtrl* filter = nullptr;
};
} // namespace

TEST_F(Filter, ValuesFromScript)
{
   // The default is seven points on the identity, point i having the value i / 6.
   EXPECT_EQ(value(), "0.00000 0.16667 0.33333 0.50000 0.66667 0.83333 1.00000 ");
   // The cases run in order on the same filter. Setting values also sets controlPoints to their
   // number, while identity() spreads the current number of points evenly from 0 to 1.
   const struct
   {
      const char* call;
      const char* value;
      S32 points;
   } cases[] = {
      {"Filter.setValue(\"0 1 0\");", "0.00000 1.00000 0.00000 ", 3},
      {"Filter.setValue(0, 1, 0);", "0.00000 1.00000 0.00000 ", 3},
      // What is no number stores 0.
      {"Filter.setValue(\"0.25  x 1\");", "0.25000 0.00000 1.00000 ", 3},
      {"Filter.controlPoints = 5; Filter.identity();", "0.00000 0.25000 0.50000 0.75000 1.00000 ", 5},
   };
   for (const auto& c : cases)
   {
      script(c.call);
      EXPECT_EQ(value(), c.value) << c.call;
      script("$points = Filter.controlPoints;");
      EXPECT_EQ(Con::getIntVariable("$points"), c.points) << c.call;
   }
}

TEST_F(Filter, ValuesOfAnotherLengthBecomeTheIdentityNextFrame)
{
   // Writing the field directly replaces the values but not controlPoints, so two values stand
   // against a count of seven until a frame is rendered.
   script("Filter.filter = \"0.5 0.5\";");
   EXPECT_EQ(value(), "0.50000 0.50000 ");
   canvas->renderFrame(false, false);
   EXPECT_EQ(value(), "0.00000 0.16667 0.33333 0.50000 0.66667 0.83333 1.00000 ");
}

TEST_F(Filter, DraggingSetsTheNearestPointBetweenTheEdges)
{
   // Points lie 100 / 6 pixels apart: local x 40 is nearest point 2.
   mouse(&GuiControl::onMouseDown, 10 + 40, 10);
   EXPECT_FLOAT_EQ(filter->get()[2], 1.0f) << "top edge";
   // Local x 90 is nearest to point 5, yet point 2 still changes: the press picks the point and
   // the drag only sets its value.
   mouse(&GuiControl::onMouseDragged, 10 + 90, 500);
   EXPECT_FLOAT_EQ(filter->get()[2], 0.0f) << "below the bottom edge; the point keeps its place";
   mouse(&GuiControl::onMouseDragged, 10 + 90, 10 + 27);
   // Local y 27 is 25 below the top of the curve area, half of its 50 pixels.
   EXPECT_FLOAT_EQ(filter->get()[2], 0.5f);
   // Neither the press nor the drags run the command; the release runs it once.
   EXPECT_EQ(Con::getIntVariable("$released"), 0);
   mouse(&GuiControl::onMouseUp, 10 + 90, 10 + 27);
   EXPECT_EQ(Con::getIntVariable("$released"), 1);
   EXPECT_EQ(value(), "0.00000 0.16667 0.50000 0.50000 0.66667 0.83333 1.00000 ");
}

TEST_F(Filter, FewerThanTwoPoints)
{
   const struct
   {
      const char* count;
      const char* afterClick; // the value after a click on the top edge
      std::vector<std::string> points;
   } cases[] = {
      // A single point sits at the left edge.
      {"1", "1.00000 ", {"fill 10,10 5x5 255 0 0 255"}},
      {"0", "", {}},
      {"-3", "", {}},
   };
   for (const auto& c : cases)
   {
      // The frame after this brings the values in line with the new count, as in the test above.
      script(std::string("Filter.controlPoints = ") + c.count + ";");
      draw.clear();
      canvas->renderFrame(false, false);
      // With fewer than two points there is nothing to interpolate between, and the result is 0.
      EXPECT_EQ(filter->getFilterValue(0.5f), 0.0f) << c.count;
      mouse(&GuiControl::onMouseDown, 30, 10);
      mouse(&GuiControl::onMouseDragged, 30, 10);
      mouse(&GuiControl::onMouseUp, 30, 10);
      // The click at the top edge sets a single point to 1; with a count of zero or less it must
      // change nothing.
      EXPECT_EQ(value(), c.afterClick) << c.count;
      draw.clear();
      canvas->renderFrame(false, false);
      EXPECT_EQ(points(), c.points) << c.count;
   }
}

TEST_F(Filter, PointsAndCurveDrawnInTheInnerArea)
{
   script("Filter.setValue(\"0 1 0\");");
   draw.clear();
   canvas->renderFrame(false, false);
   // Left, middle (value 1 at the top) and right points.
   EXPECT_EQ(points(), (std::vector<std::string>{"fill 10,60 5x5 255 0 0 255", "fill 60,10 5x5 255 0 0 255",
                                                 "fill 110,60 5x5 255 0 0 255"}));
   // The curve's strip has one vertex per pixel column, peaking at the middle point.
   const std::vector<GLCall> strip = curve();
   ASSERT_EQ(strip.size(), 100u);
   EXPECT_EQ(strip[0].arg(0), 12);
   EXPECT_EQ(strip[0].arg(1), 12 + 50);
   // Columns start at x 12, so vertex 50 is the middle one at x 62, where the value 1 puts the
   // curve at the top, y 12.
   EXPECT_EQ(strip[50].arg(0), 12 + 50);
   EXPECT_EQ(strip[50].arg(1), 12);
}

TEST_F(Filter, ValuesFarOutsideTheRangeKeepTheCurveInside)
{
   // 1e39 is beyond the float range.
   script("Filter.setValue(\"-1e30 1e30 1e39 0.5\");");
   draw.clear();
   canvas->renderFrame(false, false);
   EXPECT_EQ(points().size(), 4u);
   const std::vector<GLCall> strip = curve();
   ASSERT_EQ(strip.size(), 100u);
   // Every vertex must stay within y 12 to 62, the curve area's top and bottom, however large the
   // stored values are.
   for (const GLCall& vertex : strip)
   {
      EXPECT_GE(vertex.arg(1), 12);
      EXPECT_LE(vertex.arg(1), 12 + 50);
   }
}
