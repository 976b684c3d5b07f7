/*
 * Drives a graph control through script calls and rendered frames, and checks its samples, scales,
 * drawn vertices and timed sampling. The fixture puts one graph on the canvas; eval reads script
 * results back as text, and renderPlots draws one frame and rebuilds each plot's drawing from the
 * recorded GL calls. Tests index that result by plot id, which works because a plot sets its
 * colour even when it has no data. Pixel expectations follow from the graph's place: its bottom is
 * at y = 20 + 105 = 125, and a full-scale value of 5 reaches y = 25.
 */
#include "gui/editor/guiGraphCtrl.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/glConstants.h"

using namespace morvel::test;

namespace
{
/// A graph named Graph at (10, 20), 100 x 105, so a plot whose largest value is 5
/// draws 20 pixels per unit.
class Graph : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      // The root becomes the canvas content before the graph is added, because makeGraph requires
      // the new graph to be awake.
      canvas->setContentControl(root);
      makeGraph();
   }

   // Kept apart from SetUp so that a test can delete the graph and start again with an empty one.
   // A failed assertion here returns only from this helper, not from the calling test.
   void makeGraph()
   {
      graph = makeControl<GuiGraphCtrl>(root, "Graph", "position = \"10 20\"; extent = \"100 105\";");
      ASSERT_TRUE(graph && graph->isAwake());
   }

   // Assigns the expression to $result and reads the variable back, so results are compared as
   // text, such as "5 0" for two samples joined by SPC.
   static std::string eval(const std::string& expression)
   {
      script("$result = " + expression + ";");
      return Con::getVariable("$result");
   }

   struct PlotDrawing
   {
      // Minus one means no glBegin followed the colour. Zero would not do, since GL_POINTS is 0.
      double primitive = -1;
      std::vector<std::pair<S32, S32>> vertices;
   };

   /// What the last frame drew for each plot: each plot sets its colour, then draws one
   /// primitive.
   std::vector<PlotDrawing> plots() const
   {
      std::vector<PlotDrawing> found;
      // True from a plot's colour to its glEnd, so primitives without a colour of their own are
      // ignored and found.back() is reached only when an entry exists.
      bool open = false;
      for (const GLCall& call : draw.gl.calls)
      {
         if (call.name == "glColor3f")
         {
            found.emplace_back();
            open = true;
         }
         else if (open && call.name == "glBegin")
            found.back().primitive = call.arg(0);
         else if (open && call.name == "glVertex2i")
            found.back().vertices.emplace_back(S32(call.arg(0)), S32(call.arg(1)));
         else if (call.name == "glEnd")
            open = false;
      }
      return found;
   }

   std::vector<PlotDrawing> renderPlots()
   {
      // Without the clear, calls of earlier frames would come first and index 0 to 5 would show an
      // old frame.
      draw.clear();
      canvas->renderFrame(false, false);
      return plots();
   }

   GuiControl* root = nullptr;
   GuiGraphCtrl* graph = nullptr;
};
} // namespace

TEST_F(Graph, ScriptInterface)
{
   const struct
   {
      const char* setup;
      const char* expression;
      const char* expected;
      const char* error; // printed by the setup or the expression, "" for none
   } cases[] = {
      {"Graph.addDatum(0, 5);", "Graph.getDatum(0, 0) SPC Graph.getDatum(0, 1)", "5 0", ""},
      {"Graph.addDatum(0, 5); Graph.addDatum(0, 2);", "Graph.getDatum(0, 0) SPC Graph.getDatum(0, 1)", "2 5", ""},
      {"", "Graph.getDatum(0, 199)", "0", ""},
      {"", "Graph.getDatum(0, 200)", "-1", "Invalid sample."},
      {"", "Graph.getDatum(0, -1)", "-1", "Invalid sample."},
      {"", "Graph.getDatum(6, 0)", "-1", "Invalid plotID."},
      {"Graph.addDatum(-1, 5);", "Graph.getDatum(0, 0)", "0", "Invalid plotID."},
      {"Graph.setGraphType(7, Bar);", "1", "1", "Invalid plotID."},
      {"Graph.addAutoPlot(6, \"$Count\", 10);", "1", "1", "Invalid plotID."},
   };
   for (const auto& c : cases)
   {
      // Each case gets a new graph, so samples and maxima of one case cannot reach the next.
      script("Graph.delete();");
      makeGraph();
      // Cleared after the graph is made and before the setup runs, since the expected error may
      // come from either the setup or the expression.
      capture.clear();
      script(c.setup);
      EXPECT_EQ(eval(c.expression), c.expected) << c.setup << c.expression;
      EXPECT_EQ(capture.contains("Invalid"), *c.error != 0) << c.setup << c.expression;
      if (*c.error)
      {
         EXPECT_TRUE(capture.contains(c.error)) << c.setup << c.expression;
      }
   }
}

TEST_F(Graph, MatchScaleTakesTheLargestMaximumOfTheListedPlots)
{
   // Plots 0 and 1 have maxima 5 and 2, so both end at 5; plot 2 is not listed and keeps its 9.
   script("Graph.addDatum(0, 5); Graph.addDatum(1, 2); Graph.addDatum(2, 9); Graph.matchScale(0, 1);");
   EXPECT_EQ(graph->getMaximum(0), 5.0f);
   EXPECT_EQ(graph->getMaximum(1), 5.0f);
   EXPECT_EQ(graph->getMaximum(2), 9.0f);
   // A bad id anywhere in the list changes nothing.
   script("Graph.matchScale(1, 2, 9);");
   EXPECT_TRUE(capture.contains("Invalid plotID."));
   EXPECT_EQ(graph->getMaximum(1), 5.0f);
   // A maximum never falls: a new plot's scale is 1.
   script("Graph.addDatum(3, 0.5); Graph.matchScale(3, 4);");
   EXPECT_EQ(graph->getMaximum(4), 1.0f);
}

TEST_F(Graph, GraphTypesAndTheirShapes)
{
   // Plot 2 holds 5 (newest, at the left edge) and then 2.5.
   script("Graph.addDatum(2, 2.5); Graph.addDatum(2, 5);");
   // With a maximum of 5, the samples 5, 2.5 and the unset 0 lie at y = 125 - 100 = 25, 125 - 50 =
   // 75 and 125. The order of the cases matters: the unknown type name comes last and must leave
   // the Filled shape in place.
   const struct
   {
      const char* name;
      double primitive;
      std::vector<std::pair<S32, S32>> first; // the first vertices
   } cases[] = {
      {"point", GL_POINTS, {{10, 25}, {11, 75}, {12, 125}}},
      {"POLYLINE", GL_LINE_STRIP, {{10, 25}, {11, 75}}},
      // Each bar spans from the previous sample's x to its own.
      {"bar", GL_QUADS, {{10, 25}, {10, 25}, {10, 125}, {10, 125}, {10, 75}, {11, 75}, {11, 125}, {10, 125}}},
      {"Filled", GL_QUADS, {{10, 25}, {10, 75}, {10, 125}, {10, 125}, {10, 75}, {11, 125}, {11, 125}, {10, 125}}},
      {"nonsense", GL_QUADS, {{10, 25}, {10, 75}}}, // unchanged
   };
   for (const auto& c : cases)
   {
      script(std::string("Graph.setGraphType(2, \"") + c.name + "\");");
      const std::vector<PlotDrawing> drawn = renderPlots();
      ASSERT_EQ(drawn.size(), 6u) << c.name;
      EXPECT_EQ(drawn[2].primitive, c.primitive) << c.name;
      ASSERT_GE(drawn[2].vertices.size(), c.first.size()) << c.name;
      const std::vector<std::pair<S32, S32>> first(drawn[2].vertices.begin(),
                                                   drawn[2].vertices.begin() + c.first.size());
      EXPECT_EQ(first, c.first) << c.name;
   }
}

TEST_F(Graph, WidthsAroundTheSampleCount)
{
   // Sample 199 (the oldest) is 5 (20 pixels a unit) and every other 1.
   script("Graph.addDatum(0, 5); for (%i = 0; %i < 199; %i++) Graph.addDatum(0, 1);");
   // The 5 was added first, so 199 later samples push it to index 199, the last one kept. Up to
   // 200 pixels wide, a sample takes one pixel and the width limits how many are drawn; beyond
   // that all 200 are spread out.
   const struct
   {
      S32 width;
      S32 samples;     // vertices of a point plot
      S32 lastSampleX; // where sample count - 1 sits
      S32 closingTop;  // top of the filled area's last quad: the sample at the width, or the oldest
   } cases[] = {
      {150, 150, 149, 125 - 20},
      {199, 199, 198, 125 - 100},
      {200, 200, 199, 125 - 100},
      {640, 200, 636, 125 - 100}, // 640 / 200 * 199 = 636.8
   };
   for (const auto& c : cases)
   {
      // Only the width changes; the height stays 105, so the 20 pixels per unit still hold.
      graph->resize(graph->getPosition(), Point2I(c.width, 105));
      for (const char* type : {"Point", "Polyline", "Bar", "Filled"})
      {
         script(std::string("Graph.setGraphType(0, ") + type + ");");
         const PlotDrawing plot = renderPlots()[0];
         const S32 perSample = plot.primitive == GL_QUADS ? 4 : 1;
         ASSERT_EQ(S32(plot.vertices.size()), c.samples * perSample) << c.width << type;
         // The right limit is inclusive, because the filled area closes exactly at x = 10 + width.
         for (const auto& [x, y] : plot.vertices)
            EXPECT_TRUE(x >= 10 && x <= 10 + c.width) << c.width << type << " x " << x;
         if (std::string(type) == "Filled")
         {
            // A quad's vertices run top left, top right, bottom right, bottom left, so the third
            // from the end is the last quad's top right corner.
            const auto& top = plot.vertices[plot.vertices.size() - 3];
            EXPECT_EQ(top.first, 10 + c.width) << c.width;
            EXPECT_EQ(top.second, c.closingTop) << c.width;
         }
         else if (std::string(type) == "Point")
         {
            EXPECT_EQ(plot.vertices.back().first, 10 + c.lastSampleX) << c.width;
         }
      }
   }
}

TEST_F(Graph, HugeAndNegativeSamplesStayOnTheIntegerRange)
{
   // 1e39 is beyond the float range: the scale becomes 0 and every sample sits on the bottom.
   script("Graph.addDatum(0, -1e30); Graph.addDatum(1, -1e30); Graph.addDatum(1, 1e39);");
   // Plot 0 keeps scale 1, so -1e30 lands far outside the integer range and must stay below the
   // bottom instead of wrapping to a negative y. In plot 1, vertex 0 is the 1e39 sample and vertex
   // 1 the older -1e30.
   const std::vector<PlotDrawing> drawn = renderPlots();
   ASSERT_EQ(drawn.size(), 6u);
   EXPECT_GT(drawn[0].vertices[0].second, 125) << "far below the bottom";
   EXPECT_EQ(drawn[1].vertices[0].second, 125);
   EXPECT_EQ(drawn[1].vertices[1].second, 125);
}

TEST_F(Graph, AutoPlotSamplesEachIntervalOfSimulationTime)
{
   // The starting 7 is thrown away by the reset, so it never shows up as a sample.
   script("$Count = 7; Graph.addAutoPlot(3, \"$Count\", 1000);");
   EXPECT_EQ(Con::getIntVariable("$Count"), 0) << "set to 0 at once";
   script("$Count = 4;");
   advanceSimTime(1000);
   canvas->renderFrame(false, false);
   EXPECT_EQ(eval("Graph.getDatum(3, 0)"), "0") << "one whole interval has not passed yet";
   advanceSimTime(1);
   canvas->renderFrame(false, false);
   EXPECT_EQ(eval("Graph.getDatum(3, 0)"), "4");
   EXPECT_EQ(Con::getIntVariable("$Count"), 0);
   script("$Count = 2;");
   // The frame at 600 takes no sample; the one at 600 + 401 = 1001 does, so the time counts from
   // the last sample and not from the last frame.
   advanceSimTime(600);
   canvas->renderFrame(false, false);
   advanceSimTime(401);
   canvas->renderFrame(false, false);
   EXPECT_EQ(eval("Graph.getDatum(3, 0) SPC Graph.getDatum(3, 1)"), "2 4");
   // Removing the automatic plot stops the sampling but keeps the samples: five more intervals
   // pass and the newest value is still 2, not 9.
   script("Graph.removeAutoPlot(3); $Count = 9;");
   advanceSimTime(5000);
   canvas->renderFrame(false, false);
   EXPECT_EQ(eval("Graph.getDatum(3, 0)"), "2");
}
