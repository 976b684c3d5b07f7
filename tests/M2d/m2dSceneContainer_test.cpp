// The binned container: ranges that wrap around the grid, set-ups it refuses, where
// objects land (bins, overflow, always in scope) and what each query finds, once.
#include "m2dRandomBodies.h"
#include "m2dSceneTestSupport.h"

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <set>

using m2dTest::collect;

namespace
{
/// An object that every rectangle query reports, wherever it is.
class AlwaysScopeObject : public m2dSceneObject
{
public:
   AlwaysScopeObject() { setAlwaysScope(true); }
};

class M2dSceneContainerTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      graph = makeGraph();
   }
   m2dSceneContainer& container() { return graph->getContainer(); }
   std::vector<m2dSceneObject*> candidatesOf(m2dSceneObject* object, F32 elapsed)
   {
      std::vector<m2dSceneObject*> found;
      RectF swept;
      container().findPotentialCollisions(object, elapsed, collect, &found, swept);
      return found;
   }

   m2dSceneGraph* graph = nullptr;
};

TEST_F(M2dSceneContainerTest, RangesWrapAroundTheGrid)
{
   const F32 inf = std::numeric_limits<F32>::infinity();
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   struct Case
   {
      F32 min, max;
      U32 first, last;
   } cases[] = {
      {-10.0f, -10.0f, 255, 255},   // w = 5110
      {-0.0001f, -0.0001f, 255, 255}, // wraps to the total size, kept in the last column
      {5100.0f, 5130.0f, 255, 256}, // across the seam: 256 stands for column 0
      {0.0f, 5120.0f, 0, 255},      // one wrap wide covers every column, not one
      {10.0f, 1.0e9f, 0, 255},
      {0.0f, 19.99f, 0, 0},
      {nan, nan, 0, 0}, // not finite: bins as 0
      {5.0f, inf, 0, 255},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
      const m2dBinRange range = container().getBinRange(c.min, c.max);
      EXPECT_EQ(range.first, c.first);
      EXPECT_EQ(range.last, c.last);
   }
}

TEST_F(M2dSceneContainerTest, ABinIsTheTruncatedQuotientOfTheValueByTheBinSize)
{
   // Values on each side of every bin's start, where a quotient by multiplication and
   // the division part ways, for sizes whose reciprocals are not exact and one whose
   // wrap length overflows.
   const struct
   {
      F32 binSize;
      S32 binCount;
   } setUps[] = {{20.0f, 256}, {0.3f, 1024}, {7.77f, 97}, {1.0e-3f, 1000}, {3.0e36f, 300}};
   for (const auto& setUp : setUps)
   {
      SCOPED_TRACE(testing::Message() << setUp.binSize << " x " << setUp.binCount);
      graph->initialise(setUp.binSize, setUp.binCount, true, true);
      const F32 total = container().getTotalSize();
      U32 mismatches = 0;
      for (S32 k = 0; k <= setUp.binCount; ++k)
      {
         F32 value = F32(k) * setUp.binSize;
         for (S32 step = 0; step < 4; ++step)
            value = std::nextafter(value, 0.0f);
         for (S32 step = 0; step < 8 && value < total; ++step, value = std::nextafter(value, total))
         {
            const F32 quotient = value / setUp.binSize;
            const U32 expected = quotient < F32(setUp.binCount) ? U32(quotient) : U32(setUp.binCount) - 1;
            if (container().getBinRange(value, value).first != expected)
               ++mismatches;
         }
      }
      EXPECT_EQ(mismatches, 0u);
   }
}

TEST_F(M2dSceneContainerTest, UnusableSetUpsFallBackToTwentyBy256)
{
   struct Case
   {
      F32 binSize;
      S32 binCount;
      bool refused;
   } cases[] = {
      {0.0f, 256, true},
      {std::numeric_limits<F32>::quiet_NaN(), 256, true},
      {F32(1.0e39), 256, true}, // infinite in single precision
      {-5.0f, 256, true},
      {20.0f, -1, true},
      {20.0f, 0, true},
      {20.0f, 70000, true},
      {0.5f, 1024, false},
      {100.0f, 1, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.binSize << " x " << c.binCount);
      clearLines();
      graph->initialise(c.binSize, c.binCount, true, true);
      EXPECT_EQ(container().getBinSize(), c.refused ? 20.0f : c.binSize);
      EXPECT_EQ(container().getBinCount(), c.refused ? 256u : U32(c.binCount));
      EXPECT_EQ(capture.contains("m2dSceneContainer::initialise() - Invalid bin size"), c.refused);
   }
}

TEST_F(M2dSceneContainerTest, ObjectsAreFoundOnceFromEveryBinTheyCover)
{
   m2dSceneObject* small = makeObjectIn(graph, m2dVector(-10.0f, 5.0f), m2dVector(4.0f, 4.0f));
   m2dSceneObject* seam = makeObjectIn(graph, m2dVector(5115.0f, 5.0f), m2dVector(30.0f, 4.0f));
   m2dSceneObject* wrapWide = makeObjectIn(graph, m2dVector(2560.0f, 200.0f), m2dVector(5120.0f, 4.0f));
   m2dSceneObject* huge = makeObjectIn(graph, m2dVector(0.0f, 0.0f), m2dVector(6000.0f, 6000.0f));

   const m2dContainerEntry& seamEntry = seam->getContainerEntry();
   EXPECT_EQ(seamEntry.firstColumn, 255u);
   EXPECT_EQ(seamEntry.lastColumn, 256u);
   EXPECT_EQ(small->getContainerEntry().firstColumn, 255u);

   using List = std::vector<m2dSceneObject*>;
   EXPECT_EQ(inRect(graph, RectF(-15.0f, 0.0f, 10.0f, 10.0f)), (List{small, huge}));
   EXPECT_EQ(inRect(graph, RectF(5104.0f, 4.0f, 1.0f, 1.0f)), List{seam});
   EXPECT_EQ(inRect(graph, RectF(5125.0f, 4.0f, 1.0f, 1.0f)), List{seam});
   for (F32 x : {10.0f, 1300.0f, 2600.0f})
   {
      SCOPED_TRACE(x);
      EXPECT_EQ(inRect(graph, RectF(x, 199.0f, 1.0f, 1.0f)), (List{wrapWide, huge}));
   }
   EXPECT_EQ(inRect(graph, RectF(5110.0f, 199.0f, 1.0f, 1.0f)), List{wrapWide});
   // A rectangle over all four bins of one object reports it once.
   EXPECT_EQ(inRect(graph, RectF(-20.0f, -20.0f, 40.0f, 40.0f)), (List{small, huge}));
   // The one-unit point area reaches boxes that begin up to a unit past the point.
   std::vector<m2dSceneObject*> picked;
   container().pickPoint(m2dVector(-12.5f, 2.5f), ~0u, ~0u, false, collect, &picked);
   EXPECT_EQ(picked, (List{small, huge}));

   // The overflow object is a collision candidate and is met by lines.
   small->setCollisionActive(true, true);
   EXPECT_EQ(candidatesOf(small, 0.016f), List{huge});
   EXPECT_EQ(onLine(graph, m2dVector(-100.0f, 5.0f), m2dVector(100.0f, 5.0f)), (List{huge, small}));
}

TEST_F(M2dSceneContainerTest, AlwaysScopeObjectsAreSeenByRectanglesOnly)
{
   AlwaysScopeObject* effect = makeObjectIn<AlwaysScopeObject>(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* mover = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   mover->setCollisionActive(true, true);
   using List = std::vector<m2dSceneObject*>;
   EXPECT_EQ(inRect(graph, RectF(3000.0f, 3000.0f, 5.0f, 5.0f)), List{effect});
   EXPECT_TRUE(candidatesOf(mover, 0.016f).empty());
   EXPECT_EQ(onLine(graph, m2dVector(-50.0f, 0.0f), m2dVector(50.0f, 0.0f)), List{mover});
   effect->setVisible(false);
   EXPECT_TRUE(inRect(graph, RectF(3000.0f, 3000.0f, 5.0f, 5.0f)).empty());

   graph->removeFromScene(effect);
   EXPECT_FALSE(effect->getContainerEntry().isInContainer());
   effect->setVisible(true);
   EXPECT_TRUE(inRect(graph, RectF(3000.0f, 3000.0f, 5.0f, 5.0f)).empty());
}

TEST_F(M2dSceneContainerTest, ObjectsMoveBetweenBinsOnlyWhenTheirRangeChanges)
{
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(5.0f, 5.0f), m2dVector(4.0f, 4.0f));
   graph->getStats().clear();
   place(object, m2dVector(6.0f, 6.0f));
   EXPECT_EQ(graph->getStats().binRelocations, 0u);
   place(object, m2dVector(45.0f, 6.0f));
   EXPECT_EQ(graph->getStats().binRelocations, 1u);
   using List = std::vector<m2dSceneObject*>;
   EXPECT_TRUE(inRect(graph, RectF(0.0f, 0.0f, 10.0f, 10.0f)).empty());
   EXPECT_EQ(inRect(graph, RectF(40.0f, 0.0f, 10.0f, 10.0f)), List{object});

   // A disabled object keeps its old place and is found by no query.
   object->setEnabled(false);
   place(object, m2dVector(500.0f, 500.0f));
   EXPECT_EQ(object->getContainerEntry().firstColumn, 2u);
   EXPECT_TRUE(inRect(graph, RectF(40.0f, 0.0f, 10.0f, 10.0f)).empty());
}

TEST_F(M2dSceneContainerTest, AMoveAfterASearchTakesTheBinsOfItsNewBounds)
{
   // A move keeps an object's bins only when its new bounds map to them: within one
   // bin, across a bin's edge, across the origin (where the range wraps), below zero,
   // in tiny bins and out of the sweep of the search before it.
   const struct
   {
      F32 binSize;
      S32 binCount;
      m2dVector from, sweep, to;
   } cases[] = {
      {20.0f, 256, {5.0f, 5.0f}, {0.4f, 0.3f}, {5.4f, 5.3f}},
      {20.0f, 256, {-30.0f, -10.0f}, {-0.4f, -0.3f}, {-30.4f, -10.3f}},
      {20.0f, 256, {18.0f, 5.0f}, {3.0f, 0.0f}, {21.0f, 5.0f}},
      {20.0f, 256, {-1.0f, 1.0f}, {0.4f, 0.2f}, {-0.6f, 1.2f}},
      {20.0f, 256, {5.0f, 5.0f}, {0.4f, 0.0f}, {25.0f, 5.0f}},
      {1.0e-3f, 1000, {-0.0004f, 0.0004f}, {0.0001f, 0.0f}, {-0.0003f, 0.0004f}},
      {1.0e-3f, 1000, {-0.002f, -0.002f}, {0.0001f, -0.0001f}, {-0.0019f, -0.0021f}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.binSize << " from " << c.from.x << " " << c.from.y);
      graph->initialise(c.binSize, c.binCount, true, true);
      m2dSceneObject* mover = makeObjectIn(graph, c.from, m2dVector(c.binSize * 0.01f, c.binSize * 0.01f));
      mover->setCollisionActive(true, false);
      mover->getPhysics().setLinearVelocity(c.sweep * 10.0f);
      candidatesOf(mover, 0.1f);
      place(mover, c.to);
      m2dBinRange columns, rows;
      container().getBinRanges(mover->getWorldClipRect(), columns, rows);
      const m2dContainerEntry& entry = mover->getContainerEntry();
      EXPECT_EQ((m2dBinRange{entry.firstColumn, entry.lastColumn}), columns);
      EXPECT_EQ((m2dBinRange{entry.firstRow, entry.lastRow}), rows);
   }
}

TEST_F(M2dSceneContainerTest, AnObjectWanderingOverBinEdgesAlwaysHasTheBinsOfItsBounds)
{
   // Small objects stepping to and fro over bin edges either side of zero, at the wrap
   // seam and next to zero from below (where a wrapped value rounds onto the wrap
   // length), in steps from a few units in the last place to a third of a bin.
   const struct
   {
      F32 binSize;
      S32 binCount;
   } setUps[] = {{20.0f, 256}, {7.77f, 97}, {1.0e-3f, 1000}};
   m2dTest::Random random(5);
   for (const auto& setUp : setUps)
   {
      SCOPED_TRACE(testing::Message() << setUp.binSize << " x " << setUp.binCount);
      graph->initialise(setUp.binSize, setUp.binCount, true, true);
      const F32 total = container().getTotalSize();
      for (const F32 home : {0.0f, -setUp.binSize, total * 0.5f, -total * 0.5f, -total + setUp.binSize})
      {
         SCOPED_TRACE(home);
         m2dSceneObject* object = makeObjectIn(graph, m2dVector(home, home), m2dVector(setUp.binSize * 0.2f, 2.0e-4f));
         m2dVector at(home, home);
         U32 mismatches = 0;
         for (U32 step = 0; step < 400; ++step)
         {
            const F32 scale = random.range(0.0f, 1.0f) < 0.5f ? setUp.binSize * 0.3f : std::fabs(at.x) * 1.0e-6f;
            at = m2dVector(home, home) * 0.5f + at * 0.5f +
                 m2dVector(random.range(-1.0f, 1.0f) * scale, random.range(-1.0f, 1.0f) * scale);
            place(object, at);
            m2dBinRange columns, rows;
            container().getBinRanges(object->getWorldClipRect(), columns, rows);
            const m2dContainerEntry& entry = object->getContainerEntry();
            if (m2dBinRange{entry.firstColumn, entry.lastColumn} != columns ||
                m2dBinRange{entry.firstRow, entry.lastRow} != rows)
               ++mismatches;
         }
         EXPECT_EQ(mismatches, 0u);
      }
   }
}

TEST_F(M2dSceneContainerTest, AKeptSearchGivesWhatAFreshSearchGives)
{
   // A mover searches again after each change: its candidates, in order, are always those
   // that a rectangle query of its sweep (which keeps nothing) meets, bar itself; the
   // search it kept serves only while nothing in its bins changed.
   graph->initialise(10.0f, 16, true, true);
   const m2dVector size(2.0f, 2.0f);
   m2dSceneObject* mover = makeObjectIn(graph, m2dVector(5.0f, 5.0f), size);
   mover->setCollisionActive(true, false);
   mover->getPhysics().setLinearVelocity(m2dVector(20.0f, 10.0f));
   m2dSceneObject* near = makeObjectIn(graph, m2dVector(5.5f, 6.0f), size);
   m2dSceneObject* beside = makeObjectIn(graph, m2dVector(4.0f, 5.0f), size);
   m2dSceneObject* visitor = makeObjectIn(graph, m2dVector(45.0f, 45.0f), size);
   m2dSceneObject* across = makeObjectIn(graph, m2dVector(-1.0f, 1.0f), size);
   auto fillElsewhere = [&] {
      // More places than the arena holds yet: it is laid out anew.
      for (U32 i = 0; i < 1000; ++i)
         makeObjectIn(graph, m2dVector(60.0f + F32(i % 8) * 10.0f, 60.0f), size);
   };
   const struct
   {
      const char* change;
      std::function<void()> make;
      bool kept;
   } steps[] = {
      {"none", [] {}, true},
      {"an object moves within its bins", [&] { place(near, m2dVector(6.0f, 6.5f)); }, true},
      {"an object changes bins away from the sweep", [&] { place(visitor, m2dVector(25.0f, 45.0f)); }, true},
      {"an object enters the mover's bin", [&] { place(visitor, m2dVector(6.0f, 5.0f)); }, false},
      {"an object leaves it", [&] { place(visitor, m2dVector(45.0f, 45.0f)); }, false},
      {"an object in it is removed", [&] { graph->removeFromScene(near); }, false},
      {"it comes back, last in its bin", [&] { graph->addToScene(near); }, false},
      {"an object takes a group the masks leave out",
       [&] {
          beside->setGroup(3);
          mover->setCollisionMasks(~(1u << 3), ~0u);
       },
       false},
      {"the masks take it in again", [&] { mover->setCollisionMasks(~0u, ~0u); }, false},
      {"an object is disabled", [&] { near->setEnabled(false); }, false},
      {"objects enter bins elsewhere until the arena is laid out anew", fillElsewhere, false},
      {"the sweep leaves the kept bins", [&] { mover->getPhysics().setLinearVelocity(m2dVector(400.0f, 0.0f)); },
       false},
      {"the mover's bounds cross the origin, where its ranges wrap",
       [&] {
          mover->getPhysics().setLinearVelocity(m2dVector(-20.0f, 10.0f));
          place(mover, m2dVector(0.5f, 0.5f));
       },
       false},
      {"none, across the origin", [] {}, true},
      {"an object across the origin is removed", [&] { graph->removeFromScene(across); }, false},
   };
   const m2dKeptSearch& kept = mover->getContainerEntry().search;
   for (const auto& step : steps)
   {
      SCOPED_TRACE(step.change);
      candidatesOf(mover, 0.1f);
      const U64 madeAt = kept.madeAt;
      step.make();
      RectF swept;
      std::vector<m2dSceneObject*> found;
      container().findPotentialCollisions(mover, 0.1f, collect, &found, swept);
      std::vector<m2dSceneObject*> expected;
      container().findObjectsInRect(swept, mover->getCollisionLayerMask(), mover->getCollisionGroupMask(), true, false,
                                    collect, &expected);
      std::erase(expected, mover);
      EXPECT_EQ(found, expected);
      EXPECT_EQ(kept.madeAt == madeAt, step.kept);
   }
}

TEST_F(M2dSceneContainerTest, AnObjectOfNoSizeIsFoundWhereverItIs)
{
   // Its size is kept at a tiny minimum, which far from the origin is below the float
   // spacing of its position.
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0.0f, 0.0f), m2dVector(0.0f, 0.0f));
   for (const m2dVector& at : {m2dVector(5.0f, 5.0f), m2dVector(1000.5f, -3000.25f)})
   {
      place(object, at);
      EXPECT_EQ(inRect(graph, RectF(at.x - 1.0f, at.y - 1.0f, 2.0f, 2.0f)), std::vector<m2dSceneObject*>{object})
         << at.x;
   }
}

TEST_F(M2dSceneContainerTest, PositionsThatAreNotFiniteBinAsZero)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 inf = std::numeric_limits<F32>::infinity();
   m2dSceneObject* lost = makeObjectIn(graph, m2dVector(nan, 5.0f));
   m2dSceneObject* far = makeObjectIn(graph, m2dVector(inf, -inf));
   m2dSceneObject* wide = makeObjectIn(graph, m2dVector(5.0f, 5.0f), m2dVector(inf, 4.0f));
   EXPECT_EQ(lost->getContainerEntry().firstColumn, 0u);
   EXPECT_EQ(far->getContainerEntry().firstRow, 0u);
   EXPECT_LE(wide->getContainerEntry().lastColumn - wide->getContainerEntry().firstColumn, 255u);
   EXPECT_TRUE(wide->getContainerEntry().isInContainer());
   inRect(graph, RectF(0.0f, 0.0f, 20.0f, 20.0f));
   onLine(graph, m2dVector(0.0f, 0.0f), m2dVector(nan, inf));
   place(lost, m2dVector(30.0f, 30.0f));
   EXPECT_EQ(inRect(graph, RectF(30.0f, 30.0f, 1.0f, 1.0f)), std::vector<m2dSceneObject*>{lost});
}

TEST_F(M2dSceneContainerTest, LineQueriesVisitEveryBinAtMostOnce)
{
   // On the line from (0, 5) to (20000, 45).
   m2dSceneObject* target = makeObjectIn(graph, m2dVector(12345.0f, 29.69f), m2dVector(4.0f, 4.0f));
   struct Case
   {
      m2dVector start, end;
      U32 maxBins;
      bool hits;
   } cases[] = {
      // 1,000 column pieces over rows 0 to 2: no bin twice.
      {m2dVector(0.0f, 5.0f), m2dVector(20000.0f, 45.0f), 3 * 256, true},
      {m2dVector(20000.0f, 45.0f), m2dVector(0.0f, 5.0f), 3 * 256, true},
      {m2dVector(0.0f, 29.0f), m2dVector(20000.0f, 29.0f), 256, true}, // one row
      // A billion units: more pieces than bins, so every bin once, at once.
      {m2dVector(-1.0e9f, 5.0f), m2dVector(1.0e9f, 45.0f), 256 * 256, false},
      {m2dVector(1.0e9f, 4.0f), m2dVector(-1.0e9f, 6.0f), 256 * 256, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.start.x << " -> " << c.end.x);
      graph->getStats().clear();
      const std::vector<m2dSceneObject*> found = onLine(graph, c.start, c.end);
      if (c.hits)
      {
         EXPECT_EQ(found, std::vector<m2dSceneObject*>{target});
      }
      EXPECT_LE(graph->getStats().binSearches, c.maxBins);
   }
}

TEST_F(M2dSceneContainerTest, DestroyingTheBinsClearsEveryObjectsPlace)
{
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(5100.0f, 5.0f), m2dVector(60.0f, 4.0f));
   AlwaysScopeObject* effect = makeObjectIn<AlwaysScopeObject>(graph, m2dVector(0.0f, 0.0f));
   container().destroyBins();
   for (m2dSceneObject* o : {static_cast<m2dSceneObject*>(object), static_cast<m2dSceneObject*>(effect)})
   {
      EXPECT_FALSE(o->getContainerEntry().isInContainer());
      EXPECT_EQ(o->getContainerEntry().firstColumn, 0u);
      EXPECT_EQ(o->getContainerEntry().lastColumn, 0u);
   }
   container().initialise(&graph->getStats(), 20.0f, 256);
   place(object, m2dVector(5100.0f, 6.0f));
   EXPECT_EQ(inRect(graph, RectF(5100.0f, 5.0f, 1.0f, 1.0f)), std::vector<m2dSceneObject*>{object});
}

TEST_F(M2dSceneContainerTest, CollisionCandidatesLieInTheSweptRectangleAndTheMasks)
{
   m2dSceneObject* mover = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   mover->setCollisionActive(true, false);
   m2dSceneObject* ahead = makeObjectIn(graph, m2dVector(30.0f, 0.0f));
   m2dSceneObject* behind = makeObjectIn(graph, m2dVector(-30.0f, 0.0f));
   using List = std::vector<m2dSceneObject*>;
   EXPECT_TRUE(candidatesOf(mover, 0.016f).empty());

   mover->getPhysics().setLinearVelocity(m2dVector(2000.0f, 0.0f));
   RectF swept;
   std::vector<m2dSceneObject*> found;
   EXPECT_EQ(container().findPotentialCollisions(mover, 0.016f, collect, &found, swept), 1u);
   EXPECT_EQ(found, List{ahead});
   EXPECT_EQ(swept, RectF(-5.0f, -5.0f, 42.0f, 10.0f));

   mover->getPhysics().setLinearVelocity(m2dVector(-2000.0f, 0.0f));
   EXPECT_EQ(candidatesOf(mover, 0.016f), List{behind});
   behind->setGroup(3);
   mover->setCollisionMasks(~(1u << 3), ~0u);
   EXPECT_TRUE(candidatesOf(mover, 0.016f).empty());
   mover->setCollisionMasks(~0u, ~0u);
   behind->setEnabled(false);
   EXPECT_TRUE(candidatesOf(mover, 0.016f).empty());
   behind->setEnabled(true);
   mover->setCollisionSuppress(true);
   EXPECT_TRUE(candidatesOf(mover, 0.016f).empty());

   // A superscribed ellipse reaches past its box: √2 times the half size each way.
   mover->setCollisionSuppress(false);
   mover->getPhysics().stopMotion();
   mover->getPhysics().setCollisionDetection(m2dCollisionDetection::Ellipse);
   container().findPotentialCollisions(mover, 0.016f, collect, &found, swept);
   EXPECT_NEAR(swept.extent.x, 2.0f * m2dSqrt2 * 5.0f, 1e-4f);
   EXPECT_NEAR(swept.point.x + swept.extent.x * 0.5f, 0.0f, 1e-4f);
}
TEST_F(M2dSceneContainerTest, ALineOverHundredsOfObjectsReportsEachOnce)
{
   // Three hundred boxes in a row, each over two or three bins of 10: more objects than a
   // line query keeps in its own table of those offered, so the later ones are told
   // apart by their query key.
   graph->initialise(10.0f, 64, true, true);
   std::vector<m2dSceneObject*> row;
   for (U32 i = 0; i < 300; ++i)
      row.push_back(makeObjectIn(graph, m2dVector(F32(i) * 12.0f, 5.0f), m2dVector(11.0f, 4.0f)));
   for (const bool backwards : {false, true})
   {
      SCOPED_TRACE(backwards);
      const m2dVector west(-10.0f, 5.0f), east(3700.0f, 5.0f);
      std::vector<m2dSceneObject*> found = backwards ? onLine(graph, east, west) : onLine(graph, west, east);
      std::sort(found.begin(), found.end());
      std::vector<m2dSceneObject*> expected = row;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(found, expected);
   }
}

TEST_F(M2dSceneContainerTest, ALineReportsInWalkOrderWhicheverWayItRuns)
{
   // A hundred and fifty boxes on a straight row, over more bins and with more hits than
   // the query reads or tests in one batch: the walk goes from the left end to the right,
   // so the boxes come in row order from either end of the line.
   graph->initialise(10.0f, 256, true, true);
   struct Case
   {
      const char* name;
      m2dVector origin, step;
   } cases[] = {{"along a row of bins", m2dVector(5.0f, 5.0f), m2dVector(12.0f, 0.0f)},
                {"diagonal", m2dVector(5.0f, 105.0f), m2dVector(12.0f, 12.0f)}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      std::vector<m2dSceneObject*> row;
      for (U32 i = 0; i < 150; ++i)
         row.push_back(makeObjectIn(graph, c.origin + c.step * F32(i), m2dVector(4.0f, 4.0f)));
      const m2dVector first = c.origin - c.step, last = c.origin + c.step * 150.0f;
      EXPECT_EQ(onLine(graph, first, last), row);
      EXPECT_EQ(onLine(graph, last, first), row);
   }
}

TEST_F(M2dSceneContainerTest, QueriesAgreeWithATestOfEveryObject)
{
   // A small grid (16 bins of 10) under objects spread far beyond its wrap length, so
   // ranges wrap, some objects cover whole rows or the grid, and places move often
   // enough to be recycled and laid out anew. Objects also leave and re-enter the
   // scene and change their visibility between moves, so each bin's places shift
   // under objects that then move or change without leaving their bins.
   graph->initialise(10.0f, 16, true, true);
   m2dTest::Random random(77);
   std::vector<m2dSceneObject*> objects;
   for (U32 i = 0; i < 400; ++i)
   {
      const F32 side = random.range(0.0f, 1.0f) < 0.03f ? random.range(150.0f, 400.0f) : random.range(1.0f, 30.0f);
      m2dSceneObject* object = makeObjectIn(graph, m2dVector(random.range(-400.0f, 400.0f), random.range(-400.0f, 400.0f)),
                                            m2dVector(side, random.range(1.0f, 30.0f)));
      object->setCollisionActive(true, true);
      objects.push_back(object);
   }
   auto bruteRect = [&](const RectF& rect, m2dSceneObject* skip, bool visibleOnly) {
      std::vector<m2dSceneObject*> found;
      for (m2dSceneObject* object : objects)
         if (object != skip && (object->isVisible() || !visibleOnly) && object->getWorldClipRect().overlaps(rect))
            found.push_back(object);
      std::sort(found.begin(), found.end());
      return found;
   };
   auto sorted = [](std::vector<m2dSceneObject*> list) {
      std::sort(list.begin(), list.end());
      return list;
   };
   for (U32 round = 0; round < 30; ++round)
   {
      SCOPED_TRACE(round);
      for (U32 i = 0; i < 20; ++i)
      {
         m2dSceneObject* leaving = objects[random.count(0, U32(objects.size()) - 1)];
         graph->removeFromScene(leaving);
         graph->addToScene(leaving);
         m2dSceneObject* toggled = objects[random.count(0, U32(objects.size()) - 1)];
         toggled->setVisible(!toggled->isVisible());
      }
      for (m2dSceneObject* object : objects)
      {
         object->getPhysics().setLinearVelocity(m2dVector(random.range(-300.0f, 300.0f), random.range(-300.0f, 300.0f)));
         place(object, object->getPosition() + m2dVector(random.range(-8.0f, 8.0f), random.range(-8.0f, 8.0f)));
      }
      const RectF rect(random.range(-450.0f, 400.0f), random.range(-450.0f, 400.0f), random.range(1.0f, 200.0f),
                       random.range(1.0f, 200.0f));
      const std::vector<m2dSceneObject*> found = inRect(graph, rect);
      EXPECT_EQ(sorted(found), bruteRect(rect, nullptr, true));
      EXPECT_EQ(std::set<m2dSceneObject*>(found.begin(), found.end()).size(), found.size()) << "reported twice";

      // One mover searches every round (keeping its search), another once.
      for (m2dSceneObject* mover : {objects.front(), objects[random.count(0, U32(objects.size()) - 1)]})
      {
         RectF swept;
         std::vector<m2dSceneObject*> candidates;
         container().findPotentialCollisions(mover, 0.016f, collect, &candidates, swept);
         EXPECT_EQ(sorted(candidates), bruteRect(swept, mover, false));
      }

      const m2dVector start(random.range(-400.0f, 400.0f), random.range(-400.0f, 400.0f));
      const m2dVector end = start + m2dPolarVector(random.range(0.0f, 360.0f), random.range(10.0f, 700.0f));
      std::vector<m2dSceneObject*> crossed;
      for (m2dSceneObject* object : objects)
      {
         m2dVector normal;
         F32 time;
         if (object->isVisible() && object->getPhysics().castLine(start, end, normal, time))
            crossed.push_back(object);
      }
      EXPECT_EQ(sorted(onLine(graph, start, end)), sorted(crossed));
   }
}
} // namespace

TEST_F(M2dSceneContainerTest, ChangesOfFlagsLayerAndGroupReachEveryBinAnObjectCovers)
{
   // Across nine bins and in the overflow bin: each place must follow the change.
   m2dSceneObject* spread = makeObjectIn(graph, m2dVector(30.0f, 30.0f), m2dVector(50.0f, 50.0f));
   m2dSceneObject* huge = makeObjectIn(graph, m2dVector(0.0f, 0.0f), m2dVector(6000.0f, 6000.0f));
   using List = std::vector<m2dSceneObject*>;
   struct Case
   {
      const char* change;
      void (*apply)(m2dSceneObject*);
      void (*undo)(m2dSceneObject*);
   } cases[] = {
      {"hidden", [](m2dSceneObject* o) { o->setVisible(false); }, [](m2dSceneObject* o) { o->setVisible(true); }},
      {"disabled", [](m2dSceneObject* o) { o->setEnabled(false); }, [](m2dSceneObject* o) { o->setEnabled(true); }},
      {"layer 7", [](m2dSceneObject* o) { o->setLayer(7); }, [](m2dSceneObject* o) { o->setLayer(0); }},
      {"group 7", [](m2dSceneObject* o) { o->setGroup(7); }, [](m2dSceneObject* o) { o->setGroup(0); }},
   };
   const U32 masks = ~(1u << 7);
   auto timesFound = [&](m2dSceneObject* object, const RectF& rect) {
      std::vector<m2dSceneObject*> found;
      container().findObjectsInRect(rect, masks, masks, false, false, collect, &found);
      return std::count(found.begin(), found.end(), object);
   };
   const RectF firstBin(10.0f, 10.0f, 1.0f, 1.0f), lastBin(50.0f, 50.0f, 1.0f, 1.0f);
   for (m2dSceneObject* object : {spread, huge})
   {
      for (const Case& c : cases)
      {
         SCOPED_TRACE(c.change);
         c.apply(object);
         EXPECT_EQ(timesFound(object, firstBin), 0);
         EXPECT_EQ(timesFound(object, lastBin), 0);
         c.undo(object);
         EXPECT_EQ(timesFound(object, firstBin), 1);
         EXPECT_EQ(timesFound(object, lastBin), 1);
      }
   }
   graph->addDeleteRequest(spread);
   EXPECT_EQ(inRect(graph, RectF(10.0f, 10.0f, 60.0f, 60.0f)), List{huge});
   EXPECT_EQ(onLine(graph, m2dVector(-100.0f, 30.0f), m2dVector(100.0f, 30.0f)), List{huge});
}
