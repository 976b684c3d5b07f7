// The scene container in a 10,000-object scene (boxes of 4 to 30 units, turned at
// random, over 2,000 × 2,000 units): 100 × 100 rectangle queries, point queries,
// 1,000-unit line queries with their shape tests, and one step of 1,000 moving objects
// re-binned. Each beside Box2D 2.4's broad phase (its dynamic tree: box query, ray
// cast with the polygon's own ray test, proxy moves) on the same boxes in the same run,
// at a tenth of the scale so that Box2D's margins (made for metres) fit. The ratios
// printed at the end are our time over Box2D's (processor time; 1 = as fast). Both
// sides report the same objects: Box2D's box query tests each proxy's tight box as ours
// tests the object's bounds (its fat boxes would report more); its ray test alone skips
// boxes that hold the line's start, which ours reports (the "found" columns differ by
// those). Each side runs several times, in random order with the other's runs; the
// medians and quartiles are reported.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "benchRandom.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#ifdef MORVEL_HAVE_BOX2D
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>
#endif

namespace
{
constexpr U32 ObjectCount = 10000;
constexpr U32 MoverCount = 1000;
constexpr U32 QueryCount = 256;
constexpr F32 WorldSize = 2000.0f;
constexpr F32 Step = 0.016f;
constexpr F32 Box2dScale = 0.1f;

struct Box
{
   m2dVector position;
   m2dVector size;
   F32 rotation;
   m2dVector velocity;
};

struct Line
{
   m2dVector start, end;
};

/// The same scene for both sides.
struct Scene
{
   std::vector<Box> boxes;
   std::vector<RectF> rects;
   std::vector<m2dVector> points;
   std::vector<Line> lines;

   Scene()
   {
      BenchRandom random(2024);
      for (U32 i = 0; i < ObjectCount; ++i)
      {
         const m2dVector velocity =
            i < MoverCount ? m2dPolarVector(random.range(0.0f, 360.0f), random.range(20.0f, 200.0f)) : m2dVector();
         boxes.push_back(Box{m2dVector(random.range(0.0f, WorldSize), random.range(0.0f, WorldSize)),
                             m2dVector(random.range(4.0f, 30.0f), random.range(4.0f, 30.0f)),
                             random.range(0.0f, 360.0f), velocity});
      }
      for (U32 i = 0; i < QueryCount; ++i)
      {
         rects.push_back(RectF(random.range(0.0f, WorldSize - 100.0f), random.range(0.0f, WorldSize - 100.0f), 100.0f,
                               100.0f));
         points.push_back(m2dVector(random.range(0.0f, WorldSize), random.range(0.0f, WorldSize)));
         const m2dVector start(random.range(0.0f, WorldSize), random.range(0.0f, WorldSize));
         lines.push_back(Line{start, start + m2dPolarVector(random.range(0.0f, 360.0f), 1000.0f)});
      }
   }

   /// Moves one step, turning back at the world's edges.
   static void advance(Box& box)
   {
      box.position += box.velocity * Step;
      if (box.position.x < 0.0f || box.position.x > WorldSize)
         box.velocity.x = -box.velocity.x;
      if (box.position.y < 0.0f || box.position.y > WorldSize)
         box.velocity.y = -box.velocity.y;
   }
};

Scene& scene()
{
   static Scene made;
   return made;
}

//------------------------------------------------------------------------------
// Ours

struct OurScene
{
   m2dSceneGraph* graph = nullptr;
   std::vector<m2dSceneObject*> objects;
   std::vector<Box> movers;

   OurScene()
   {
      morvel::test::startConsole();
      Sim::init();
      graph = new m2dSceneGraph;
      graph->registerObject();
      for (const Box& box : scene().boxes)
      {
         m2dSceneObject* object = new m2dSceneObject;
         object->registerObject();
         object->setSize(box.size);
         object->getPhysics().setRotation(box.rotation);
         object->setPosition(box.position);
         graph->addToScene(object);
         objects.push_back(object);
      }
      movers.assign(scene().boxes.begin(), scene().boxes.begin() + MoverCount);
   }
};

OurScene& ours()
{
   static OurScene made;
   return made;
}

void countFound(m2dSceneObject*, void* count)
{
   ++*static_cast<U32*>(count);
}

void oursRect(benchmark::State& state)
{
   m2dSceneContainer& container = ours().graph->getContainer();
   U32 next = 0, found = 0;
   for (auto _ : state)
   {
      container.findObjectsInRect(scene().rects[next++ % QueryCount], ~0u, ~0u, true, false, countFound, &found);
   }
   state.counters["found"] = F64(found) / F64(state.iterations());
}

void oursPoint(benchmark::State& state)
{
   m2dSceneContainer& container = ours().graph->getContainer();
   U32 next = 0, found = 0;
   for (auto _ : state)
      container.pickPoint(scene().points[next++ % QueryCount], ~0u, ~0u, true, countFound, &found);
   state.counters["found"] = F64(found) / F64(state.iterations());
}

void oursLine(benchmark::State& state)
{
   m2dSceneContainer& container = ours().graph->getContainer();
   U32 next = 0, found = 0;
   for (auto _ : state)
   {
      const Line& line = scene().lines[next++ % QueryCount];
      container.findObjectsOnLine(line.start, line.end, ~0u, ~0u, true, countFound, &found);
   }
   state.counters["found"] = F64(found) / F64(state.iterations());
}

void oursMoves(benchmark::State& state)
{
   OurScene& our = ours();
   for (auto _ : state)
   {
      for (U32 i = 0; i < MoverCount; ++i)
      {
         Scene::advance(our.movers[i]);
         our.objects[i]->getPhysics().setLinearVelocity(our.movers[i].velocity);
         our.objects[i]->setPosition(our.movers[i].position);
         our.objects[i]->updateSpatialConfig(false);
      }
   }
}

#ifdef MORVEL_HAVE_BOX2D
//------------------------------------------------------------------------------
// Box2D's dynamic tree

b2Vec2 scaled(const m2dVector& v)
{
   return b2Vec2(v.x * Box2dScale, v.y * Box2dScale);
}

struct Box2dScene
{
   b2DynamicTree tree;
   std::vector<b2PolygonShape> shapes;
   std::vector<b2Transform> transforms;
   std::vector<b2AABB> tightBoxes;
   std::vector<S32> proxies;
   std::vector<Box> movers;

   Box2dScene()
   {
      shapes.resize(ObjectCount);
      transforms.resize(ObjectCount);
      tightBoxes.resize(ObjectCount);
      for (U32 i = 0; i < ObjectCount; ++i)
      {
         const Box& box = scene().boxes[i];
         shapes[i].SetAsBox(box.size.x * 0.5f * Box2dScale, box.size.y * 0.5f * Box2dScale);
         transforms[i].Set(scaled(box.position), -box.rotation * 3.1415927f / 180.0f);
         shapes[i].ComputeAABB(&tightBoxes[i], transforms[i], 0);
         proxies.push_back(tree.CreateProxy(tightBoxes[i], reinterpret_cast<void*>(uintptr_t(i))));
      }
      movers.assign(scene().boxes.begin(), scene().boxes.begin() + MoverCount);
   }

   // Query callback: a proxy whose fat box overlaps is counted when its tight box does.
   bool QueryCallback(S32 proxy)
   {
      const U32 index = U32(uintptr_t(tree.GetUserData(proxy)));
      if (b2TestOverlap(tightBoxes[index], query))
         ++found;
      return true;
   }
   // Ray callback: the box's own ray test, then on along the whole ray.
   float RayCastCallback(const b2RayCastInput& input, S32 proxy)
   {
      const U32 index = U32(uintptr_t(tree.GetUserData(proxy)));
      b2RayCastOutput output;
      if (shapes[index].RayCast(&output, input, transforms[index], 0))
         ++found;
      return input.maxFraction;
   }
   b2AABB query;
   U32 found = 0;
};

Box2dScene& box2d()
{
   static Box2dScene made;
   return made;
}

b2AABB box2dRect(const RectF& rect)
{
   b2AABB aabb;
   aabb.lowerBound = scaled(m2dVector(rect.point.x, rect.point.y));
   aabb.upperBound = scaled(m2dVector(rect.point.x + rect.extent.x, rect.point.y + rect.extent.y));
   return aabb;
}

/// Box queries over the rectangles that rectOf gives for each query number.
template <class RectOf>
void box2dQueries(benchmark::State& state, RectOf rectOf)
{
   Box2dScene& world = box2d();
   world.found = 0;
   U32 next = 0;
   for (auto _ : state)
   {
      world.query = box2dRect(rectOf(next++ % QueryCount));
      world.tree.Query(&world, world.query);
   }
   state.counters["found"] = F64(world.found) / F64(state.iterations());
}

void box2dRectQuery(benchmark::State& state)
{
   box2dQueries(state, [](U32 i) { return scene().rects[i]; });
}

void box2dPointQuery(benchmark::State& state)
{
   box2dQueries(state, [](U32 i) { return RectF(scene().points[i].x, scene().points[i].y, 1.0f, 1.0f); });
}

void box2dRayCast(benchmark::State& state)
{
   Box2dScene& world = box2d();
   world.found = 0;
   U32 next = 0;
   for (auto _ : state)
   {
      const Line& line = scene().lines[next++ % QueryCount];
      b2RayCastInput input;
      input.p1 = scaled(line.start);
      input.p2 = scaled(line.end);
      input.maxFraction = 1.0f;
      world.tree.RayCast(&world, input);
   }
   state.counters["found"] = F64(world.found) / F64(state.iterations());
}

void box2dMoves(benchmark::State& state)
{
   Box2dScene& world = box2d();
   for (auto _ : state)
   {
      for (U32 i = 0; i < MoverCount; ++i)
      {
         const m2dVector before = world.movers[i].position;
         Scene::advance(world.movers[i]);
         world.transforms[i].p = scaled(world.movers[i].position);
         world.shapes[i].ComputeAABB(&world.tightBoxes[i], world.transforms[i], 0);
         world.tree.MoveProxy(world.proxies[i], world.tightBoxes[i], scaled(world.movers[i].position - before));
      }
   }
}
#endif
} // namespace

int main(int argc, char** argv)
{
   const struct
   {
      const char* name;
      void (*ours)(benchmark::State&);
#ifdef MORVEL_HAVE_BOX2D
      void (*box2d)(benchmark::State&);
#endif
   } cases[] = {
#ifdef MORVEL_HAVE_BOX2D
      {"rect100", oursRect, box2dRectQuery},
      {"point", oursPoint, box2dPointQuery},
      {"line1000", oursLine, box2dRayCast},
      {"move1000", oursMoves, box2dMoves},
#else
      {"rect100", oursRect}, {"point", oursPoint}, {"line1000", oursLine}, {"move1000", oursMoves},
#endif
   };
   for (const auto& c : cases)
   {
      benchRepeats::repeatedRuns(benchmark::RegisterBenchmark((std::string("Container/") + c.name).c_str(), c.ours));
#ifdef MORVEL_HAVE_BOX2D
      benchRepeats::repeatedRuns(benchmark::RegisterBenchmark((std::string("Box2D/") + c.name).c_str(), c.box2d));
#endif
   }
   std::vector<char*> args = benchRepeats::interleaved(argc, argv);
   int count = int(args.size()) - 1;
   benchmark::Initialize(&count, args.data());
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);
#ifdef MORVEL_HAVE_BOX2D
   std::printf("\nOur time / Box2D's (goal: at most 1), of the medians:\n");
   for (const auto& c : cases)
      reporter.printMedianRatio((std::string("  ") + c.name).c_str(), std::string("Container/") + c.name,
                                std::string("Box2D/") + c.name);
#else
   std::printf("\nBox2D was not found at build time: no ratios (bench/run.sh installs it).\n");
#endif
   benchmark::Shutdown();
   return 0;
}
