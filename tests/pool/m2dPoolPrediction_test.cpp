// The aiming guide on the fixture table: what the linear and the simulated predictions
// find and record, that every ball is put back exactly as it was, the script calls it
// makes, and the ways a prediction ends early.
#include "pool/guide/m2dPoolPrediction.h"
#include "m2dPoolTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using m2dTest::expectNear;

namespace
{
/// Where the fixture's cue ball waits.
const m2dVector CueStart(-20.0f, -5.308f);

/// The bits of everything a prediction may change on a ball.
std::vector<U32> ballBits(const m2dPoolBall& ball)
{
   const m2dPhysics& body = ball.getPhysics();
   const QuatF& q = ball.getOrientation();
   const F32 values[] = {body.getPosition().x,
                         body.getPosition().y,
                         body.getLinearVelocity().x,
                         body.getLinearVelocity().y,
                         body.getAngularVelocity(),
                         ball.getSpin().x,
                         ball.getSpin().y,
                         ball.getSpin().z,
                         ball.getEnglish().x,
                         ball.getEnglish().y,
                         ball.getEnglish().z,
                         q.x,
                         q.y,
                         q.z,
                         q.w};
   // The floats are compared as raw bits, so even 0 against -0 counts as a change and a NaN equals
   // itself. The result is 17 words: 15 floats, the motion state and the group mask.
   std::vector<U32> bits(std::size(values));
   std::memcpy(bits.data(), values, sizeof(values));
   bits.push_back(U32(ball.getMotionState()));
   bits.push_back(ball.getCollisionGroupMask());
   return bits;
}

bool timesIncrease(const m2dPoolPath& path)
{
   // Strictly increasing: two equal times fail, and so does a NaN, because the test is a negated
   // "greater than". A path of one point or none passes.
   for (S32 i = 1; i < path.count; ++i)
      if (!(path.times[i] > path.times[i - 1]))
         return false;
   return true;
}

m2dVector point(const m2dPoolPath& path, S32 index)
{
   // A negative index counts back from the end: with 3 points, -1 reads points[2]. Nothing checks
   // the range, so a test has to be sure of the count first.
   return path.points[index < 0 ? path.count + index : index];
}
} // namespace

// Fixture for one guide on the loaded table. A test places the balls, calls predict(), which also
// checks that the balls were put back, and then reads the hit and the two paths from the guide.
class M2dPoolGuideTest : public M2dPoolTest
{
protected:
   void SetUp() override
   {
      M2dPoolTest::SetUp();
      loadTable();
      runFixture("guide.cs");
      guide = dynamic_cast<m2dPoolPrediction*>(Sim::findObject("Guide"));
      cueBall = findBall("CueBall");
      ASSERT_NE(guide, nullptr);
      ASSERT_NE(cueBall, nullptr);
      // The cue's own group, which the simulated cue ball ignores for a while.
      cueBall->setCollisionMasks(~0u, cueBall->getCollisionLayerMask());
   }

   /// Every ball still on the table, by name, with its bits.
   static std::map<std::string, std::vector<U32>> balls()
   {
      std::map<std::string, std::vector<U32>> found;
      for (S32 i = 0; i <= 15; ++i)
      {
         // 0 stands for the cue ball and 1 to 15 for Ball1 to Ball15. A ball that has been deleted
         // is left out of the map.
         const std::string name = i == 0 ? "CueBall" : "Ball" + std::to_string(i);
         if (const m2dPoolBall* ball = findBall(name.c_str()))
            found[name] = ballBits(*ball);
      }
      return found;
   }

   /// One prediction of the shot (the cue ball's velocity). Every ball left is bit for
   /// bit as before afterwards.
   void predict(const char* shot)
   {
      Con::setVariable("$Guide::shot", shot);
      // Cleared so that calls() tells of this prediction alone; otherwise one that never reached
      // the scripts would still show the calls of the one before.
      Con::setVariable("$Guide::calls", "");
      const auto before = balls();
      guide->update();
      // Walks the balls found after the update, so a ball that a script deleted meanwhile is not
      // compared, while the remaining ones still are.
      for (const auto& [name, bits] : balls())
         EXPECT_EQ(bits, before.at(name)) << name;
   }
   static void put(const char* name, const m2dVector& position) { place(findBall(name), position); }

   std::string calls() const { return Con::getVariable("$Guide::calls"); }
   std::string hitPosition() const { return eval("return Guide.getHitPosition();"); }
   S32 hitObject() const { return std::atoi(eval("return Guide.getHitObject();").c_str()); }
   static S32 idOf(const char* name) { return S32(Sim::findObject(name)->getId()); }
   // Dereferences the drawn path, which is null when nothing was predicted; such tests have to ask
   // the guide itself. The target path stays a pointer because null is an ordinary result there.
   const m2dPoolPath& cuePath() const { return *guide->getDrawnCuePath(); }
   const m2dPoolPath* targetPath() const { return guide->getDrawnTargetPath(); }

   m2dPoolPrediction* guide = nullptr;
   m2dPoolBall* cueBall = nullptr;
};

TEST_F(M2dPoolGuideTest, LinearShotWithNothingAheadHitsNothing)
{
   guide->setLinear(true);
   predict("0 -10");
   // This position and the object -1 are what the guide reports when nothing was hit.
   EXPECT_EQ(hitPosition(), "-1000.000000 -1000.000000");
   EXPECT_EQ(hitObject(), -1);
   ASSERT_EQ(cuePath().count, 2);
   // The path is 0.8 times the speed long: 0.8 × 10 = 8 units, from y -5.308 down to -13.308.
   expectNear(point(cuePath(), 1), CueStart + m2dVector(0.0f, -8.0f));
   EXPECT_EQ(targetPath(), nullptr);
   EXPECT_EQ(calls(), "setup;helper;");
}

TEST_F(M2dPoolGuideTest, LinearShotAtABallSharesWhatIsLeftOfItsLength)
{
   // The ball's centre 5 away; 0.8 × 10 allows 8 units, so 3 remain for each path.
   struct Case
   {
      const char* layout;
      F32 offset;
      bool rebound;
   };
   for (const Case& c : {Case{"30 degree cut", 1.125f, true}, Case{"straight on", 0.0f, false}})
   {
      SCOPED_TRACE(c.layout);
      // The centre stays 5 away whatever the offset. Contact is at 2.25 between centres, so an
      // offset of 1.125 gives a sine of 0.5, the 30 degree cut. The cue ball then travels about
      // 2.92 to the contact, yet 3 units remain, since the distance to the ball's centre is what
      // is taken off the 8.
      const m2dVector centre = CueStart + m2dVector(std::sqrt(25.0f - c.offset * c.offset), c.offset);
      put("Ball15", centre);
      guide->setLinear(true);
      predict("10 0");
      EXPECT_EQ(hitObject(), idOf("Ball15"));
      const m2dVector hit = point(cuePath(), 1);
      EXPECT_NEAR((hit - centre).len(), 2.25f, 1e-3f);
      // The line of centres at contact: the struck ball leaves along it and the cue ball at right
      // angles to it. Hit straight on, the cue ball has no sideways part left and its path ends at
      // the contact.
      const m2dVector away = (centre - hit).unit();
      ASSERT_EQ(cuePath().count, c.rebound ? 3 : 2);
      if (c.rebound)
      {
         const m2dVector rebound = point(cuePath(), 2) - hit;
         EXPECT_NEAR(rebound.len(), 3.0f, 1e-3f);
         EXPECT_NEAR(rebound.dot(away), 0.0f, 1e-3f);
         // The struck ball's centre lies on the +y side of the shot's line, so the cue ball is
         // turned towards -y.
         EXPECT_LT(rebound.y, 0.0f);
      }
      ASSERT_NE(targetPath(), nullptr);
      ASSERT_EQ(targetPath()->count, 2);
      expectNear(point(*targetPath(), 0), centre);
      expectNear(point(*targetPath(), 1), centre + away * 3.0f, 1e-3f);
      for (const m2dPoolPath* path : {&cuePath(), targetPath()})
         for (S32 i = 0; i < path->count; ++i)
            EXPECT_EQ(path->times[i], 0.0f);
   }
}

TEST_F(M2dPoolGuideTest, LinearShotMirrorsAtACushionAndStopsAtAPocket)
{
   guide->setLinear(true);
   put("CueBall", m2dVector(36.0f, -5.308f));
   // Speed 10 at 45 degrees, so again 8 units. The cushion is met after 4.3495 in x, about 6.15
   // along the path, which leaves about 1.85 for the rebound. Here the length is counted to the
   // contact itself, unlike at a ball.
   predict("7.0710678 7.0710678");
   EXPECT_EQ(hitObject(), idOf("EastCushion"));
   ASSERT_EQ(cuePath().count, 3);
   const m2dVector hit = point(cuePath(), 1);
   EXPECT_NEAR(hit.x, 40.3495f, 1e-3f);
   char expected[64];
   std::snprintf(expected, sizeof(expected), "%f %f", hit.x, hit.y);
   EXPECT_EQ(hitPosition(), expected);
   const m2dVector rebound = point(cuePath(), 2) - hit;
   expectNear(rebound.unit(), m2dVector(-std::sqrt(0.5f), std::sqrt(0.5f)), 1e-3f);
   EXPECT_NEAR(rebound.len(), 8.0f - (hit - m2dVector(36.0f, -5.308f)).len(), 1e-3f);
   EXPECT_EQ(targetPath(), nullptr);

   // The tag has to be set before the prediction. The path then holds just the start and the hit,
   // where the cushion gave a third point.
   eval("NorthPocket.tag = \"pocket\";");
   put("CueBall", m2dVector(0.0f, -25.0f));
   predict("0 -10");
   EXPECT_EQ(hitObject(), idOf("NorthPocket"));
   EXPECT_EQ(cuePath().count, 2);
}

TEST_F(M2dPoolGuideTest, SimulatedShotAtACushionReboundsWithTimesRunningOn)
{
   put("CueBall", m2dVector(36.0f, 10.0f));
   predict("20 0");
   EXPECT_EQ(hitObject(), idOf("EastCushion"));
   EXPECT_NEAR(guide->getHitPosition().x, 40.3495f, 1e-2f);
   EXPECT_GT(guide->getCueHitTime(), 0.0f);
   EXPECT_LT(guide->getCueHitTime(), 10.0f);
   EXPECT_TRUE(timesIncrease(cuePath()));
   // The last point lies more than a unit back from the cushion, so the trace went on after the
   // hit instead of ending there.
   EXPECT_LT(point(cuePath(), -1).x, guide->getHitPosition().x - 1.0f);
   EXPECT_EQ(targetPath(), nullptr);
   EXPECT_EQ(calls(), "setup;helper;");
}

TEST_F(M2dPoolGuideTest, SimulatedShotAtABallTracesTheStruckBallFromTheCueHitTime)
{
   // Contacts while the guide simulates report nothing, in play or not.
   gPoolFrame.inPlay = true;
   const m2dVector centre = CueStart + m2dVector(5.0f, 0.0f);
   put("Ball15", centre);
   predict("10 0");
   EXPECT_EQ(hitObject(), idOf("Ball15"));
   // The centres are 5 apart at the start and 2.25 at contact, so the cue ball is expected 2.75
   // along, at x -17.25.
   expectNear(guide->getHitPosition(), centre - m2dVector(2.25f, 0.0f), 0.01f);
   ASSERT_NE(targetPath(), nullptr);
   const m2dPoolPath& struck = *targetPath();
   ASSERT_GE(struck.count, 2);
   expectNear(point(struck, 0), centre);
   // Both paths share one clock: the struck ball's first point comes one fixed step after the cue
   // ball's hit, not at 0.
   EXPECT_FLOAT_EQ(struck.times[0], guide->getCueHitTime() + m2dSceneGraph::FixedStep);
   EXPECT_TRUE(timesIncrease(struck));
   EXPECT_GT(point(struck, -1).x, centre.x + 1.0f);
   // No statistics call and a negative pending gain show that the simulated contact left no trace
   // in the game, although play was on.
   EXPECT_EQ(Con::getVariable("$ShotStats::calls"), std::string());
   EXPECT_LT(m2dPoolBall::getPendingGain(m2dPoolBall::BallHitBallSound), 0.0f);
}

TEST_F(M2dPoolGuideTest, SimulatedCueBallLeavingTheBoundsIsFlaggedOffTheTable)
{
   // The bounds are kept once read, so they have to be dropped for the new table size to count.
   // With no position set, 20 by 20 lies around the origin and reaches 10 each way.
   m2dPoolPrediction::resetSharedForTests();
   eval("$tableTopSize = \"20 20\"; $tablePosition = \"\";");
   put("CueBall", m2dVector(0.0f, 0.0f));
   predict("0 25");
   EXPECT_TRUE(guide->isCuePathOffTable());
   EXPECT_EQ(hitObject(), -1);
   // 10.28125: the bound plus a quarter of the ball's radius of 1.125. The last point has to lie
   // beyond it, and the 0.2 allowed below leaves room for the overshoot.
   const F32 edge = 10.0f + 2.25f / 2.0f / 4.0f;
   for (S32 i = 0; i < cuePath().count; ++i)
      EXPECT_LE(cuePath().points[i].y, edge + 0.2f);
   EXPECT_GT(point(cuePath(), -1).y, edge);
}

TEST_F(M2dPoolGuideTest, SimulatedSlowShotStopsAndEndsAtItsFinalPlace)
{
   predict("2 0");
   EXPECT_EQ(hitObject(), -1);
   EXPECT_FALSE(guide->isCuePathOffTable());
   ASSERT_GE(cuePath().count, 2);
   EXPECT_LT(cuePath().runningTime, 10.0f);
   // The resting place is added as a point of its own, not as a repeat of the one before. The
   // count checked above makes index -2 valid.
   EXPECT_NE(point(cuePath(), -1), point(cuePath(), -2));
   EXPECT_GT(point(cuePath(), -1).x, CueStart.x + 0.1f);
}

TEST_F(M2dPoolGuideTest, WithoutACueBallNothingIsPredicted)
{
   // A first prediction that succeeds gives the guide a path, so the null afterwards proves that
   // the old result was dropped, not merely that none was ever made.
   predict("10 0");
   ASSERT_NE(guide->getDrawnCuePath(), nullptr);
   eval("CueBall.delete();");
   predict("10 0");
   EXPECT_EQ(guide->getDrawnCuePath(), nullptr);
   EXPECT_EQ(targetPath(), nullptr);
   EXPECT_EQ(calls(), "");
}

TEST_F(M2dPoolGuideTest, DisabledInactiveOrUnconfiguredGuideDoesNotPredict)
{
   struct Case
   {
      const char* off;
      const char* on;
   };
   // Each pair switches one condition off and on again. The second prediction shows that this
   // condition alone had stopped the first, and leaves the guide working for the next pair.
   for (const Case& c : {Case{"Guide.enableShotPrediction(false);", "Guide.enableShotPrediction(true);"},
                         Case{"Guide.activateShotPrediction(false);", "Guide.activateShotPrediction(true);"},
                         Case{"Guide.config = \"\";", "Guide.config = GuideConfig;"}})
   {
      SCOPED_TRACE(c.off);
      eval(c.off);
      predict("10 0");
      EXPECT_EQ(calls(), "");
      eval(c.on);
      predict("10 0");
      EXPECT_EQ(calls(), "setup;helper;");
   }
   // Disabling the prediction also makes it read as inactive, although it was last activated.
   eval("Guide.enableShotPrediction(false);");
   EXPECT_EQ(eval("return Guide.isShotPredictionActive();"), "0");
}

TEST_F(M2dPoolGuideTest, CueBallDeletedBySetupEndsThePrediction)
{
   // Replaces the script's setup function with one that records nothing. The call list staying
   // empty therefore shows that the helper was not reached once the cue ball had gone.
   eval("function setupCueballForShot() { CueBall.delete(); }");
   predict("10 0");
   EXPECT_EQ(findBall("CueBall"), nullptr);
   EXPECT_EQ(guide->getDrawnCuePath(), nullptr);
   EXPECT_EQ(calls(), "");
   EXPECT_FALSE(guide->isSimulating());
}

TEST_F(M2dPoolGuideTest, GuideDeletedBySetupPutsTheBallsBack)
{
   // The cue ball's velocity is changed before the guide goes, so predict()'s comparison fails
   // unless the balls are restored even then. The fixture's guide pointer is stale after this and
   // must not be used.
   eval("function setupCueballForShot() { CueBall.setLinearVelocity(\"10 0\"); Guide.delete(); }");
   predict("10 0");
   EXPECT_EQ(Sim::findObject("Guide"), nullptr);
}

TEST_F(M2dPoolGuideTest, HiddenArrowsAreNotTraced)
{
   put("Ball15", CueStart + m2dVector(4.0f, 1.0f));
   predict("10 0");
   // The point count with the arrows shown, as the measure for the shorter path below.
   const S32 traced = cuePath().count;
   ASSERT_NE(targetPath(), nullptr);
   eval("Guide.setDrawArrows(true, false, false);");
   predict("10 0");
   EXPECT_EQ(hitObject(), idOf("Ball15"));
   EXPECT_LT(cuePath().count, traced);
   // With these arrows hidden the hit is still found, but the cue path ends at it, within 0.2, and
   // the struck ball gets no path.
   EXPECT_LT((point(cuePath(), -1) - m2dVector(guide->getHitPosition())).len(), 0.2f);
   EXPECT_EQ(targetPath(), nullptr);
}

TEST_F(M2dPoolGuideTest, TableBoundsComeFromTheTableSizeAndPosition)
{
   struct Case
   {
      const char* size;
      const char* position;
      m2dVector lo;
      m2dVector hi;
   };
   // The bounds are the position plus and minus half the size: 80 by 40 at (10, -5) gives x from
   // -30 to 50 and y from -25 to 15. A size that is missing or 0 falls back to 100 each way,
   // separately for x and y, as the last case shows.
   for (const Case& c : {Case{"", "", {-100.0f, -100.0f}, {100.0f, 100.0f}},
                         Case{"80 40", "10 -5", {-30.0f, -25.0f}, {50.0f, 15.0f}},
                         Case{"0 40", "0 2", {-100.0f, -18.0f}, {100.0f, 22.0f}}})
   {
      SCOPED_TRACE(std::string(c.size) + " / " + c.position);
      m2dPoolPrediction::resetSharedForTests();
      Con::setVariable("$tableTopSize", c.size);
      Con::setVariable("$tablePosition", c.position);
      const m2dPoolPrediction::TableBounds& bounds = m2dPoolPrediction::getTableBounds();
      expectNear(bounds.lo, c.lo);
      expectNear(bounds.hi, c.hi);
      // Kept for the run: later changes are not read.
      Con::setVariable("$tableTopSize", "1 1");
      expectNear(m2dPoolPrediction::getTableBounds().hi, c.hi);
   }
}
