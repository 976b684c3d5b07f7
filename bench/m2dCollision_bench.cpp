// The narrow phase per pair: circles, an ellipse against a box, two boxes and two
// 64-gons, each a mix of pairs that meet within the step and pairs that do not; the time
// of one benchmark iteration is the time of one pair test. Then the swept box-box test
// against Box2D 2.4's time of impact on the same translating pairs in the same run: the
// ratio printed at the end is our time over Box2D's (processor time; 1 = as fast).
// Box2D answers only the time; ours also gives the normal and the contact points.
#include "M2d/physics/m2dPhysics.h"
#include "benchRandom.h"
#include "harness/consoleStartup.h"
#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#ifdef MORVEL_HAVE_BOX2D
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_time_of_impact.h>
#endif

namespace
{
constexpr F32 Elapsed = 0.016f;
constexpr U32 PairCount = 512;

struct Pair
{
   m2dPhysics source;
   m2dPhysics target;
};

enum class Shape
{
   Circle,
   Box,
   Gon64,
};

void shape(m2dPhysics& body, Shape kind, BenchRandom& random)
{
   body.initialise(0, "");
   const F32 size = random.range(4.0f, 30.0f);
   switch (kind)
   {
   case Shape::Circle:
      body.setSize(m2dVector(size, size));
      body.setCollisionDetection(m2dCollisionDetection::Ellipse);
      body.setCollisionEllipseSuperscribed(false);
      break;
   case Shape::Box:
      body.setSize(m2dVector(size, random.range(4.0f, 30.0f)));
      body.setRotation(random.range(0.0f, 360.0f));
      break;
   case Shape::Gon64:
      body.setCollisionPolyPrimitive(64);
      body.setSize(m2dVector(size, size));
      body.setRotation(random.range(0.0f, 360.0f));
      break;
   }
}

/// Pairs whose source heads roughly at the target from up to a step and a half away:
/// about half of them meet within the step.
std::vector<Pair> makePairs(Shape sourceShape, Shape targetShape, bool targetMoves)
{
   BenchRandom random;
   std::vector<Pair> pairs(PairCount);
   for (Pair& pair : pairs)
   {
      shape(pair.source, sourceShape, random);
      shape(pair.target, targetShape, random);
      const F32 speed = random.range(100.0f, 2400.0f);
      const F32 side = random.range(0.0f, 6.2831853f);
      const F32 reach = 0.5f * (pair.source.getHalfSize().len() + pair.target.getHalfSize().len());
      const F32 distance = reach + random.range(0.0f, reach + speed * Elapsed);
      pair.source.setPosition(m2dVector(std::cos(side), std::sin(side)) * distance);
      const F32 heading = side + 3.1415927f + random.range(-0.4f, 0.4f);
      pair.source.setLinearVelocity(m2dVector(std::cos(heading), std::sin(heading)) * speed);
      if (targetMoves)
         pair.target.setLinearVelocity(m2dVector(random.range(-100.0f, 100.0f), random.range(-100.0f, 100.0f)));
   }
   return pairs;
}

void runPairs(benchmark::State& state, std::vector<Pair>& pairs)
{
   U32 next = 0;
   U32 hits = 0;
   for (auto _ : state)
   {
      Pair& pair = pairs[next];
      next = (next + 1) % PairCount;
      m2dCollisionStatus status;
      status.sourcePhysics = &pair.source;
      status.targetPhysics = &pair.target;
      hits += m2dPhysics::processCollision(Elapsed, status) ? 1 : 0;
      benchmark::DoNotOptimize(status);
   }
   state.counters["hit_share"] = F64(hits) / F64(state.iterations());
}

std::vector<Pair>& pairsOf(Shape source, Shape target, bool targetMoves)
{
   // Made on first use, after the console (the bodies intern their owner names).
   morvel::test::startConsole();
   static std::deque<std::vector<Pair>> made;
   made.push_back(makePairs(source, target, targetMoves));
   return made.back();
}

/// One pair-test benchmark per pairing of shapes.
template <Shape Source, Shape Target, bool TargetMoves>
void pairTest(benchmark::State& state)
{
   static std::vector<Pair>& pairs = pairsOf(Source, Target, TargetMoves);
   runPairs(state, pairs);
}

#ifdef MORVEL_HAVE_BOX2D
/// The same translating box pairs as Box2D sees them.
struct Box2dPair
{
   b2PolygonShape sourceBox, targetBox;
   b2TOIInput input;
};

b2Sweep sweepOf(const m2dPhysics& body)
{
   b2Sweep sweep;
   sweep.localCenter.SetZero();
   sweep.c0.Set(body.getPosition().x, body.getPosition().y);
   const m2dVector end = body.getPosition() + body.getLinearVelocity() * Elapsed;
   sweep.c.Set(end.x, end.y);
   // Our rotation matrix turns (x, y) by −angle in Box2D's sense.
   sweep.a0 = sweep.a = -body.getRotation() * 3.1415927f / 180.0f;
   sweep.alpha0 = 0.0f;
   return sweep;
}

void box2dBoxBox(benchmark::State& state)
{
   static std::vector<Box2dPair> pairs = [] {
      std::vector<Box2dPair> made(PairCount);
      std::vector<Pair>& ours = pairsOf(Shape::Box, Shape::Box, true);
      for (U32 i = 0; i < PairCount; ++i)
      {
         const m2dVector& a = ours[i].source.getHalfSize();
         const m2dVector& b = ours[i].target.getHalfSize();
         made[i].sourceBox.SetAsBox(a.x, a.y);
         made[i].targetBox.SetAsBox(b.x, b.y);
      }
      for (U32 i = 0; i < PairCount; ++i)
      {
         made[i].input.proxyA.Set(&made[i].sourceBox, 0);
         made[i].input.proxyB.Set(&made[i].targetBox, 0);
         made[i].input.sweepA = sweepOf(ours[i].source);
         made[i].input.sweepB = sweepOf(ours[i].target);
         made[i].input.tMax = 1.0f;
      }
      return made;
   }();
   U32 next = 0;
   U32 hits = 0;
   for (auto _ : state)
   {
      b2TOIOutput output;
      b2TimeOfImpact(&output, &pairs[next].input);
      next = (next + 1) % PairCount;
      hits += (output.state == b2TOIOutput::e_touching || output.state == b2TOIOutput::e_overlapped) ? 1 : 0;
      benchmark::DoNotOptimize(output);
   }
   state.counters["hit_share"] = F64(hits) / F64(state.iterations());
}
#endif
} // namespace

BENCHMARK(pairTest<Shape::Circle, Shape::Circle, false>)->Name("Pair/circles");
BENCHMARK(pairTest<Shape::Circle, Shape::Box, false>)->Name("Pair/ellipseBox");
BENCHMARK(pairTest<Shape::Box, Shape::Box, true>)->Name("Pair/boxBox");
BENCHMARK(pairTest<Shape::Gon64, Shape::Gon64, true>)->Name("Pair/64gons");
#ifdef MORVEL_HAVE_BOX2D
BENCHMARK(box2dBoxBox)->Name("Box2D/boxBox");
#endif

int main(int argc, char** argv)
{
   benchmark::Initialize(&argc, argv);
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);
#ifdef MORVEL_HAVE_BOX2D
   reporter.printRatio("\nSwept box-box, our time / Box2D's time of impact:", "Pair/boxBox", "Box2D/boxBox");
#else
   std::printf("\nBox2D was not found at build time: no ratio (bench/run.sh installs it).\n");
#endif
   benchmark::Shutdown();
   return 0;
}
