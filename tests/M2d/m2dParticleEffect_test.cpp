// Particle effects: the emitter list, playing and stopping, the life modes, deletion
// from the stop callback, and the graph-editing script methods the effect and the
// emitter share.
#include "m2dParticleTestSupport.h"

namespace
{
using M2dParticleEffectTest = M2dParticleTest;

TEST_F(M2dParticleEffectTest, PlayNeedsEmittersAndAScene)
{
   m2dParticleEffect* empty = makeEffect(0);
   EXPECT_FALSE(empty->playEffect(true));
   EXPECT_TRUE(capture.contains("m2dParticleEffect::playEffect() - Cannot Play; no emitters!"));
   EXPECT_FALSE(empty->isPlaying());

   // Has an emitter, so the check for emitters passes and the one for the scene is reached.
   m2dParticleEffect* outside = new m2dParticleEffect;
   ASSERT_TRUE(outside->registerObject());
   outside->addEmitter();
   EXPECT_FALSE(outside->playEffect(true));
   EXPECT_TRUE(capture.contains("m2dParticleEffect::playEffect() - Cannot Play; not in a scene!"));
   EXPECT_FALSE(outside->isPlaying());
   outside->deleteObject();
}

TEST_F(M2dParticleEffectTest, EmittersAreNamedMovedAndFound)
{
   m2dParticleEffect* effect = makeEffect(3);
   std::vector<m2dParticleEmitter*> emitters = {emitterOf(effect, 0), emitterOf(effect, 1), emitterOf(effect, 2)};
   EXPECT_STREQ(emitters[0]->getEmitterName(), "Emitter_1");
   EXPECT_STREQ(emitters[2]->getEmitterName(), "Emitter_3");
   // Names are matched without regard to case.
   EXPECT_EQ(effect->findEmitterObject("emitter_2"), S32(emitters[1]->getId()));
   EXPECT_EQ(effect->findEmitterObject("Emitter_9"), -1);

   struct Case
   {
      S32 from, to;
      std::vector<U32> order;
   };
   // The rows build on each other: each starts from the order the one before left. The numbers in
   // order are positions in the creation order. The last row tells a move from a swap: taking the
   // third emitter to the front of 0, 1, 2 gives 2, 0, 1, where a swap would give 2, 1, 0.
   const Case cases[] = {{0, 2, {1, 2, 0}}, {2, 0, {0, 1, 2}}, {1, 1, {0, 1, 2}}, {2, 0, {2, 0, 1}}};
   for (const Case& c : cases)
   {
      effect->moveEmitter(c.from, c.to);
      for (U32 i = 0; i < 3; i++)
         EXPECT_EQ(emitterOf(effect, i), emitters[c.order[i]]) << c.from << " to " << c.to;
   }
   // With three emitters, 3 is the first index past the end. The two indices are checked
   // separately, each with its own warning.
   effect->moveEmitter(3, 0);
   EXPECT_TRUE(capture.contains("m2dParticleEffect::moveEmitter() - Invalid From-Emitter-Index (3)"));
   effect->moveEmitter(0, -1);
   EXPECT_TRUE(capture.contains("m2dParticleEffect::moveEmitter() - Invalid To-Emitter-Index (-1)"));

   // An invalid index gives 0 here, whereas findEmitterObject answers -1 for an unknown name.
   EXPECT_EQ(on(effect, "return $P.getEmitterObject(-1);"), "0");
   EXPECT_TRUE(capture.contains("m2dParticleEffect::getEmitterId() - Invalid Emitter Index (-1)"));

   // The argument is an object id, not an index: 1 would be a valid index here, yet it is refused.
   on(effect, "$P.removeEmitter(1);");
   EXPECT_TRUE(capture.contains("m2dParticleEffect::removeEmitter() - Invalid Emitter Id! (1)"));
   // The weak pointer turns null when its object is deleted, which shows that removal deletes the
   // emitter and doesn't merely unlink it. After this, emitters[0] must not be used.
   const SimObjectPtr<m2dParticleEmitter> removed(emitters[0]);
   effect->removeEmitter(S32(emitters[0]->getId()));
   EXPECT_EQ(effect->getEmitterCount(), 2u);
   EXPECT_TRUE(removed.isNull());

   effect->clearEmitters();
   EXPECT_EQ(on(effect, "return $P.getEmitterCount();"), "0");
   // The number in the name counts the emitters ever added, so clearing the list doesn't start it
   // again at 1.
   const S32 fourth = effect->addEmitter();
   EXPECT_EQ(on(effect, "return " + std::to_string(fourth) + ".getEmitterName();"), "Emitter_4");
}

TEST_F(M2dParticleEffectTest, LifeModesByScript)
{
   m2dParticleEffect* effect = makeEffect(1);
   struct Case
   {
      const char* call;
      const char* expected;
      // Null where no warning is checked; such a row doesn't prove that the call was silent.
      const char* warning;
   };
   // The rows share one effect, so a refused call shows by the mode and time of the row before
   // staying in place. An unknown mode name gives INFINITE, and INFINITE drops the time it was
   // passed.
   const Case cases[] = {
      {"$P.setEffectLifeMode(cycle, 2);", "CYCLE 2.000000", nullptr},
      {"$P.setEffectLifeMode(KILL);", "CYCLE 2.000000", "Missing 'time' parameter for selected mode!"},
      {"$P.setEffectLifeMode(STOP);", "CYCLE 2.000000", "Missing 'time' parameter for selected mode!"},
      {"$P.setEffectLifeMode(KILL, 0);", "CYCLE 2.000000", "'time' parameter has to be greater than zero!"},
      {"$P.setEffectLifeMode(stop, 3);", "STOP 3.000000", nullptr},
      {"$P.setEffectLifeMode(infinite, 5);", "INFINITE 0.000000", nullptr},
      {"$P.setEffectLifeMode(whatever, 5);", "INFINITE 0.000000", nullptr},
   };
   for (const Case& c : cases)
   {
      // Two neighbouring rows expect the same warning; without this, the first one's would satisfy
      // the second.
      capture.clear();
      on(effect, c.call);
      EXPECT_EQ(on(effect, "return $P.getEffectLifeMode();"), c.expected) << c.call;
      if (c.warning)
      {
         EXPECT_TRUE(capture.contains(std::string("m2dParticleEffect::setEffectLifeMode() - ") + c.warning)) << c.call;
      }
   }
}

TEST_F(M2dParticleEffectTest, CycleRestartsWithItsParticlesCleared)
{
   m2dParticleEffect* effect = makeEffect(1);
   effect->setLifeMode(m2dParticleEffect::Cycle, 2.0f);
   ASSERT_TRUE(effect->playEffect(true));
   // Three steps reach 1.5 s, still inside the cycle of 2 s; the fourth reaches its end.
   for (int i = 0; i < 3; i++)
      step(0.5f);
   EXPECT_GT(emitterOf(effect)->getLiveCount(), 0u);
   step(0.5f);
   // The age starts again at exactly 0, and the step after it gives 0.5, not 2.5. Steps of 0.5 add
   // up without rounding, so exact comparison works.
   EXPECT_EQ(effect->getAge(), 0.0f);
   EXPECT_EQ(emitterOf(effect)->getLiveCount(), 0u);
   EXPECT_TRUE(effect->isPlaying());
   step(0.5f);
   EXPECT_EQ(effect->getAge(), 0.5f);
}

TEST_F(M2dParticleEffectTest, KillStopsEmittingThenDeletesOnceTheParticlesAreGone)
{
   run("$Stops = 0; function m2dParticleEffect::onStopEffect(%this) { $Stops++; $StopAge = $Age; }");
   m2dParticleEffect* effect = makeEffect(1);
   // Gives the particles a life of three seconds. Emission ends at 1 s, so the last particles die
   // at about 4 s, which is the age expected of the callback below.
   emitterOf(effect)->getGraph(m2dParticleEmitter::ParticleLifeBase).setBounds(1000.0f, 0.0f, 1000.0f, 3.0f);
   effect->setLifeMode(m2dParticleEffect::Kill, 1.0f);
   // Ids of deleted objects are handed out again: a weak reference tells deletion apart.
   const SimObjectPtr<m2dParticleEffect> alive(effect);
   ASSERT_TRUE(effect->playEffect(true));
   F32 age = 0.0f;
   F32 pausedAt = -1.0f;
   while (alive && age < 10.0f)
   {
      // Set before the step, since the callback runs inside it and reads the age the effect has at
      // the step's end.
      Con::setFloatVariable("$Age", age + 0.25f);
      step(0.25f);
      age += 0.25f;
      // The step may just have deleted the effect, so alive is asked again before its emitter is
      // touched.
      if (pausedAt < 0.0f && alive && emitterOf(effect)->isPaused())
         pausedAt = age;
   }
   // Four steps of 0.25 s add up to exactly 1, the time of the life mode.
   EXPECT_EQ(pausedAt, 1.0f);
   EXPECT_EQ(run("return $Stops;"), "1");
   // The tolerance leaves room for one step of 0.25 s either way.
   EXPECT_NEAR(Con::getFloatVariable("$StopAge"), 4.0f, 0.3f);
   EXPECT_TRUE(alive.isNull());
}

TEST_F(M2dParticleEffectTest, StopEffectWaitsOrStopsAtOnce)
{
   run("$Stops = 0; function m2dParticleEffect::onStopEffect(%this) { $Stops++; }");
   m2dParticleEffect* effect = makeEffect(1);
   ASSERT_TRUE(effect->playEffect(true));
   step(0.5f);
   // Without arguments the effect waits for its live particles and isn't deleted afterwards. It
   // counts as stopping until they are gone, and the callback comes only then.
   on(effect, "$P.stopEffect();");
   EXPECT_TRUE(effect->isStopping());
   EXPECT_GT(emitterOf(effect)->getLiveCount(), 0u);
   for (int i = 0; i < 6 && effect->isPlaying(); i++)
      step(0.5f);
   EXPECT_FALSE(effect->isPlaying());
   EXPECT_EQ(run("return $Stops;"), "1");
   const SimObjectPtr<m2dParticleEffect> alive(effect);
   step(0.5f);
   // One more step has passed since the stop, so a pending deletion would have shown by now. The
   // assertion is fatal because the effect is used again below.
   ASSERT_FALSE(alive.isNull());

   // The arguments are whether to wait for the particles and whether to delete the effect. Even on
   // an effect that has already stopped, this runs the callback a second time.
   on(effect, "$P.stopEffect(false, true);");
   EXPECT_EQ(run("return $Stops;"), "2");
   // The deletion is left to the scene's next update; no time has to pass for it.
   step(0.0f);
   EXPECT_TRUE(alive.isNull());
}

TEST_F(M2dParticleEffectTest, DeletionWhilePlaying)
{
   run("$Stops = 0; function m2dParticleEffect::onStopEffect(%this) { $Stops++; $Registered = isObject(%this); }");
   // A safe deletion waits for the particles to die.
   m2dParticleEffect* waiting = makeEffect(1);
   ASSERT_TRUE(waiting->playEffect(true));
   step(0.5f);
   const SimObjectPtr<m2dParticleEffect> alive(waiting);
   // Works through the ordinary stop: the emitters pause, the kill flag is set, and the effect is
   // deleted once its last particle has died.
   waiting->safeDelete();
   EXPECT_TRUE(emitterOf(waiting)->isPaused());
   EXPECT_TRUE(waiting->getKillOnStop());
   for (int i = 0; i < 8 && alive; i++)
      step(0.5f);
   EXPECT_TRUE(alive.isNull());
   EXPECT_EQ(run("return $Stops;"), "1");

   // A stopped effect whose kill flag stopEffect(true, true) set is still deleted.
   m2dParticleEffect* flagged = makeEffect(1);
   // This effect never played, so stopping it sets the flag without running the callback; the
   // count at the end of the test relies on that.
   flagged->stopEffect(true, true);
   EXPECT_TRUE(flagged->getKillOnStop());
   const SimObjectPtr<m2dParticleEffect> flaggedAlive(flagged);
   flagged->safeDelete();
   step(0.0f);
   EXPECT_TRUE(flaggedAlive.isNull());

   // Deleted outright, it halts while still registered.
   m2dParticleEffect* deleted = makeEffect(1);
   ASSERT_TRUE(deleted->playEffect(true));
   step(0.5f);
   on(deleted, "$P.delete();");
   // The two stops are those of the first and the last effect. Each callback overwrites
   // $Registered, so the 1 belongs to the outright deletion.
   EXPECT_EQ(run("return $Stops SPC $Registered;"), "2 1");
}

TEST_F(M2dParticleEffectTest, InvisibleOnlyEmitterFinishesInTheUpdateTheModeTriggers)
{
   m2dParticleEffect* effect = makeEffect(1);
   effect->setLifeMode(m2dParticleEffect::Stop, 1.0f);
   ASSERT_TRUE(effect->playEffect(true));
   // An invisible emitter gives the effect nothing to wait for. The mode triggers in the second
   // step, at 1 s, and the effect must end in that same step and not one update later.
   emitterOf(effect)->setVisible(false);
   step(0.5f);
   EXPECT_TRUE(effect->isPlaying());
   step(0.5f);
   EXPECT_FALSE(effect->isPlaying());
}

TEST_F(M2dParticleEffectTest, StopCallbackMayDeleteTheEffectOrAnEmitter)
{
   // What the callback destroys is still in use by the code that called it: the effect itself, one
   // of its emitters, or the whole list.
   const char* callbacks[] = {
      "function m2dParticleEffect::onStopEffect(%this) { %this.delete(); }",
      "function m2dParticleEffect::onStopEffect(%this) { %this.getEmitterObject(0).delete(); }",
      "function m2dParticleEffect::onStopEffect(%this) { %this.clearEmitters(); }",
   };
   for (const char* callback : callbacks)
   {
      // Defining the function again replaces the callback of the round before.
      run(callback);
      // Stopped at once, halted by a new emitter, stopped by its life mode, deleted while playing.
      m2dParticleEffect* byStop = makeEffect(2);
      byStop->playEffect(true);
      step(0.1f);
      // The callback runs inside this call, so byStop may be gone when it returns and isn't used
      // again. The same holds for byAdd after addEmitter.
      on(byStop, "$P.stopEffect(false);");
      m2dParticleEffect* byAdd = makeEffect(2);
      byAdd->playEffect(true);
      on(byAdd, "$P.addEmitter();");
      m2dParticleEffect* byMode = makeEffect(2);
      byMode->setLifeMode(m2dParticleEffect::Stop, 0.1f);
      // With both emitters hidden, the effect stops within the update that reaches 0.1 s, so the
      // callback runs while the scene is being updated.
      emitterOf(byMode, 0)->setVisible(false);
      emitterOf(byMode, 1)->setVisible(false);
      byMode->playEffect(true);
      m2dParticleEffect* byDelete = makeEffect(2);
      byDelete->playEffect(true);
      // One step ends byMode and lets byDelete emit, so that it is deleted with the callback still
      // to come.
      step(0.2f);
      on(byDelete, "$P.delete();");
      // One more update, in which a pointer to something already freed would be followed.
      step(0.1f);
   }
   // Nothing is compared in this test: it fails by crashing, or by a report in a build with
   // sanitizers.
   SUCCEED() << "the sanitizers watch the frees";
}

TEST_F(M2dParticleEffectTest, GraphMethodsOfBothClasses)
{
   m2dParticleEffect* effect = makeEffect(1);
   m2dParticleEmitter* emitter = emitterOf(effect);
   // The effect and the emitter go through the same calls and must give the same answers.
   for (SimObject* object : std::vector<SimObject*>{effect, emitter})
   {
      on(object, "$P.selectGraph(emissionangle_base);");
      // The result is the index of the new key. It is 1 and not 0 because the graph already has a
      // key at time 0.
      EXPECT_EQ(on(object, "return $P.addDataKey(1, 2.9);"), "1");
      EXPECT_EQ(on(object, "return $P.addDataKey(2, -2.9);"), "2");
      // Script gets graph values as whole numbers cut toward zero: 2.9 gives 2 and -2.9 gives -2,
      // where rounding down would give -3. getDataKey still returns the full value.
      EXPECT_EQ(on(object, "return $P.getGraphValue(1);"), "2");
      EXPECT_EQ(on(object, "return $P.getGraphValue(2);"), "-2");
      EXPECT_EQ(on(object, "return $P.getDataKey(1);"), "1.000000 2.900000");
      EXPECT_EQ(on(object, "return $P.getDataKeyCount();"), "3");
      EXPECT_EQ(on(object, "return $P.getMinValue() SPC $P.getMaxValue() SPC $P.getMinTime() SPC $P.getMaxTime();"),
                "-3600 3600 0 1000");
      // The first key can't be removed, and clearDataKeys leaves it too, so the count ends at 1: a
      // graph keeps at least one key.
      EXPECT_EQ(on(object, "return $P.removeDataKey(0);"), "0");
      EXPECT_EQ(on(object, "return $P.setTimeRepeat(1);"), "1");
      EXPECT_EQ(on(object, "return $P.getTimeRepeat();"), "1");
      EXPECT_EQ(on(object, "return $P.clearDataKeys();"), "1");
      EXPECT_EQ(on(object, "return $P.getDataKeyCount();"), "1");
   }
}

TEST_F(M2dParticleEffectTest, GraphMethodsWithoutASelectedGraphWarnPerClass)
{
   m2dParticleEffect* effect = makeEffect(1);
   struct Case
   {
      const char* call;
      const char* result;
      // The method name in the warning isn't always the one called: setDataKeyValue warns as
      // setDataKey on the effect, and getDataKey as getDataKeyTime on both classes.
      const char* effectMethod;
      const char* emitterMethod;
   };
   // Failure gives 0 except in addDataKey, where 0 could be taken for a key's index and -1 is
   // returned.
   const Case cases[] = {
      {"addDataKey(0, 1)", "-1", "addDataKey", "addDataKey"},
      {"removeDataKey(1)", "0", "removeDataKey", "removeDataKey"},
      {"clearDataKeys()", "0", "clearDataKeys", "clearDataKeys"},
      {"setDataKeyValue(0, 1)", "0", "setDataKey", "setDataKeyValue"},
      {"getDataKey(0)", "0.000000 0.000000", "getDataKeyTime", "getDataKeyTime"},
      {"getDataKeyCount()", "0", "getDataKeyCount", "getDataKeyCount"},
      {"getMinValue()", "0", "getMinValue", "getMinValue"},
      {"getMaxValue()", "0", "getMaxValue", "getMaxValue"},
      {"getMinTime()", "0", "getMinTime", "getMinTime"},
      {"getMaxTime()", "0", "getMaxTime", "getMaxTime"},
      {"getGraphValue(0)", "0", "getGraphValue", "getGraphValue"},
      {"setTimeRepeat(1)", "0", "setTimeRepeat", "setTimeRepeat"},
      {"getTimeRepeat()", "0", "getTimeRepeat", "getTimeRepeat"},
   };
   struct Owner
   {
      SimObject* object;
      const char* className;
      // Chooses which of the two method names of a Case the warning must carry.
      bool emitter;
   };
   const Owner owners[] = {{effect, "m2dParticleEffect", false}, {emitterOf(effect), "m2dParticleEmitter", true}};
   for (const Owner& owner : owners)
   {
      // Neither object has had a graph selected yet, and a selection that fails leaves it so for
      // the calls below.
      on(owner.object, "$P.selectGraph(noGraphOfThisName);");
      EXPECT_TRUE(capture.contains(std::string(owner.className) +
                                   "::selectGraph() - Invalid Graph Selected! (noGraphOfThisName)"));
      for (const Case& c : cases)
      {
         // The log is emptied for each call, so the warning found must come from this one and not
         // from a neighbour.
         capture.clear();
         EXPECT_EQ(on(owner.object, std::string("return $P.") + c.call + ";"), c.result) << c.call;
         const std::string warning = std::string(owner.className) + "::" +
                                     (owner.emitter ? c.emitterMethod : c.effectMethod) + "() - No Graph Selected!";
         EXPECT_TRUE(capture.contains(warning)) << warning;
      }
   }
}
} // namespace
