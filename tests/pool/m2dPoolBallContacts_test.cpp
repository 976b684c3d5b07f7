// Pool ball contacts: the impulse between balls, reflection at cushions, english and
// follow-through without NaN, what a contact reports (sounds, shot statistics) and
// what the online turn mode filters and hands on.
#include "m2dPoolTestSupport.h"

#include <cmath>
#include <vector>

using m2dTest::expectNear;

class M2dPoolBallContactTest : public M2dPoolTest
{
protected:
   /// A contact of source with target at the source's edge, the normal pointing from
   /// the target to the source, as the scene step hands it to the source.
   m2dCollisionStatus contact(m2dSceneObject* source, m2dSceneObject* target, const m2dVector& normal)
   {
      // The status points at the live physics of both objects, which must outlive it. The code
      // under test changes velocities through those objects.
      m2dCollisionStatus status;
      status.collided = true;
      status.sourceObject = source;
      status.targetObject = target;
      status.sourcePhysics = &source->getPhysics();
      status.targetPhysics = &target->getPhysics();
      status.normal = normal;
      status.contactCount = 1;
      // Both contact points are one radius, 1.125, from the source toward the target: a ball at
      // the origin with normal (-1, 0) touches at (1.125, 0). The target's real position plays no
      // part, so a test may place it roughly.
      status.sourceContacts[0] = source->getPosition() - normal * 1.125f;
      status.targetContacts[0] = status.sourceContacts[0];
      return status;
   }
   void hit(m2dPoolBall* source, m2dSceneObject* target, const m2dVector& normal)
   {
      // Just the source resolves the contact, and this one call must change both objects.
      // Resolving it for the target as well would apply the impulse twice.
      m2dCollisionStatus status = contact(source, target, normal);
      source->resolveCollision(status, stats);
   }
   static const m2dVector& velocityOf(const m2dSceneObject* object) { return object->getPhysics().getLinearVelocity(); }

   /// A shot-statistics object that records its calls in $calls.
   void makeShotStats()
   {
      // The contact code finds this object through $Game::currentPlayerShotStats. Calls are joined
      // into one string, so a test can check their order and number together.
      eval("new ScriptObject(ShotStats);"
           "function ShotStats::cueballHitBall(%this, %id, %point, %speed)"
           "{ $calls = $calls @ \"hit \" @ %id.getName() @ \" \" @ %speed @ \";\"; }"
           "function ShotStats::ballHitRail(%this, %ball, %rail)"
           "{ $calls = $calls @ \"rail \" @ %ball.getName() @ \" \" @ %rail.getName() @ \";\"; }"
           "$calls = \"\"; $Game::currentPlayerShotStats = ShotStats.getId();");
   }
};

TEST_F(M2dPoolBallContactTest, EqualBallsHeadOnExchangeTheirVelocitiesAndLoseTheirSpin)
{
   m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
   m2dPoolBall* b = ball(m2dVector(2.25f, 0.0f));
   a->setSpin(Point3F(0.0f, 0.0f, 4.0f));
   b->setSpin(Point3F(1.0f, 0.0f, 0.0f));
   a->setMotionState(m2dPoolBall::Rolling);
   // For equal balls meeting head-on the impulse swaps the velocities, so a stops and b leaves
   // with 10.
   hit(a, b, m2dVector(-1.0f, 0.0f));
   expectNear(velocityOf(a), m2dVector(0.0f, 0.0f));
   expectNear(velocityOf(b), m2dVector(10.0f, 0.0f));
   for (m2dPoolBall* ball : {a, b})
   {
      EXPECT_EQ(ball->getSpin().lenSquared(), 0.0f);
      // Both balls lose their motion state, not just the one that was set to Rolling, since the
      // contact has changed how each of them moves.
      EXPECT_EQ(ball->getMotionState(), m2dPoolBall::Unclassified);
   }
}

TEST_F(M2dPoolBallContactTest, GlancingHitSendsTheBallsOffAtRightAngles)
{
   m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
   // The position is 2.25 * (cos 30°, sin 30°), so the balls just touch along the normal used
   // below.
   m2dPoolBall* b = ball(m2dVector(1.95f, 1.125f));
   const F32 angle = m2dDegreesToRadians(30.0f);
   hit(a, b, m2dVector(-std::cos(angle), -std::sin(angle)));
   // b takes the part of the speed along the normal, about 8.7, and a keeps the part across it, 5,
   // at a right angle to it.
   EXPECT_NEAR(velocityOf(a).dot(velocityOf(b)), 0.0f, 1e-3f);
   // A ball stopped dead would also give a zero product, so this makes sure that a still moves.
   EXPECT_GT(velocityOf(a).len(), 1.0f);
}

TEST_F(M2dPoolBallContactTest, CushionReflectsByTheBumperRestitution)
{
   const F32 s = std::sqrt(0.5f);
   struct Case
   {
      F32 restitution;
      m2dVector after;
   };
   // The ball meets the face at 45 degrees. The velocity loses (1 + restitution) times its part
   // along the normal: with 1 that takes (10, 10) from (10, 0), with 0.5 it takes (7.5, 7.5),
   // leaving (2.5, -7.5).
   for (const Case& c : {Case{1.0f, {0.0f, -10.0f}}, Case{0.5f, {2.5f, -7.5f}}})
   {
      SCOPED_TRACE(c.restitution);
      m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
      m2dSceneObject* rail = cushion(m2dVector(5.0f, 5.0f), m2dVector(4.0f, 4.0f));
      a->setBumperRestitution(c.restitution);
      hit(a, rail, m2dVector(-s, -s));
      expectNear(velocityOf(a), c.after, 1e-3f);
      // The rail takes part in the contact but must not be set moving by it.
      expectNear(velocityOf(rail), m2dVector::zero);
   }
}

TEST_F(M2dPoolBallContactTest, CueBallStoppedDeadStaysFinite)
{
   Con::setVariable("$Tweak::CueballFollowThrough", "0.5");
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Cue");
   m2dPoolBall* object = ball(m2dVector(2.25f, 0.0f));
   eval("Cue.ballType = \"CueBall\";");
   // English and follow-through are both set, while the head-on hit leaves the cue ball without
   // any speed. A zero velocity has no direction, so scaling it to unit length would give NaN
   // here.
   cue->setEnglishVector(Point3F(0.0f, -0.2f, 0.0f));
   hit(cue, object, m2dVector(-1.0f, 0.0f));
   EXPECT_TRUE(isFinite(cue));
   EXPECT_TRUE(isFinite(object));

   m2dSceneObject* rail = cushion(m2dVector(-10.0f, 0.0f), m2dVector(4.0f, 4.0f));
   cue->getPhysics().setLinearVelocity(m2dVector(-10.0f, 0.0f));
   // Restitution 0 takes away the whole speed of a ball running straight into the cushion, which
   // gives the zero case again at a rail. English must not bring any motion back.
   cue->setBumperRestitution(0.0f);
   cue->setEnglishVector(Point3F(0.0f, -0.2f, 0.0f));
   hit(cue, rail, m2dVector(1.0f, 0.0f));
   EXPECT_TRUE(isFinite(cue));
   expectNear(velocityOf(cue), m2dVector::zero);
}

TEST_F(M2dPoolBallContactTest, FollowThroughCarriesTheCueBallOn)
{
   struct Case
   {
      const char* name;
      const char* share;
      m2dVector normal;
      m2dVector expected; ///< the cue ball's velocity after the contact
   };
   const F32 angle = m2dDegreesToRadians(30.0f);
   // The contact of the glancing test: of a speed of 10 the cue ball keeps (2.5, -4.33), a speed
   // of 5 along the contact face.
   const m2dVector glancing(-std::cos(angle), -std::sin(angle));
   // What the impulse alone leaves of (10, 0) at 30°: the part along the contact face.
   const m2dVector glancingAfter = m2dVector(10.0f, 0.0f) - glancing * (10.0f * glancing.x);
   const Case cases[] = {
      {"no follow-through", "0", m2dVector(-1.0f, 0.0f), m2dVector(0.0f, 0.0f)},
      {"stopped dead, 0.1 of its speed along its old path", "0.1", m2dVector(-1.0f, 0.0f), m2dVector(1.0f, 0.0f)},
      {"share one half: no ratio, nothing added", "0.5", glancing, glancingAfter},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // Each row starts from reset globals and then sets its own share, so no value carries over
      // from the row before.
      m2dPoolBall::resetGlobalsForTests();
      Con::setVariable("$Tweak::CueballFollowThrough", c.share);
      m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Cue");
      m2dPoolBall* object = ball(m2dVector(2.25f, 0.0f));
      eval("Cue.ballType = \"cueball\";");
      hit(cue, object, c.normal);
      EXPECT_TRUE(isFinite(cue));
      expectNear(velocityOf(cue), c.expected, 1e-3f);
      // The next row creates a ball named Cue again and reaches it from script by that name, so
      // this one has to be gone by then.
      cue->deleteObject();
      object->deleteObject();
   }
}

TEST_F(M2dPoolBallContactTest, UndefinedFollowThroughReadsZero)
{
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Cue");
   m2dPoolBall* object = ball(m2dVector(2.25f, 0.0f));
   eval("Cue.ballType = \"cueball\";");
   hit(cue, object, m2dVector(-1.0f, 0.0f));
   // Binding gives the variable the value 0, and the last line shows that scripts then read "0" as
   // well, where an undefined variable would read empty.
   EXPECT_EQ(m2dPoolBall::bindGlobals().cueballFollowThrough, 0.0f);
   expectNear(velocityOf(cue), m2dVector::zero);
   EXPECT_EQ(eval("return $Tweak::CueballFollowThrough;"), "0");
}

TEST_F(M2dPoolBallContactTest, BreakShotsFirstCueContactPlaysTheBreakInsteadOfAClick)
{
   gPoolFrame.inPlay = true;
   gPoolFrame.breakShot = true;
   // The break gain comes out as 6, twice this cue power.
   gPoolFrame.cuePower = 3.0f;
   makeShotStats();
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Cue");
   m2dPoolBall* object = ball(m2dVector(2.25f, 0.0f), m2dVector(1.0f, 0.0f), "Two");
   eval("Cue.ballType = \"cueball\";");
   // Start with no sounds pending, so that the gains read below come from this one contact.
   m2dPoolBall::resetPendingSounds();
   hit(cue, object, m2dVector(-1.0f, 0.0f));
   EXPECT_FLOAT_EQ(m2dPoolBall::getPendingGain(m2dPoolBall::RackBreakSound), 6.0f);
   EXPECT_GT(m2dPoolBall::getPendingGain(m2dPoolBall::BallHitBallSound), 0.0f);
   m2dPoolBall::playPendingSounds();
   // A gain of -1 means that no such sound is waiting; playing the pending sounds clears the
   // click.
   EXPECT_EQ(m2dPoolBall::getPendingGain(m2dPoolBall::BallHitBallSound), -1.0f);
   // Finding the text at position 0 makes this a check of how the string starts, which leaves the
   // reported speed open.
   EXPECT_EQ(eval("return $calls;").rfind("hit Two ", 0), 0u);

   // Once an object ball was hit, the break sound is over; the table's next shot starts
   // afresh, unless a script says the break was struck already.
   const struct
   {
      // The rows build on each other and must keep their order: the first relies on the contact
      // made above, the second creates NextTable and starts a shot on it, and the third starts
      // another shot on the same table.
      const char* before;
      F32 breakGain;
   } strikes[] = {{"", -1.0f},
                  {"new m2dPoolSceneGraph(NextTable); NextTable.startShot(true);", 6.0f},
                  {"NextTable.startShot(true); $Game::hitObjectYet = true;", -1.0f}};
   for (const auto& strike : strikes)
   {
      SCOPED_TRACE(strike.before);
      eval(strike.before);
      m2dPoolBall::resetPendingSounds();
      // The previous contact changed both velocities, so each strike sets them again.
      cue->getPhysics().setLinearVelocity(m2dVector(10.0f, 0.0f));
      object->getPhysics().setLinearVelocity(m2dVector::zero);
      hit(cue, object, m2dVector(-1.0f, 0.0f));
      // Shows that the contact took place, so that a gain of -1 means a silent break and not a
      // missing hit.
      EXPECT_GT(velocityOf(object).len(), 1.0f) << "no contact";
      EXPECT_EQ(m2dPoolBall::getPendingGain(m2dPoolBall::RackBreakSound), strike.breakGain);
   }
   // The table and the script variable would outlive this test and could change what a later break
   // does.
   eval("NextTable.delete(); $Game::hitObjectYet = false;");
}

TEST_F(M2dPoolBallContactTest, BallsInTheTrayAreNoFirstContactOfTheShot)
{
   // A cue ball that scratched rolls into the tray against the balls already there;
   // on the table the same contact is the shot's.
   gPoolFrame.inPlay = true;
   makeShotStats();
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector::zero, "Cue");
   m2dPoolBall* object = ball(m2dVector(2.25f, 0.0f), m2dVector::zero, "Two");
   eval("Cue.ballType = \"cueball\";");
   const struct
   {
      bool cueInTray, objectInTray;
      bool counted;
   } cases[] = {{false, true, false}, {true, true, false}, {false, false, true}};
   // The counted row comes last on purpose: it shows that the two tray contacts before it did not
   // use up the shot's first contact.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.cueInTray << c.objectInTray);
      eval("$calls = \"\";");
      cue->setPocketed(c.cueInTray);
      object->setPocketed(c.objectInTray);
      cue->getPhysics().setLinearVelocity(m2dVector(10.0f, 0.0f));
      object->getPhysics().setLinearVelocity(m2dVector::zero);
      hit(cue, object, m2dVector(-1.0f, 0.0f));
      EXPECT_EQ(eval("return $calls;").rfind("hit Two ", 0) == 0, c.counted);
   }
}

TEST_F(M2dPoolBallContactTest, CushionGainGrowsWithSpeedFromTheBallGain)
{
   gPoolFrame.inPlay = true;
   eval("$Tweak::BallGain = 0.5;");
   makeShotStats();
   struct Case
   {
      F32 speed;
      F32 gain;
   };
   // The gain starts at the ball gain 0.5 and fits 0.5 + 0.5 * speed / 125: full at 125, and 0.5 +
   // 0.1 = 0.6 at 25.
   for (const Case& c : {Case{125.0f, 1.0f}, Case{25.0f, 0.6f}})
   {
      SCOPED_TRACE(c.speed);
      m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(c.speed, 0.0f), "Runner");
      m2dSceneObject* rail = cushion(m2dVector(4.0f, 0.0f), m2dVector(4.0f, 40.0f), "East");
      m2dPoolBall::resetPendingSounds();
      hit(a, rail, m2dVector(-1.0f, 0.0f));
      EXPECT_NEAR(m2dPoolBall::getPendingGain(m2dPoolBall::BallHitRailSound), c.gain, 1e-5f);
      // Both passes use the names Runner and East, so the objects are removed before the next one
      // creates them again.
      a->deleteObject();
      rail->deleteObject();
   }
   // The string is not cleared between the passes, so it shows one report for each cushion
   // contact.
   EXPECT_EQ(eval("return $calls;"), "rail Runner East;rail Runner East;");
}

TEST_F(M2dPoolBallContactTest, ContactWithABallAtRestCallsTheStatisticsButMakesNoClick)
{
   gPoolFrame.inPlay = true;
   makeShotStats();
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Cue");
   m2dPoolBall* resting = ball(m2dVector(2.25f, 0.0f), m2dVector::zero, "Three");
   eval("Cue.ballType = \"cueball\";");
   m2dCollisionStatus status = contact(cue, resting, m2dVector(-1.0f, 0.0f));
   // Reporting directly leaves out the impulse, which would have given the resting ball the cue
   // ball's speed of 10. It is reported with speed 0: the statistics still hear of the hit, but no
   // click is due.
   cue->reportCollision(resting, status);
   EXPECT_EQ(m2dPoolBall::getPendingGain(m2dPoolBall::BallHitBallSound), -1.0f);
   EXPECT_EQ(eval("return $calls;"), "hit Three 0;");
}

TEST_F(M2dPoolBallContactTest, NothingIsReportedOutOfPlay)
{
   makeShotStats();
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Cue");
   m2dPoolBall* object = ball(m2dVector(2.25f, 0.0f), m2dVector(1.0f, 0.0f));
   m2dSceneObject* rail = cushion(m2dVector(-4.0f, 0.0f), m2dVector(4.0f, 40.0f));
   eval("Cue.ballType = \"cueball\";");
   m2dPoolBall::resetPendingSounds();
   hit(cue, object, m2dVector(-1.0f, 0.0f));
   // The ball contact has stopped the cue ball, so it gets a new velocity toward the rail for the
   // second contact.
   cue->getPhysics().setLinearVelocity(m2dVector(-10.0f, 0.0f));
   hit(cue, rail, m2dVector(1.0f, 0.0f));
   // The loop relies on the enum listing the contact sounds before RollingSound; one added after
   // it would not be covered.
   for (U32 sound = 0; sound < m2dPoolBall::RollingSound; ++sound)
      EXPECT_EQ(m2dPoolBall::getPendingGain(m2dPoolBall::PendingSound(sound)), -1.0f);
   EXPECT_EQ(eval("return $calls;"), "");
}

TEST_F(M2dPoolBallContactTest, PocketedBallsStopAtAPocketStopper)
{
   gPoolFrame.inPlay = true;
   m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Dropped");
   m2dPoolBall* b = ball(m2dVector(2.25f, 0.0f), m2dVector(2.0f, 0.0f), "Stopper");
   a->setPocketed(true);
   b->setPocketed(true);
   eval("Stopper.pocketStopper = 1;");
   m2dCollisionStatus status = contact(a, b, m2dVector(-1.0f, 0.0f));
   // Reported without the impulse, so the velocities of 10 and 2 are still there and it is the
   // report that stops both balls, the stopper included.
   a->reportCollision(b, status);
   EXPECT_TRUE(a->isAtRest());
   EXPECT_TRUE(b->isAtRest());
}

TEST_F(M2dPoolBallContactTest, TheTrayBoundaryStopsTheBall)
{
   gPoolFrame.inPlay = true;
   m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "Dropped");
   // The boundary is a plain scene object, set up through its type mask and tag alone.
   const std::string id = eval("return new m2dSceneObject(TrayEnd) { typeMask = 8; tag = \"trayBoundEast\"; };");
   m2dSceneObject* tray = dynamic_cast<m2dSceneObject*>(Sim::findObject(id.c_str()));
   m2dCollisionStatus status = contact(a, tray, m2dVector(-1.0f, 0.0f));
   a->reportCollision(tray, status);
   EXPECT_TRUE(a->isAtRest());
   // The ball is marked through a script field, so scripts can see that it has reached the end of
   // the tray.
   EXPECT_EQ(eval("return Dropped.hitPocketStopper;"), "1");
}

TEST_F(M2dPoolBallContactTest, ClientModeLeavesTheTableToTheShootersStates)
{
   setTurnMode(RuxNet::ClientMode);
   m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
   m2dPoolBall* b = ball(m2dVector(2.25f, 0.0f));
   hit(a, b, m2dVector(-1.0f, 0.0f));
   // Neither ball is pocketed, so the client changes no velocity, although the same contact would
   // normally swap them.
   EXPECT_EQ(velocityOf(a), m2dVector(10.0f, 0.0f));
   EXPECT_EQ(velocityOf(b), m2dVector::zero);
   // What lies in the tray is handled here.
   b->setPocketed(true);
   hit(a, b, m2dVector(-1.0f, 0.0f));
   // One ball in the tray is enough: a is still on the table, yet the contact is resolved and b
   // takes its speed.
   expectNear(velocityOf(b), m2dVector(10.0f, 0.0f));
   EXPECT_TRUE(sentRecords.empty());
}

TEST_F(M2dPoolBallContactTest, ShootersContactsAreHandedOnOnlyInServerMode)
{
   // -1: no manager at all.
   for (S32 mode : {-1, S32(RuxNet::NoTurn), S32(RuxNet::ClientMode), S32(RuxNet::ServerMode)})
   {
      SCOPED_TRACE(mode);
      sentRecords.clear();
      if (mode >= 0)
         setTurnMode(mode);
      m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f), "One");
      m2dPoolBall* b = ball(m2dVector(2.25f, 0.0f), m2dVector::zero, "Nine");
      b->setPocketed(mode == RuxNet::ClientMode); // so that the client handles it at all
      m2dSceneObject* rail = cushion(m2dVector(-4.0f, 0.0f), m2dVector(4.0f, 40.0f), "WestRail");
      a->setEnglishVector(Point3F(0.0f, 0.0f, 0.0f));
      hit(a, b, m2dVector(-1.0f, 0.0f));
      // Nine is sent back toward the west rail, so that each pass makes one ball contact and one
      // cushion contact.
      b->getPhysics().setLinearVelocity(m2dVector(-10.0f, 0.0f));
      hit(b, rail, m2dVector(1.0f, 0.0f));
      if (mode != RuxNet::ServerMode)
      {
         EXPECT_TRUE(sentRecords.empty());
      }
      else
      {
         // One record for each contact, in the order in which they happened.
         ASSERT_EQ(sentRecords.size(), 2u);
         const RuxCollisionRecord& balls = sentRecords[0];
         EXPECT_EQ(balls.kind, RuxCollisionRecord::BallBall);
         EXPECT_STREQ(balls.stateA.name, "One");
         EXPECT_STREQ(balls.stateB.name, "Nine");
         EXPECT_TRUE(balls.stateA.isBall && balls.stateB.isBall);
         // The record holds the velocities after the impulse: Nine was at rest before the contact
         // and is reported with 10.
         EXPECT_NEAR(balls.stateB.velocity.x, 10.0f, 1e-3f);
         EXPECT_EQ(balls.stateB.velocity.y, 0.0f);
         EXPECT_EQ(balls.stateB.position.x, 2.25f);
         // This is the contact point, one radius from ball One at the origin, and not the position
         // of either ball.
         EXPECT_EQ(balls.contactX, 1.125f);
         const RuxCollisionRecord& wall = sentRecords[1];
         EXPECT_EQ(wall.kind, RuxCollisionRecord::BallCushion);
         EXPECT_STREQ(wall.stateA.name, "Nine");
         // A cushion is sent by name with isBall off, which is how the receiver can tell it from a
         // ball.
         EXPECT_FALSE(wall.stateB.isBall);
         EXPECT_STREQ(wall.stateB.name, "WestRail");
      }
      // The next pass creates objects with the same names. The casts are needed because the list
      // must hold a single pointer type.
      for (m2dSceneObject* object : {static_cast<m2dSceneObject*>(a), static_cast<m2dSceneObject*>(b), rail})
         object->deleteObject();
   }
}

TEST_F(M2dPoolBallContactTest, PocketDropRecordTakesTheBallsPosition)
{
   m2dPoolBall* a = ball(m2dVector(40.0f, -29.0f), m2dVector(3.0f, -3.0f), "Eight");
   const std::string id = eval("return new m2dSceneObject(CornerPocket) { typeMask = 4; };");
   m2dSceneObject* pocket = dynamic_cast<m2dSceneObject*>(Sim::findObject(id.c_str()));
   a->setMotionState(m2dPoolBall::Rolling);
   const RuxCollisionRecord record =
      RuxNet::makeCollisionRecord(RuxCollisionRecord::BallPocket, contact(a, pocket, m2dVector(-1.0f, 0.0f)));
   EXPECT_EQ(record.kind, RuxCollisionRecord::BallPocket);
   EXPECT_STREQ(record.stateB.name, "CornerPocket");
   EXPECT_FALSE(record.stateB.isBall);
   EXPECT_EQ(record.stateA.motionState, m2dPoolBall::Rolling);
   // A pocket record takes the ball's centre, 40, and not the contact point at 41.125.
   EXPECT_EQ(record.contactX, 40.0f);
   EXPECT_EQ(record.contactY, -29.0f);
}

TEST_F(M2dPoolBallContactTest, ReceivedStateIsDrawnWhereItArrived)
{
   m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
   // The steps give the ball an earlier position to draw from, which the received state then has
   // to replace.
   step(2);
   RuxBallState state;
   state.isBall = true;
   state.motionState = m2dPoolBall::Sliding;
   state.english = Point3F(0.5f, 0.1f, 0.0f);
   // The vector has three parts, and the table's y travels in the third: (-3, 0, 4) arrives as the
   // velocity (-3, 4).
   state.velocity = Point3F(-3.0f, 0.0f, 4.0f);
   state.position = Point2F(12.0f, -6.0f);
   a->applyNetState(state);
   EXPECT_EQ(a->getPosition(), m2dVector(12.0f, -6.0f));
   EXPECT_EQ(velocityOf(a), m2dVector(-3.0f, 4.0f));
   EXPECT_EQ(a->getMotionState(), m2dPoolBall::Sliding);
   m2dSceneStats none;
   // Drawing blends the positions before and after a step. If just the current position were
   // replaced, the ball could be drawn back near the origin for a moment.
   a->interpolateRemainder(0.0f, 0.0f, none);
   EXPECT_EQ(a->getRenderPositionOfStep(), m2dVector(12.0f, -6.0f));
}
