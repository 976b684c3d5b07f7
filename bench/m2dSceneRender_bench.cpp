// One frame of a scene with 2,000 visible objects (boxes of 2 to 12 units, turned at
// random, over 400 × 300 units) drawing their debug bounding boxes through the render
// pass, against a plain GL loop that draws the same line loops in the same colours in
// the same run. Needs a display (the test script's virtual one will do). The counter
// ratio_to_plain_gl is the render pass's frames per second over the plain loop's
// (1 = as fast).
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "benchRandom.h"
#include "benchWindow.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "platformSDL/glBinding.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
constexpr U32 ObjectCount = 2000;
using benchWindow::Height;
using benchWindow::Width;
const RectF View(0.0f, 0.0f, 400.0f, 300.0f);

/// The scene's view as the scene window sets it up.
void projectView()
{
   glViewport(0, 0, Width, Height);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   glOrtho(View.point.x, View.point.x + View.extent.x, View.point.y + View.extent.y, View.point.y, 0.0, 32.0);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
}

m2dSceneGraph* makeScene()
{
   Sim::init();
   m2dSceneGraph* graph = new m2dSceneGraph;
   graph->registerObject();
   BenchRandom random(48);
   for (U32 i = 0; i < ObjectCount; ++i)
   {
      m2dSceneObject* object = new m2dSceneObject;
      object->registerObject();
      object->setSize(m2dVector(random.range(2.0f, 12.0f), random.range(2.0f, 12.0f)));
      object->getPhysics().setRotation(random.range(0.0f, 360.0f));
      object->setPosition(m2dVector(random.range(10.0f, View.extent.x - 10.0f), random.range(10.0f, View.extent.y - 10.0f)));
      object->setDebugOn(0x02);
      graph->addToScene(object);
   }
   // The first update makes every object drawable.
   graph->onUpdateScene(0.0f);
   return graph;
}

/// What the debug boxes draw, straight from the objects' figures.
void drawWithPlainGL(const Vector<m2dSceneObject*>& objects)
{
   for (const m2dSceneObject* object : objects)
   {
      glColor4ub(0, 255, 255, 255);
      glBegin(GL_LINE_LOOP);
      for (U32 i = 0; i < 4; ++i)
         glVertex2f(object->getWorldCorners()[i].x, object->getWorldCorners()[i].y);
      glEnd();
      const RectF& clip = object->getWorldClipRect();
      glColor4ub(0, 128, 128, 255);
      glBegin(GL_LINE_LOOP);
      glVertex2f(clip.point.x, clip.point.y);
      glVertex2f(clip.point.x + clip.extent.x, clip.point.y);
      glVertex2f(clip.point.x + clip.extent.x, clip.point.y + clip.extent.y);
      glVertex2f(clip.point.x, clip.point.y + clip.extent.y);
      glEnd();
   }
   glFinish();
}

void drawWithRenderPass(m2dSceneGraph* graph)
{
   graph->renderScene(View, ~0u, ~0u, graph->getStats());
   glFinish();
}

void BM_DebugBoxesFrame(benchmark::State& state)
{
   if (!std::getenv("DISPLAY"))
   {
      state.SkipWithError("no display");
      return;
   }
   morvel::test::startConsole();
   if (!benchWindow::open("Morvel scene drawing benchmark"))
   {
      state.SkipWithError("no window");
      return;
   }
   m2dSceneGraph* graph = makeScene();
   Vector<m2dSceneObject*> objects;
   graph->getProcessList(objects);
   projectView();
   double plainTime = 0, passTime = 0;
   for (auto _ : state)
   {
      auto t0 = std::chrono::steady_clock::now();
      drawWithPlainGL(objects);
      auto t1 = std::chrono::steady_clock::now();
      drawWithRenderPass(graph);
      auto t2 = std::chrono::steady_clock::now();
      plainTime += benchWindow::seconds(t0, t1);
      passTime += benchWindow::seconds(t1, t2);
      state.SetIterationTime(benchWindow::seconds(t1, t2));
   }
   state.counters["drawn"] = graph->getStats().renderDrawn;
   benchWindow::reportAgainstPlainGL(state, passTime, plainTime);
   Sim::shutdown();
   benchWindow::close();
}
} // namespace

BENCHMARK(BM_DebugBoxesFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
