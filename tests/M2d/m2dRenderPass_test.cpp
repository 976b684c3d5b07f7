// The render pass of a scene graph: layers from back to front, draw-order keys within
// a layer, underlays before layer 18, clip rectangles, the hooks, the blend reset and
// the render statistics.
#include "harness/recordingGL.h"
#include "m2dSceneTestSupport.h"
#include "platformSDL/glConstants.h"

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
