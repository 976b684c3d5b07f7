// The render pass of a scene graph: layers from back to front, draw-order keys within
// a layer, underlays before layer 18, clip rectangles, the hooks, the blend reset and
// the render statistics.
#include "harness/recordingGL.h"
#include "m2dSceneTestSupport.h"
#include "m2dSceneWindowTest.h"
#include "platformSDL/glConstants.h"
#include "vgx/vgxDrawPlan.h"

#include <algorithm>
#include <cstdio>

namespace
{
std::vector<std::string> gDrawLog;

std::string rectText(const RectF& r)
{
   char text[64];
   std::snprintf(text, sizeof(text), "%g,%g %gx%g", r.point.x, r.point.y, r.extent.x, r.extent.y);
   return text;
}
} // namespace

/// Logs "draw NAME clip" and "underlay NAME"; reports an underlay when asked.
class m2dDrawProbeObject : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   bool underlay = false;
   void makeAlwaysScope() { setAlwaysScope(true); }
   void renderObject(const RectF&, const RectF& clip) override
   {
      gDrawLog.push_back(std::string("draw ") + getName() + " " + rectText(clip));
   }
   bool hasUnderlay() override { return underlay; }
   void renderUnderlay() override { gDrawLog.push_back(std::string("underlay ") + getName()); }
   /// With a key: logs "run NAME clip ..." and "underlays NAME ..." for its runs.
   const void* runKey = nullptr;
   const void* getRenderRunKey() override { return runKey; }
   /// Whether it says where it draws: within its world corners.
   bool footprinted = false;
   bool getRenderFootprint(VgxDrawBox& box) override
   {
      for (U32 i = 0; footprinted && i < 4; ++i)
         box.include(getWorldCorners()[i].x, getWorldCorners()[i].y);
      return footprinted;
   }
   void renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF&) override
   {
      std::string line = "run";
      for (U32 i = 0; i < count; ++i)
         line += std::string(" ") + objects[i]->getName() + " " + rectText(clips[i]);
      gDrawLog.push_back(line);
   }
   void renderUnderlayRun(m2dSceneObject* const* objects, U32 count) override
   {
      std::string line = "underlays";
      for (U32 i = 0; i < count; ++i)
         line += std::string(" ") + objects[i]->getName();
      gDrawLog.push_back(line);
   }
   DECLARE_CONOBJECT(m2dDrawProbeObject);
};
IMPLEMENT_CONOBJECT(m2dDrawProbeObject);

/// Logs its two render hooks ("pre", "layer N" for layers that drew something or 0).
class m2dDrawProbeGraph : public m2dSceneGraph
{
   typedef m2dSceneGraph Parent;

public:
   U32 layersRendered = 0;
   void onPreRenderScene(const RectF& view, U32, U32, m2dSceneStats&) override
   {
      gDrawLog.push_back("pre " + rectText(view));
   }
   /// The layers after which it draws ("layer N").
   std::vector<U32> drawingLayers = {0};
   void onLayerRendered(const RectF&, U32 layer, m2dSceneStats&) override
   {
      ++layersRendered;
      if (drawsAfterLayer(layer))
         gDrawLog.push_back("layer " + std::to_string(layer));
   }
   bool drawsAfterLayer(U32 layer) const override
   {
      return std::find(drawingLayers.begin(), drawingLayers.end(), layer) != drawingLayers.end();
   }
   DECLARE_CONOBJECT(m2dDrawProbeGraph);
};
IMPLEMENT_CONOBJECT(m2dDrawProbeGraph);

namespace
{
class M2dRenderPassTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      graph = make<m2dDrawProbeGraph>("Board");
      gDrawLog.clear();
   }
   m2dDrawProbeObject* probe(const char* name, const m2dVector& position, U32 layer)
   {
      m2dDrawProbeObject* object = make<m2dDrawProbeObject>(name);
      object->setSize(m2dVector(10, 10));
      object->setPosition(position);
      object->setLayer(layer);
      graph->addToScene(object);
      m2dSceneStats stats;
      object->updateObject(0.0f, 0.0f, stats);
      return object;
   }
   std::vector<std::string> render(const RectF& view)
   {
      gDrawLog.clear();
      gl.clear();
      graph->renderScene(view, ~0u, ~0u, graph->getStats());
      return gDrawLog;
   }

   morvel::test::RecordingGL gl;
   m2dDrawProbeGraph* graph = nullptr;
};
} // namespace

TEST_F(M2dRenderPassTest, LayersGoBackToFrontWithUnderlaysBeforeLayer18)
{
   probe("Front", m2dVector(0, 0), 0);
   probe("Back", m2dVector(0, 0), 31);
   probe("Layer18", m2dVector(0, 0), 18);
   probe("Layer19", m2dVector(0, 0), 19);
   probe("Shadowed", m2dVector(0, 0), 5)->underlay = true;
   EXPECT_EQ(render(RectF(-50, -50, 100, 100)), (std::vector<std::string>{
                                                   "pre -50,-50 100x100",
                                                   "draw Back -5,-5 10x10",
                                                   "draw Layer19 -5,-5 10x10",
                                                   "underlay Shadowed",
                                                   "draw Layer18 -5,-5 10x10",
                                                   "draw Shadowed -5,-5 10x10",
                                                   "draw Front -5,-5 10x10",
                                                   "layer 0",
                                                }));
   EXPECT_EQ(graph->layersRendered, 32u);
   // After the last layer: blending off, opaque white.
   ASSERT_GE(gl.calls.size(), 2u);
   EXPECT_EQ(gl.calls[gl.calls.size() - 2].name, "glDisable");
   EXPECT_EQ(gl.calls[gl.calls.size() - 2].arg(0), GL_BLEND);
   EXPECT_EQ(gl.calls.back().name, "glColor4f");
   EXPECT_EQ(gl.calls.back().args, (std::vector<double>{1, 1, 1, 1}));
}

TEST_F(M2dRenderPassTest, DrawOrderKeysOrderALayerWhenSortingIsOn)
{
   probe("First", m2dVector(0, 0), 3)->setDrawOrderKey(9);
   probe("Second", m2dVector(0, 0), 3)->setDrawOrderKey(5);
   EXPECT_EQ(render(RectF(-50, -50, 100, 100)),
             (std::vector<std::string>{"pre -50,-50 100x100", "draw Second -5,-5 10x10", "draw First -5,-5 10x10",
                                       "layer 0"}));
   EXPECT_EQ(graph->getStats().renderSorted, 2u);

   graph->initialise(20.0f, 256, false, true);
   gDrawLog.clear();
   probe("Keyed9", m2dVector(0, 0), 3)->setDrawOrderKey(9);
   probe("Keyed5", m2dVector(0, 0), 3)->setDrawOrderKey(5);
   const std::vector<std::string> unsorted = render(RectF(-50, -50, 100, 100));
   EXPECT_EQ(unsorted[1], "draw Keyed9 -5,-5 10x10") << "the container's order";
   EXPECT_EQ(graph->getStats().renderSorted, 0u);
}

TEST_F(M2dRenderPassTest, ObjectsOfOneRunKeyInARowAreDrawnTogether)
{
   // Another object, or one of another key, between them ends a run; so does the end
   // of a layer after which the graph draws, and the underlay pass before layer 18. The
   // underlay pass (in the container's order) runs them alike.
   static const char ballKey = 0;
   static const char otherKey = 0;
   const struct
   {
      const char* name;
      const void* key;
      U32 layer;
   } objects[] = {{"Behind", &ballKey, 19}, {"A", &ballKey, 3}, {"B", &ballKey, 3}, {"Plain", nullptr, 3},
                  {"C", &ballKey, 3},      {"Other", &otherKey, 3}, {"D", &ballKey, 3}, {"E", &ballKey, 2}};
   S32 order = 0;
   for (const auto& object : objects)
   {
      m2dDrawProbeObject* made = probe(object.name, m2dVector(0, 0), object.layer);
      made->runKey = object.key;
      made->setDrawOrderKey(order++);
      made->underlay = object.layer == 2 || object.key == nullptr;
   }
   EXPECT_EQ(render(RectF(-50, -50, 100, 100)),
             (std::vector<std::string>{"pre -50,-50 100x100", "run Behind -5,-5 10x10", "underlay Plain",
                                       "underlays E", "run A -5,-5 10x10 B -5,-5 10x10", "draw Plain -5,-5 10x10",
                                       "run C -5,-5 10x10", "run Other -5,-5 10x10",
                                       "run D -5,-5 10x10 E -5,-5 10x10", "layer 0"}));
   graph->drawingLayers = {3, 0};
   EXPECT_EQ(render(RectF(-50, -50, 100, 100)),
             (std::vector<std::string>{"pre -50,-50 100x100", "run Behind -5,-5 10x10", "underlay Plain",
                                       "underlays E", "run A -5,-5 10x10 B -5,-5 10x10", "draw Plain -5,-5 10x10",
                                       "run C -5,-5 10x10", "run Other -5,-5 10x10", "run D -5,-5 10x10",
                                       "layer 3", "run E -5,-5 10x10", "layer 0"}));
}

TEST_F(M2dRenderPassTest, ClipRectanglesAndAlwaysScopeObjects)
{
   probe("Edge", m2dVector(0, 0), 0);
   m2dDrawProbeObject* far = probe("Everywhere", m2dVector(500, 500), 1);
   far->makeAlwaysScope();
   graph->removeFromScene(far);
   graph->addToScene(far);
   EXPECT_EQ(render(RectF(2, -10, 100, 100)), (std::vector<std::string>{
                                                 "pre 2,-10 100x100",
                                                 "draw Everywhere 2,-10 100x100",
                                                 "draw Edge 2,-5 3x10",
                                                 "layer 0",
                                              }));
}

TEST_F(M2dRenderPassTest, AnEmptyViewOnlyCallsThePreRenderHook)
{
   probe("Elsewhere", m2dVector(500, 500), 0)->underlay = true;
   EXPECT_EQ(render(RectF(0, 0, 10, 10)), std::vector<std::string>{"pre 0,0 10x10"});
   EXPECT_EQ(graph->layersRendered, 0u);
   EXPECT_TRUE(gl.calls.empty()) << "no blend reset";
   EXPECT_EQ(graph->getStats().renderConsidered, 0u);
   EXPECT_EQ(graph->getStats().renderHitPercent, 100.0f);
}

TEST_F(M2dRenderPassTest, StatisticsCountWhatWasConsideredAndDrawn)
{
   probe("Drawn", m2dVector(0, 0), 0);
   probe("Queued", m2dVector(0, 0), 0)->safeDelete();
   m2dDrawProbeObject* fresh = make<m2dDrawProbeObject>("Fresh");
   graph->addToScene(fresh); // never updated: not drawn yet
   probe("Hidden", m2dVector(0, 0), 0)->setVisible(false);
   graph->getStats().renderDrawn = 77;
   render(RectF(-50, -50, 100, 100));
   const m2dSceneStats& stats = graph->getStats();
   // Queued and hidden objects are not found; the fresh one is found and skipped.
   EXPECT_EQ(stats.renderConsidered, 2u);
   EXPECT_EQ(stats.renderDrawn, 1u);
   EXPECT_EQ(stats.renderHitPercent, 50.0f);
   EXPECT_EQ(stats.renderSorted, 2u);
}

namespace
{
/// The render pass through a scene window, whose camera (100 x 75 units in 800 x 600
/// pixels) gives the pass a pixel's size in the world: an eighth of a unit.
class M2dRenderRegroupingTest : public M2dSceneWindowTest
{
protected:
   /// A probe of the key in layer 3, in the order made, that says where it draws
   /// unless told otherwise.
   m2dDrawProbeObject* probe(const char* name, const void* key, const m2dVector& position, bool footprinted = true)
   {
      script(std::string("$M2dNew = new m2dDrawProbeObject(") + name + ") { scenegraph = Board; };");
      m2dDrawProbeObject* object = nullptr;
      Sim::findObject(Con::getVariable("$M2dNew"), object);
      object->setSize(m2dVector(10.0f, 10.0f));
      object->setPosition(position);
      object->setLayer(3);
      object->setDrawOrderKey(mOrder++);
      object->runKey = key;
      object->footprinted = footprinted;
      object->updateSpatialConfig(false);
      m2dSceneStats stats;
      object->updateObject(0.0f, 0.0f, stats);
      return object;
   }
   /// The runs and lone draws of a pass, by the names of their objects.
   std::vector<std::string> render()
   {
      graph->setCurrentRenderWindow(window);
      window->calculateCurrentView();
      gDrawLog.clear();
      graph->renderScene(RectF(-50, -50, 100, 100), ~0u, ~0u, graph->getStats());
      graph->setCurrentRenderWindow(nullptr);
      std::vector<std::string> named;
      for (const std::string& line : gDrawLog)
      {
         std::string names;
         for (size_t at = 0; at < line.size();)
         {
            const size_t end = std::min(line.find(' ', at), line.size());
            if (std::isalpha(static_cast<unsigned char>(line[at])))
               names += (names.empty() ? "" : " ") + line.substr(at, end - at);
            at = end + 1;
         }
         named.push_back(names);
      }
      return named;
   }

   S32 mOrder = 0;
};
} // namespace

TEST_F(M2dRenderRegroupingTest, ObjectsOfAKeyJoinAnEarlierRunUnlessTheyMeetWhatIsDrawnBetween)
{
   // A and B overlap; C comes after B, apart from it by `gap` units (boxes within a
   // pixel, an eighth of a unit, meet).
   static const char spriteKey = 0;
   static const char textKey = 0;
   const struct
   {
      F32 gap;
      bool cFootprinted;
      std::vector<std::string> drawn;
   } cases[] = {
      {20.0f, true, {"run A C", "run B"}},
      {0.2f, true, {"run A C", "run B"}},
      {0.1f, true, {"run A", "run B", "run C"}},
      {-3.0f, true, {"run A", "run B", "run C"}},
      {20.0f, false, {"run A", "run B", "run C"}},
   };
   probe("A", &spriteKey, m2dVector(0, 0));
   probe("B", &textKey, m2dVector(2, 2));
   m2dDrawProbeObject* c = probe("C", &spriteKey, m2dVector(0, 0));
   for (const auto& test : cases)
   {
      SCOPED_TRACE(test.gap);
      c->footprinted = test.cFootprinted;
      c->setPosition(m2dVector(12.0f + test.gap, 2));
      c->updateSpatialConfig(false);
      m2dSceneStats stats;
      c->updateObject(0.0f, 0.0f, stats);
      EXPECT_EQ(render(), test.drawn);
   }
}

TEST_F(M2dRenderRegroupingTest, AnObjectThatMayDrawAnywhereOrAloneKeepsItsPlace)
{
   // D says nothing of where it draws: E and H, far from everything, still come after
   // it, and H, of D's key, is not drawn with it past E, F and G; a keyless object F
   // draws alone and in order with what it meets.
   static const char spriteKey = 0;
   static const char textKey = 0;
   probe("A", &spriteKey, m2dVector(0, 0));
   probe("D", &textKey, m2dVector(-30, -30), false);
   probe("E", &spriteKey, m2dVector(30, 30));
   probe("F", nullptr, m2dVector(30, 30));
   probe("G", &spriteKey, m2dVector(30, 30));
   probe("H", &textKey, m2dVector(-30, 30));
   EXPECT_EQ(render(), (std::vector<std::string>{"run A", "run D", "run E", "draw F", "run G", "run H"}));
}
