// Particle emitters: the defaults attach gives, the mode names, how many particles each
// update emits, what a newborn draws from the curves and how it moves, turns, grows
// and dies.
#include "m2dParticleTestSupport.h"

#include <cmath>

namespace
{
// Drives one emitter through scene updates and checks what came out: live counts, the emission
// remainder, and the place, size, angle and age of the particles. Most tests call playing() for an
// emitter in a running effect, pin the curves they need with setGraph(), then call step(). That
// order matters, because a newborn takes its values from the curves as they stand at the update
// that emits it. The size and narrow-arc tests then pause the emitter, so later steps move and age
// their one particle without adding others. The effect's own curves are reached through the shared
// effect pointer.
class M2dParticleEmitterTest : public M2dParticleTest
{
protected:
   /// Puts the graph at a single key of that value.
   static void setGraph(m2dGraphField& graph, F32 value)
   {
      // The reset must come first: it leaves one key, which the next line sets. Without it, keys
      // added earlier would still bend the curve.
      graph.resetDataKeys();
      graph.setDataKeyValue(0, value);
   }
   static void setGraph(m2dParticleEmitter* emitter, m2dParticleEmitter::Graph graph, F32 value)
   {
      setGraph(emitter->getGraph(graph), value);
   }

   /// A playing effect of one emitter at that position.
   m2dParticleEmitter* playing(const m2dVector& position = m2dVector(0.0f, 0.0f),
                               const m2dVector& size = m2dVector(10.0f, 10.0f))
   {
      // Nothing here deletes the effect of an earlier call; the pointer just moves on to the new
      // one. A test that calls this twice must delete the first effect itself if the two must not
      // run side by side.
      effect = makeEffect(1, size);
      effect->setPosition(position);
      effect->updateSpatialConfig(false);
      // EXPECT rather than ASSERT, because the fatal checks of googletest can only be used in
      // functions that return void.
      EXPECT_TRUE(effect->playEffect(true));
      return emitterOf(effect);
   }

   // Set by playing() or directly by a test, and null until then. It gives access to the effect's
   // curves and position, which the returned emitter pointer alone does not.
   m2dParticleEffect* effect = nullptr;
};

// Checks the defaults twice over: first the settings as script reads them, then the values that
// one newborn draws from the untouched curves.
TEST_F(M2dParticleEmitterTest, NewEmitterDefaults)
{
   m2dParticleEmitter* emitter = playing(m2dVector(3.0f, 4.0f));
   for (const m2dGraphSet::Record& record : emitter->getGraphSet().getRecords())
      EXPECT_EQ(record.graph->getDataKeyCount(), 1u) << record.name;
   EXPECT_EQ(emitter->getGraphSet().getRecords().size(), U32(m2dParticleEmitter::GraphCount));
   // The script sees the emitter as $P, and SPC joins the results with a space, so one string
   // comparison covers three getters.
   EXPECT_EQ(on(emitter, "return $P.getParticleOrientation() SPC $P.getFixedAngleOffset() SPC $P.getEmitterType();"),
             "FIXED 0 POINT");
   EXPECT_EQ(on(emitter, "return $P.getPivotPoint() SPC $P.getRandomArc() SPC $P.getUseEffectEmission();"),
             "0.500000 0.500000 360 1");
   EXPECT_EQ(on(emitter, "return $P.getFixedAspect() SPC $P.getIntenseParticles() SPC $P.getVisible();"), "1 0 1");

   // At the default rate of ten particles a second, a tenth of a second yields exactly one.
   step(0.1f);
   ASSERT_EQ(emitter->getLiveCount(), 1u);
   const m2dParticleNode& p = *emitter->firstParticle();
   EXPECT_EQ(p.life, 2.0f);
   EXPECT_EQ(p.size, m2dVector(2.0f, 2.0f));
   EXPECT_EQ(p.speed, 10.0f);
   EXPECT_EQ(p.position, m2dVector(3.0f, 4.0f));
   // The velocity's length is 5 although speed is 10: the two are separate factors that are
   // multiplied when the particle moves. Only the length is compared, as the direction depends on
   // the emission arc.
   EXPECT_NEAR(std::hypot(p.velocity.x, p.velocity.y), 5.0f, 1e-4f);
   EXPECT_EQ(p.angle, 0.0f);
   for (F32 channel : p.colour)
      EXPECT_EQ(channel, 1.0f);
}

TEST_F(M2dParticleEmitterTest, ModeNamesAndTheirFallbacks)
{
   m2dParticleEmitter* emitter = playing();
   struct Case
   {
      const char* call;
      const char* getter;
      const char* expected;
   };
   // The order of the rows matters. An unknown name comes right after a valid one, so "line"
   // giving POINT while AREA was set proves that a bad name selects the fallback instead of
   // leaving the old mode. "UP" after RANDOM does the same for orientation. The mixed-case rows
   // show that case is ignored.
   const Case cases[] = {
      {"setEmitterType(area)", "getEmitterType", "AREA"},
      {"setEmitterType(line)", "getEmitterType", "POINT"},
      {"setEmitterType(LineY)", "getEmitterType", "LINEY"},
      {"setParticleOrientationMode(random)", "getParticleOrientation", "RANDOM"},
      {"setParticleOrientationMode(UP)", "getParticleOrientation", "FIXED"},
      {"setParticleOrientationMode(aligned)", "getParticleOrientation", "ALIGNED"},
   };
   for (const Case& c : cases)
   {
      on(emitter, std::string("$P.") + c.call + ";");
      EXPECT_EQ(on(emitter, std::string("return $P.") + c.getter + "();"), c.expected) << c.call;
   }
   // One number where two are needed draws the message.
   on(emitter, "$P.setPivotPoint(\"0.25\");");
   EXPECT_TRUE(capture.contains("m2dParticleEmitter::setPivotPoint - Invalid number of parameters!"));
   on(emitter, "$P.setPivotPoint(\"0 1\");");
   // The quad is a unit square shifted by minus the pivot. With pivot (0, 1), corner 0 goes from
   // (0, 0) to (0, -1) and corner 2 from (1, 1) to (1, 0).
   EXPECT_EQ(emitter->getLocalQuadCorners()[0], m2dVector(0.0f, -1.0f));
   EXPECT_EQ(emitter->getLocalQuadCorners()[2], m2dVector(1.0f, 0.0f));
}

TEST_F(M2dParticleEmitterTest, ImageMapAndAnimation)
{
   m2dParticleEmitter* emitter = playing();
   EXPECT_EQ(on(emitter, "return $P.setImageMap(Cells, 3);"), "1");
   EXPECT_EQ(on(emitter, "return $P.getImageMapNameFrame();"), "Cells 3");
   // Cells has frames 0 to 3, so 4 is the first number out of range.
   EXPECT_EQ(on(emitter, "return $P.setImageMap(Cells, 4);"), "0");
   EXPECT_TRUE(capture.contains(
      "m2dParticleEmitter::setImageMap() - Invalid Frame #4 for m2dImageMapDatablock Datablock! (Cells)"));
   EXPECT_EQ(on(emitter, "return $P.setImageMap(NoSuchMap);"), "0");
   EXPECT_TRUE(
      capture.contains("m2dParticleEmitter::setImageMap() - m2dImageMapDatablock Datablock is invalid! (NoSuchMap)"));
   // Neither refused call may disturb what was set before: the name and frame are unchanged, and
   // the emitter still holds a single lock on the image map.
   EXPECT_EQ(on(emitter, "return $P.getImageMapNameFrame();"), "Cells 3");
   EXPECT_EQ(emitter->getImageMap()->getLockCount(), 1u);

   run("datablock m2dAnimationDatablock(Spin) { imageMap = Cells; animationFrames = \"0 1 2 3\"; "
       "animationTime = 1; animationCycle = true; };");
   EXPECT_EQ(on(emitter, "return $P.setAnimationName(Spin);"), "1");
   // Choosing an animation replaces the still image, so the name and frame getter returns nothing
   // after the bar.
   EXPECT_EQ(on(emitter, "return $P.getAnimationName() @ \"|\" @ $P.getImageMapNameFrame();"), "Spin|");
}

TEST_F(M2dParticleEmitterTest, EmissionCarriesTheRemainder)
{
   m2dParticleEmitter* emitter = playing();
   setGraph(emitter, m2dParticleEmitter::QuantityBase, 4.0f);
   step(0.375f);
   EXPECT_EQ(emitter->getLiveCount(), 1u);
   EXPECT_NEAR(emitter->getEmissionRemainder(), 0.125f, 1e-6f);
   step(0.375f);
   EXPECT_EQ(emitter->getLiveCount(), 3u);
   EXPECT_EQ(emitter->getEmissionRemainder(), 0.0f);
}

TEST_F(M2dParticleEmitterTest, OneUpdateEmitsAtMostTenThousand)
{
   m2dParticleEmitter* emitter = playing();
   // With a rate of zero no time is ever spent, so ten steps of 10 s pile up a remainder of 100 s.
   setGraph(emitter, m2dParticleEmitter::QuantityBase, 0.0f);
   for (int i = 0; i < 10; i++)
      step(10.0f);
   EXPECT_EQ(emitter->getLiveCount(), 0u);
   EXPECT_NEAR(emitter->getEmissionRemainder(), 100.0f, 1e-3f);
   setGraph(emitter, m2dParticleEmitter::QuantityBase, 1000.0f);
   // The saved 100 s plus 0.01 s at 1000 a second would be 100,010 particles. The update stops at
   // the cap and drops the surplus time; were it kept, the following updates would go on emitting
   // full bursts.
   step(0.01f);
   EXPECT_EQ(emitter->getLiveCount(), m2dParticleEmitter::MaxSpawnPerUpdate);
   EXPECT_EQ(emitter->getEmissionRemainder(), 0.0f);
}

TEST_F(M2dParticleEmitterTest, AScenesEffectsHoldABoundedNumberOfParticles)
{
   // Emitters at 1,000 a second whose particles live 1,000 seconds: past the scene's bound no
   // record is made (one warning), and the records in use count in the scene they are in.
   Con::setVariable("$pref::M2D::maxSceneParticles", "2000");
   effect = makeEffect(10);
   for (U32 i = 0; i < effect->getEmitterCount(); ++i)
   {
      setGraph(emitterOf(effect, i), m2dParticleEmitter::QuantityBase, 1000.0f);
      setGraph(emitterOf(effect, i), m2dParticleEmitter::ParticleLifeBase, 1000.0f);
   }
   ASSERT_TRUE(effect->playEffect(true));
   const auto records = [&] {
      U32 total = 0;
      for (U32 i = 0; i < effect->getEmitterCount(); ++i)
         total += emitterOf(effect, i)->getAllocatedCount();
      return total;
   };
   // Messages from the setup are cleared so that the count below covers only the warnings of the
   // ten steps.
   capture.clear();
   // Ten emitters make about 100 particles each per step, 1000 together, so the bound of 2000 is
   // reached after two steps. The other eight run against it, yet only one warning may appear.
   for (int i = 0; i < 10; i++)
      step(0.1f);
   EXPECT_EQ(records(), 2000u);
   EXPECT_EQ(graph->getParticleBudget()->records, 2000u);
   EXPECT_EQ(countMessages("the most $pref::M2D::maxSceneParticles allows"), 1u);

   m2dSceneGraph* other = new m2dSceneGraph;
   ASSERT_TRUE(other->registerObject());
   graph->removeFromScene(effect);
   other->addToScene(effect);
   // The new scene gets one update before the counts are read; by then all 2000 records have left
   // the old scene's budget and are charged to the new one.
   other->onUpdateScene(0.1f);
   EXPECT_EQ(graph->getParticleBudget()->records, 0u);
   EXPECT_EQ(other->getParticleBudget()->records, 2000u);
   // Deleting the effect must hand its records back, or the scene's budget would stay used up by
   // particles that no longer exist.
   effect->deleteObject();
   EXPECT_EQ(other->getParticleBudget()->records, 0u);
   other->deleteObject();
   Con::setVariable("$pref::M2D::maxSceneParticles", "");
}

TEST_F(M2dParticleEmitterTest, SizeFollowsTheLifeCurveUntilDeath)
{
   m2dParticleEmitter* emitter = playing();
   setGraph(emitter, m2dParticleEmitter::ParticleLifeBase, 1.0f);
   setGraph(emitter, m2dParticleEmitter::SizeXBase, 4.0f);
   setGraph(emitter, m2dParticleEmitter::QuantityBase, 1.0f);
   // A second key at time 1 with value 0 makes the width shrink in a straight line over the
   // particle's life.
   emitter->getGraph(m2dParticleEmitter::SizeXLife).addDataKey(1.0f, 0.0f);
   step(1.0f);
   ASSERT_EQ(emitter->getLiveCount(), 1u);
   // Pausing stops emission only; the particle already alive goes on ageing, and the count can
   // only fall.
   emitter->setPaused(true);
   m2dParticleNode* particle = emitter->firstParticle();
   EXPECT_EQ(particle->size.x, 4.0f);
   step(0.5f);
   // At half of its life the curve stands at 0.5, so the width is 4 x 0.5 = 2.
   EXPECT_EQ(particle->size.x, 2.0f);
   EXPECT_EQ(particle->size.y, 2.0f);
   step(0.5f);
   // The age now equals the life of 1 s and the particle is still there. It dies only once its age
   // is past its life, hence the further 0.01 s.
   EXPECT_EQ(emitter->getLiveCount(), 1u);
   step(0.01f);
   EXPECT_EQ(emitter->getLiveCount(), 0u);
}

TEST_F(M2dParticleEmitterTest, NarrowArcMovesAlongTheEmissionAngle)
{
   m2dParticleEmitter* emitter = playing();
   // An arc of zero leaves a single direction, which makes the velocity predictable; 90 degrees
   // points along positive x.
   setGraph(effect->getGraph(m2dParticleEffect::EmissionArcBase), 0.0f);
   setGraph(effect->getGraph(m2dParticleEffect::EmissionAngleBase), 90.0f);
   step(0.1f);
   emitter->setPaused(true);
   m2dParticleNode* particle = emitter->firstParticle();
   EXPECT_NEAR(particle->velocity.x, 5.0f, 1e-5f);
   EXPECT_NEAR(particle->velocity.y, 0.0f, 1e-5f);
   const m2dVector start = particle->position;
   step(1.0f);
   // The distance is velocity x speed x time: 5 x 10 x 1 = 50.
   EXPECT_NEAR(particle->position.x - start.x, 50.0f, 1e-3f);
   EXPECT_NEAR(particle->position.y - start.y, 0.0f, 1e-3f);
}

TEST_F(M2dParticleEmitterTest, OrientationModes)
{
   struct Case
   {
      S32 mode;
      bool keepAligned;
      F32 offset;
      F32 expected;
   };
   // Angles wrap at 360, so an offset of 400 reads 40. An aligned particle adds its offset to the
   // direction of travel: 180 + 15 = 195.
   const Case cases[] = {
      {m2dParticleEmitter::Random, false, 400.0f, 40.0f},
      {m2dParticleEmitter::Fixed, false, 30.0f, 30.0f},
      {m2dParticleEmitter::Aligned, false, 15.0f, 195.0f},
      {m2dParticleEmitter::Aligned, true, 15.0f, 195.0f},
   };
   for (const Case& c : cases)
   {
      m2dParticleEmitter* emitter = playing();
      setGraph(effect->getGraph(m2dParticleEffect::EmissionArcBase), 0.0f);
      setGraph(effect->getGraph(m2dParticleEffect::EmissionAngleBase), 180.0f);
      emitter->setOrientationMode(c.mode);
      emitter->setKeepAligned(c.keepAligned);
      emitter->setRandomArc(0.0f);
      // All three offsets get the same value, and the mode decides which of them counts.
      emitter->setRandomAngleOffset(c.offset);
      emitter->setFixedAngleOffset(c.offset);
      emitter->setAlignAngleOffset(c.offset);
      step(0.1f);
      // The second step takes the particle through an update after its birth, where keeping it
      // aligned could change the angle. The list runs newest first, so back() is the oldest
      // particle, which has been through both.
      step(0.05f);
      ASSERT_GT(emitter->getLiveCount(), 0u);
      EXPECT_NEAR(particlesOf(emitter).back()->angle, c.expected, 1e-3f) << c.mode;
   }
}

TEST_F(M2dParticleEmitterTest, AreaEmissionStaysInTheEffect)
{
   m2dParticleEmitter* emitter = playing(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 4.0f));
   emitter->setEmitterType(m2dParticleEmitter::Area);
   setGraph(emitter, m2dParticleEmitter::QuantityBase, 1000.0f);
   // A single step is used because newborns do not move until the next update, so the positions
   // read here are still those of birth. The rate gives 1000 x 0.2 = 200 particles.
   step(0.2f);
   ASSERT_EQ(emitter->getLiveCount(), 200u);
   // The limits start the wrong way round so that the first particle sets both of them.
   F32 minX = 5.0f, maxX = -5.0f;
   for (const m2dParticleNode* p : particlesOf(emitter))
   {
      EXPECT_GE(p->position.x, -5.0f);
      EXPECT_LE(p->position.x, 5.0f);
      EXPECT_GE(p->position.y, -2.0f);
      EXPECT_LE(p->position.y, 2.0f);
      minX = std::min(minX, p->position.x);
      maxX = std::max(maxX, p->position.x);
   }
   EXPECT_GT(maxX - minX, 8.0f) << "spread over the whole width";
}

TEST_F(M2dParticleEmitterTest, SingleParticleStaysAndNeverDies)
{
   m2dParticleEmitter* emitter = playing(m2dVector(3.0f, 4.0f));
   on(emitter, "$P.setSingleParticle(true);");
   for (int i = 0; i < 4; i++)
      step(1.5f);
   ASSERT_EQ(emitter->getLiveCount(), 1u);
   const m2dParticleNode* particle = emitter->firstParticle();
   EXPECT_EQ(particle->position, m2dVector(3.0f, 4.0f));
   EXPECT_EQ(particle->velocity, m2dVector(0.0f, 0.0f));
   // Six seconds of updates have taken the age past the default life of 2 s, which would have
   // removed an ordinary particle.
   EXPECT_GT(particle->age, particle->life);
   on(emitter, "$P.setSingleParticle(false);");
   EXPECT_EQ(emitter->getLiveCount(), 0u);
}

TEST_F(M2dParticleEmitterTest, AttachingPositionKeepsParticlesInPlace)
{
   m2dParticleEmitter* emitter = playing(m2dVector(3.0f, 4.0f));
   step(0.5f);
   std::vector<m2dVector> before;
   for (const m2dParticleNode* p : particlesOf(emitter))
      before.push_back(p->position);
   on(emitter, "$P.setAttachPositionToEmitter(true);");
   // Attaching rewrites stored positions relative to the effect at (3, 4), so nothing jumps on
   // screen. Detaching adds the effect's place back, exact only to float rounding.
   EXPECT_EQ(particlesOf(emitter).back()->position, before.back() - m2dVector(3.0f, 4.0f));
   on(emitter, "$P.setAttachPositionToEmitter(false);");
   std::vector<m2dVector> after;
   for (const m2dParticleNode* p : particlesOf(emitter))
      after.push_back(p->position);
   ASSERT_EQ(after.size(), before.size());
   for (size_t i = 0; i < after.size(); i++)
   {
      EXPECT_NEAR(after[i].x, before[i].x, 1e-5f);
      EXPECT_NEAR(after[i].y, before[i].y, 1e-5f);
   }
}

TEST_F(M2dParticleEmitterTest, TheSameSeedGivesTheSameParticles)
{
   auto runOnce = [this]() {
      // The seed must be set before the effect is made and played, so that every draw of the run
      // comes after it.
      gSceneRandom.setSeed(99);
      m2dParticleEmitter* emitter = playing(m2dVector(0.0f, 0.0f), m2dVector(6.0f, 3.0f));
      emitter->setEmitterType(m2dParticleEmitter::Area);
      emitter->setOrientationMode(m2dParticleEmitter::Random);
      emitter->setFixedAspect(false);
      setGraph(emitter, m2dParticleEmitter::QuantityVar, 20.0f);
      setGraph(emitter, m2dParticleEmitter::SizeYVar, 1.0f);
      setGraph(emitter, m2dParticleEmitter::RandomMotionBase, 30.0f);
      setGraph(emitter, m2dParticleEmitter::SpinVar, 90.0f);
      std::vector<F32> values;
      for (int i = 0; i < 5; i++)
         step(0.3f);
      for (const m2dParticleNode* p : particlesOf(emitter))
         values.insert(values.end(), {p->position.x, p->position.y, p->velocity.x, p->velocity.y, p->angle,
                                      p->size.y, p->life});
      // Without the deletion the first effect would go on drawing from the shared generator during
      // the second run, and the two sequences would differ.
      effect->deleteObject();
      return values;
   };
   const std::vector<F32> first = runOnce();
   // Guards the comparison below, which two empty lists would also pass.
   EXPECT_FALSE(first.empty());
   EXPECT_EQ(runOnce(), first);
}
} // namespace
