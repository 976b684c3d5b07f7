// Particle effect and emitter records and files: round trips through files and
// streams, the emitter record's bytes, the file operations' failures, and hostile
// records (cut short, huge counts, numbers that are not numbers, modes outside their
// tables), after which the effect still plays, saves and deletes cleanly.
#include "core/memStream.h"
#include "m2dParticleTestSupport.h"
#include "m2dStreamTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
// Writes effects and emitters to files or memory streams, reads them back, and compares the result
// or expects a refusal. recordOf() turns an object into bytes, load() feeds bytes to an existing
// object, and the tests in between may cut or patch those bytes. After damaged input, exercise()
// runs the same target through play, update, draw, stop and save, so leftovers of a failed load
// would show up there. The file functions behave differently from the plain streams: saving to a
// file stops the effect, while a stream record keeps its live particles.
class M2dParticleStreamTest : public M2dParticleTest
{
protected:
   void SetUp() override
   {
      M2dParticleTest::SetUp();
      // The file tests save to paths below game, so the directory has to exist first.
      tempDir.makeDir("game");
   }

   static void setGraph(m2dParticleEmitter* emitter, m2dParticleEmitter::Graph graph, F32 value)
   {
      emitter->getGraph(graph).resetDataKeys();
      emitter->getGraph(graph).setDataKeyValue(0, value);
   }

   /// A playing effect of one emitter with three live particles, each drawn differently.
   m2dParticleEffect* effectWithThreeParticles()
   {
      m2dParticleEffect* effect = makeEffect(1);
      m2dParticleEmitter* emitter = emitterOf(effect);
      setGraph(emitter, m2dParticleEmitter::QuantityBase, 4.0f);
      // All three particles are born in the same update and share an age, so the variation in
      // width is what tells them apart.
      setGraph(emitter, m2dParticleEmitter::SizeXVar, 3.0f);
      setGraph(emitter, m2dParticleEmitter::RedLife, 0.3f);
      emitter->getGraph(m2dParticleEmitter::VisibilityLife).addDataKey(1.0f, 0.0f);
      effect->playEffect(true);
      // 4 a second x 0.75 s gives exactly three particles.
      step(0.75f);
      return effect;
   }

   std::string recordOf(m2dParticleEmitter* emitter)
   {
      GrowableMemStream stream;
      EXPECT_TRUE(emitter->saveStream(stream, graph->takeSaveSerial(), 0));
      return m2dTest::bytesOf(stream);
   }

   std::string recordOf(m2dParticleEffect* effect)
   {
      GrowableMemStream stream;
      // A fresh serial for each call matters: an effect already written under a serial writes
      // nothing the second time, and the returned record would be empty.
      EXPECT_TRUE(effect->saveStream(stream, graph->takeSaveSerial(), 1));
      return m2dTest::bytesOf(stream);
   }

   bool load(m2dParticleEmitter* emitter, const std::string& bytes)
   {
      GrowableMemStream stream;
      m2dTest::fill(stream, bytes);
      Vector<m2dSceneObject*> objects;
      // The result is passed on unchecked, since many callers expect the load to fail.
      return emitter->loadStream(stream, graph, objects, true);
   }

   bool load(m2dParticleEffect* effect, const std::string& bytes)
   {
      GrowableMemStream stream;
      m2dTest::fill(stream, bytes);
      Vector<m2dSceneObject*> objects;
      return effect->loadStream(stream, graph, objects, true);
   }

   /// What a failed or odd load must leave possible.
   void exercise(m2dParticleEffect* effect)
   {
      effect->playEffect(false);
      step(0.25f);
      effect->renderObject(RectF(-50.0f, -50.0f, 100.0f, 100.0f), RectF(-50.0f, -50.0f, 100.0f, 100.0f));
      effect->stopEffect(false, false);
      // The bytes are dropped; the check is the EXPECT_TRUE inside recordOf(), which fails if the
      // effect can no longer be saved.
      recordOf(effect);
   }

   static size_t find(const std::string& bytes, const char* tag) { return bytes.find(tag); }

   static void patchU32(std::string& bytes, size_t at, U32 value)
   {
      // Replaces four bytes with four, so the record keeps its length and offsets worked out
      // earlier stay valid.
      bytes.replace(at, 4, m2dTest::u32Bytes(value));
   }
   static void patchF32(std::string& bytes, size_t at, F32 value)
   {
      U32 bits = 0;
      // Copies the bit pattern unchanged, which lets a NaN reach the record as it is.
      std::memcpy(&bits, &value, 4);
      patchU32(bytes, at, bits);
   }
};

void expectSameGraph(const m2dGraphField& a, const m2dGraphField& b)
{
   // The counts must match before the loop, because it uses one index for both graphs. A fatal
   // failure here leaves only this helper, and the calling test carries on.
   ASSERT_EQ(a.getDataKeyCount(), b.getDataKeyCount());
   for (U32 i = 0; i < a.getDataKeyCount(); i++)
   {
      EXPECT_EQ(a.getDataKeyTime(i), b.getDataKeyTime(i));
      EXPECT_EQ(a.getDataKeyValue(i), b.getDataKeyValue(i));
   }
   EXPECT_EQ(a.getTimeRepeat(), b.getTimeRepeat());
}

TEST_F(M2dParticleStreamTest, APlayingEffectIsSavedStoppedAndLoadsStopped)
{
   // The script callback counts the stops, so the test can tell that saving and loading each stop
   // a playing effect exactly once.
   run("$Stops = 0; function m2dParticleEffect::onStopEffect(%this) { $Stops++; }");
   m2dParticleEffect* effect = effectWithThreeParticles();
   effect->addEmitter();
   effect->playEffect(true);
   step(0.75f);
   // Extra keys and a repeat value make the graphs differ from their defaults. Otherwise a load
   // that restored nothing would still compare equal.
   effect->getGraph(m2dParticleEffect::SpeedScale).addDataKey(3.0f, 2.5f);
   emitterOf(effect, 1)->getGraph(m2dParticleEmitter::SpinBase).addDataKey(2.0f, 40.0f);
   emitterOf(effect, 1)->getGraph(m2dParticleEmitter::SpinBase).setTimeRepeat(2.0f);
   emitterOf(effect, 0)->setEmitterName("Sparks");
   emitterOf(effect, 1)->setEmitterName("");
   ASSERT_TRUE(effect->isPlaying());
   // Counting restarts here so that stops during the setup are left out.
   run("$Stops = 0;");

   ASSERT_TRUE(effect->saveEffect("game/sparks.eff"));
   EXPECT_EQ(run("return $Stops;"), "1");
   EXPECT_FALSE(effect->isPlaying());

   // The target starts with three emitters and is playing, so the load has to stop it and replace
   // its emitters rather than add to them.
   m2dParticleEffect* loaded = makeEffect(3);
   loaded->playEffect(true);
   ASSERT_TRUE(loaded->loadEffect("game/sparks.eff"));
   EXPECT_EQ(run("return $Stops;"), "2");
   EXPECT_FALSE(loaded->isPlaying());
   ASSERT_EQ(loaded->getEmitterCount(), 2u);
   EXPECT_STREQ(emitterOf(loaded, 0)->getEmitterName(), "Sparks");
   // The emitter whose name was set to an empty string comes back named after its index.
   EXPECT_STREQ(emitterOf(loaded, 1)->getEmitterName(), "Emitter_1");
   for (U32 g = 0; g < m2dParticleEffect::GraphCount; g++)
      expectSameGraph(effect->getGraph(m2dParticleEffect::Graph(g)), loaded->getGraph(m2dParticleEffect::Graph(g)));
   for (U32 e = 0; e < 2; e++)
   {
      // Saving to the file stopped the effect first, so no live particles reach the loaded
      // emitters.
      EXPECT_EQ(emitterOf(loaded, e)->getLiveCount(), 0u);
      for (U32 g = 0; g < m2dParticleEmitter::GraphCount; g++)
         expectSameGraph(emitterOf(effect, e)->getGraph(m2dParticleEmitter::Graph(g)),
                         emitterOf(loaded, e)->getGraph(m2dParticleEmitter::Graph(g)));
   }
}

TEST_F(M2dParticleStreamTest, LiveParticlesKeepTheirOrderPlaceSizeAndColour)
{
   m2dParticleEmitter* source = emitterOf(effectWithThreeParticles());
   ASSERT_EQ(source->getLiveCount(), 3u);
   m2dParticleEmitter* target = emitterOf(makeEffect(1));
   // Goes through a stream, not a file, because a file save would stop the effect and lose the
   // particles under test.
   ASSERT_TRUE(load(target, recordOf(source)));

   const std::vector<m2dParticleNode*> before = particlesOf(source), after = particlesOf(target);
   ASSERT_EQ(after.size(), 3u);
   for (size_t i = 0; i < 3; i++)
   {
      EXPECT_EQ(after[i]->position, before[i]->position);
      EXPECT_EQ(after[i]->size, before[i]->size);
      EXPECT_EQ(after[i]->age, before[i]->age);
      // Colours may differ by one step of an 8-bit channel, while position, size and age must
      // match exactly.
      for (U32 c = 0; c < 4; c++)
         EXPECT_NEAR(after[i]->colour[c], before[i]->colour[c], 1.0f / 255.0f);
   }
   // If the sizes were all equal, the loop above could not notice particles loaded in the wrong
   // order.
   EXPECT_NE(before[0]->size, before[2]->size);
}

TEST_F(M2dParticleStreamTest, AnAnimatedEmitterRestoresItsControllers)
{
   run("datablock m2dAnimationDatablock(Spin) { imageMap = Cells; animationFrames = \"0 1 2 3\"; "
       "animationTime = 1; animationCycle = true; };");
   m2dParticleEffect* effect = effectWithThreeParticles();
   m2dParticleEmitter* source = emitterOf(effect);
   ASSERT_TRUE(source->setAnimationName("Spin"));
   effect->playEffect(true);
   // Particles born in an update start ageing in the next.
   step(0.5f);
   // The first step emits two particles and this one a third. The older two are now 0.25 s old,
   // which is one frame of a four-frame animation lasting 1 s.
   step(0.25f);
   ASSERT_EQ(source->getLiveCount(), 3u);
   // Index 2 is the oldest particle. Its being past frame 0 shows that the zeros found after the
   // load are a restart and not just an animation that never moved.
   ASSERT_NE(particlesOf(source)[2]->animationController.getFrameIndex(), 0u);

   m2dParticleEmitter* target = emitterOf(makeEffect(1));
   ASSERT_TRUE(load(target, recordOf(source)));
   EXPECT_TRUE(target->getUsingAnimation());
   EXPECT_STREQ(target->getAnimationName(), "Spin");
   EXPECT_STREQ(target->getAnimationController().getCurrentAnimationName(), "Spin");
   ASSERT_EQ(target->getLiveCount(), 3u);
   for (m2dParticleNode* particle : particlesOf(target))
   {
      EXPECT_STREQ(particle->animationController.getCurrentAnimationName(), "Spin");
      EXPECT_EQ(particle->animationController.getFrameIndex(), 0u);
      EXPECT_FALSE(particle->animationController.isFinished());
   }
}

TEST_F(M2dParticleStreamTest, AnEffectIsWrittenOncePerSaveSerialAndFilesTakeANewSerial)
{
   m2dParticleEffect* effect = makeEffect(1);
   GrowableMemStream stream;
   const U32 serial = graph->takeSaveSerial();
   ASSERT_TRUE(effect->saveStream(stream, serial, 1));
   const U32 once = stream.getPosition();
   // The second save under the same serial succeeds but adds no bytes, so an effect reached twice
   // in one save is stored once.
   ASSERT_TRUE(effect->saveStream(stream, serial, 1));
   EXPECT_EQ(stream.getPosition(), once);

   const std::vector<std::function<bool()>> saves = {
      [&] { return effect->saveEffect("game/a.eff"); },
      [&] { return emitterOf(effect)->saveEmitter("game/a.emi"); },
   };
   for (const std::function<bool()>& save : saves)
   {
      const U32 before = graph->takeSaveSerial();
      ASSERT_TRUE(save());
      // If the serial taken before the save is 5, the save itself takes 6 and the next call
      // returns 7, that is 5 + 2. A difference of 1 would mean that the file reused an old serial.
      EXPECT_EQ(graph->takeSaveSerial(), before + 2);
   }
}

TEST_F(M2dParticleStreamTest, ASmallEmitterFileHoldsItsFieldsInOrder)
{
   m2dParticleEmitter* emitter = emitterOf(makeEffect(1));
   // Most settings get values other than their defaults, so that a field left out or swapped
   // changes the bytes.
   emitter->setEmitterName("Small");
   emitter->getGraphSet().select("speed_base");
   emitter->setFixedAspect(false);
   emitter->setFixedForceAngle(90.0f);
   emitter->setOrientationMode(m2dParticleEmitter::Random);
   emitter->setAlignAngleOffset(15.0f);
   emitter->setKeepAligned(true);
   emitter->setRandomAngleOffset(5.0f);
   emitter->setRandomArc(90.0f);
   emitter->setFixedAngleOffset(30.0f);
   emitter->setEmitterType(m2dParticleEmitter::Area);
   emitter->setPivotPoint(m2dVector(0.25f, 0.75f));
   emitter->setLinkEmissionRotation(true);
   emitter->setAttachRotationToEmitter(true);
   emitter->setFirstInFrontOrder(true);
   ASSERT_TRUE(emitter->setImageMap("Cells", 2));
   ASSERT_TRUE(emitter->saveEmitter("game/small.emi"));

   GrowableMemStream expected;
   expected.write(4, "2DPE");
   expected.writeU32(1);
   expected.writeU32(m2dParticleEmitter::GraphCount);
   const U32 graphSerial = graph->takeSaveSerial();
   // Each curve is written by its own saveStream(), so this test fixes the order and names of the
   // graphs but not the layout inside one.
   for (const m2dGraphSet::Record& record : emitter->getGraphSet().getRecords())
   {
      expected.writeString(record.name);
      record.graph->saveStream(expected, graphSerial, 0);
   }
   expected.writeU8(1);
   expected.writeString("speed_base");
   expected.writeString("Small");
   for (U32 i = 0; i < 4; i++)
   {
      expected.writeF32(emitter->getLocalQuadCorners()[i].x);
      expected.writeF32(emitter->getLocalQuadCorners()[i].y);
   }
   expected.writeF32(0.0f); // emission remainder
   expected.writeU8(0); // paused
   expected.writeU8(0); // fixed aspect
   // The direction is derived from the force angle, so it is taken from the emitter, while the
   // angle after it is spelled out.
   expected.writeF32(emitter->getFixedForceDirection().x);
   expected.writeF32(emitter->getFixedForceDirection().y);
   expected.writeF32(90.0f);
   expected.writeU32(m2dParticleEmitter::Random);
   expected.writeF32(15.0f);
   expected.writeU8(1); // keep aligned
   expected.writeF32(5.0f);
   expected.writeF32(90.0f);
   expected.writeF32(30.0f);
   expected.writeU32(m2dParticleEmitter::Area);
   expected.writeF32(0.25f);
   expected.writeF32(0.75f);
   // Four flags are on: effect emission by default, and the linked emission rotation, attached
   // rotation and first-in-front order set above.
   for (U8 flag : {1, 1, 0, 0, 0, 1, 1}) // effect emission .. first in front
      expected.writeU8(flag);
   expected.writeU8(0); // paused, again
   expected.writeU8(0); // using animation
   expected.writeString("Cells");
   expected.writeU32(2);
   expected.writeU32(0); // particles
   EXPECT_EQ(tempDir.readFile("game/small.emi"), m2dTest::bytesOf(expected));

   // The same file is then loaded into a fresh emitter, which shows that the reader agrees with
   // the layout just checked.
   m2dParticleEmitter* loaded = emitterOf(makeEffect(1));
   ASSERT_TRUE(loaded->loadEmitter("game/small.emi"));
   EXPECT_STREQ(loaded->getEmitterName(), "Small");
   EXPECT_STREQ(loaded->getGraphSet().getSelectedGraphName(), "speed_base");
   EXPECT_EQ(loaded->getPivotPoint(), m2dVector(0.25f, 0.75f));
   EXPECT_EQ(loaded->getEmitterType(), m2dParticleEmitter::Area);
   EXPECT_STREQ(loaded->getImageMapName(), "Cells");
   EXPECT_EQ(loaded->getImageMapFrame(), 2u);
}

TEST_F(M2dParticleStreamTest, FileOperationsRefuseWithTheirMessages)
{
   // Registered but never added to a scene, which is the state the first two cases need. The loose
   // emitter likewise belongs to no effect.
   m2dParticleEffect* outside = new m2dParticleEffect;
   ASSERT_TRUE(outside->registerObject());
   outside->addEmitter();
   m2dParticleEmitter* loose = new m2dParticleEmitter;
   ASSERT_TRUE(loose->registerObject());
   m2dParticleEffect* effect = makeEffect(1);

   const struct
   {
      std::function<bool()> call;
      std::string message;
   } cases[] = {
      {[&] { return outside->saveEffect("game/x.eff"); },
       "m2dParticleEffect::saveEffect() - Cannot Save-Effect; not in a scene!"},
      {[&] { return outside->loadEffect("game/x.eff"); },
       "m2dParticleEffect::loadEffect() - Cannot Load-Effect; not in a scene!"},
      {[&] { return loose->saveEmitter("game/x.emi"); },
       "m2dParticleEmitter::saveEmitter() - The emitter is not part of a Scene!"},
      {[&] { return loose->loadEmitter("game/x.emi"); },
       "m2dParticleEmitter::loadEmitter() - The emitter is not part of a Scene!"},
      {[&] { return effect->loadEffect("game/missing.eff"); },
       "m2dParticleEffect::loadEffect() - Could not Open File 'game/missing.eff' for Effect Load."},
      {[&] { return emitterOf(effect)->loadEmitter("game/missing.emi"); },
       "m2dParticleEmitter::loadEmitter() - Could not Open File 'game/missing.emi' for Emitter Load."},
   };
   for (const auto& c : cases)
   {
      EXPECT_FALSE(c.call()) << c.message;
      EXPECT_TRUE(capture.contains(c.message)) << c.message;
   }
   loose->deleteObject();
   outside->deleteObject();
}

TEST_F(M2dParticleStreamTest, AGraphTheClassDoesNotHaveFailsTheLoad)
{
   std::string bytes = recordOf(emitterOf(makeEffect(1)));
   const size_t name = find(bytes, "particlelife_base");
   ASSERT_NE(name, std::string::npos);
   // The new name has the same 17 characters, so the rest of the record still lines up and only
   // the lookup of the name can fail.
   bytes.replace(name, 17, "particlelife_xxxx");
   EXPECT_FALSE(load(emitterOf(makeEffect(1)), bytes));
}

TEST_F(M2dParticleStreamTest, AnEffectCutAtAnyByteFailsCleanly)
{
   m2dParticleEffect* source = effectWithThreeParticles();
   const std::string effectBytes = recordOf(source);
   const std::string emitterBytes = recordOf(emitterOf(source));
   m2dParticleEffect* target = makeEffect(1);
   // Tries every proper prefix, from no bytes to one byte short, on the same target. Each load
   // therefore starts from whatever the failed one before it left behind.
   for (size_t length = 0; length < effectBytes.size(); length++)
      ASSERT_FALSE(load(target, effectBytes.substr(0, length))) << length;
   exercise(target);
   for (size_t length = 0; length < emitterBytes.size(); length++)
      ASSERT_FALSE(load(emitterOf(target), emitterBytes.substr(0, length))) << length;
   exercise(target);
   target->safeDelete();
   // An update after the delete request lets the scene run once more with the damaged target on
   // its way out.
   step(0.1f);
}

TEST_F(M2dParticleStreamTest, HostileNumbersFailOrAreMended)
{
   // One emitter without particles or image: the record ends in fixed-size fields.
   m2dParticleEffect* source = makeEffect(1);
   // A remainder other than zero lets the unpatched case tell a restored value from the 0 that a
   // mended NaN becomes.
   emitterOf(source)->setEmissionRemainder(0.5f);
   const std::string bytes = recordOf(source);
   const size_t end = bytes.size();
   // Fifteen bytes of the effect's own fields follow its last emitter, so the tail of the emitter
   // record is counted back from here.
   const size_t emitterEnd = end - 15;
   // Skips the four-byte tag and the four-byte number after it, which leads to the graph count;
   // the emitter record starts the same way.
   const size_t effectGraphs = find(bytes, "2DPF") + 8;
   const size_t emitter = find(bytes, "2DPE");
   // From here the time scale is at 0, the maximum time at 4, the key count at 20 and the first
   // key at 24, with four bytes each for its time and value.
   const size_t firstGraph = find(bytes, "2DGF") + 8;
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   m2dParticleEffect* target = makeEffect(0);
   // Fetches the emitter anew at each use, because every load replaces the emitters and the target
   // starts with none.
   auto loadedEmitter = [&] { return emitterOf(target); };

   const struct
   {
      const char* what;
      std::function<void(std::string&)> patch;
      bool loads;
      std::function<bool()> holds;
   } cases[] = {
      {"effect graph count", [&](std::string& b) { patchU32(b, effectGraphs, 0xFFFFFFFF); }, false, nullptr},
      {"key count", [&](std::string& b) { patchU32(b, firstGraph + 20, 0xFFFFFFFF); }, false, nullptr},
      {"key count past the cap, keys present",
       [&](std::string& b) {
          patchU32(b, firstGraph + 20, 16385);
          // Adds 16384 keys of eight bytes after the one already there, so all 16385 announced
          // keys are present. The load must then fail on the count itself and not on running out
          // of data.
          b.insert(firstGraph + 32, std::string(16384 * 8, '\0'));
       },
       false, nullptr},
      {"emitter count", [&](std::string& b) { patchU32(b, emitter - 4, 0xFFFFFFFF); }, false, nullptr},
      {"emitter graph count", [&](std::string& b) { patchU32(b, emitter + 8, 0xFFFFFFFF); }, false, nullptr},
      {"particle count", [&](std::string& b) { patchU32(b, emitterEnd - 4, 0xFFFFFFFF); }, false, nullptr},
      {"time scale", [&](std::string& b) { patchF32(b, firstGraph, nan); }, false, nullptr},
      {"maximum time", [&](std::string& b) { patchF32(b, firstGraph + 4, nan); }, false, nullptr},
      {"key time", [&](std::string& b) { patchF32(b, firstGraph + 24, nan); }, false, nullptr},
      {"unpatched", [](std::string&) {}, true, [&] { return loadedEmitter()->getEmissionRemainder() == 0.5f; }},
      {"emission remainder", [&](std::string& b) { patchF32(b, emitterEnd - 69, nan); }, true,
       [&] { return loadedEmitter()->getEmissionRemainder() == 0.0f; }},
      {"modes outside their tables",
       [&](std::string& b) {
          // Counting back from the emitter's end, orientation is at 51 and type at 30. The 21
          // bytes between are the mode (4), align offset (4), keep-aligned flag (1) and three
          // angles (12). A field added to the record shifts these numbers.
          patchU32(b, emitterEnd - 51, 7);
          patchU32(b, emitterEnd - 30, 9);
          patchU32(b, end - 8, 4);
       },
       true,
       [&] {
          return loadedEmitter()->getOrientationMode() == m2dParticleEmitter::Fixed &&
                 loadedEmitter()->getEmitterType() == m2dParticleEmitter::Point &&
                 target->getLifeMode() == m2dParticleEffect::Infinite;
       }},
   };
   for (const auto& c : cases)
   {
      // Each case patches its own copy, so the offsets above hold for all of them, including the
      // one that inserts bytes.
      std::string patched = bytes;
      c.patch(patched);
      EXPECT_EQ(load(target, patched), c.loads) << c.what;
      if (c.holds)
      {
         // holds() reads the first emitter, so there must be one; cases that are expected to fail
         // have no such check.
         ASSERT_EQ(target->getEmitterCount(), 1u) << c.what;
         EXPECT_TRUE(c.holds()) << c.what;
      }
      // Runs after refused and accepted loads alike, and the next case uses the same target.
      exercise(target);
   }
}
TEST_F(M2dParticleStreamTest, AnEffectTravelsInsideASceneFile)
{
   m2dParticleEffect* effect = effectWithThreeParticles();
   effect->addEmitter();
   emitterOf(effect, 1)->setEmitterName("Smoke");
   ASSERT_TRUE(graph->saveScene("game/effect.scene"));

   m2dSceneGraph* loaded = new m2dSceneGraph;
   ASSERT_TRUE(loaded->registerObject());
   ASSERT_TRUE(loaded->loadScene("game/effect.scene"));
   Vector<m2dSceneObject*> objects;
   loaded->getProcessList(objects);
   // The effect is the only object in the saved scene; its emitters travel inside its record and
   // are not listed as objects.
   ASSERT_EQ(objects.size(), 1u);
   m2dParticleEffect* copy = dynamic_cast<m2dParticleEffect*>(objects[0]);
   ASSERT_NE(copy, nullptr);
   ASSERT_EQ(copy->getEmitterCount(), 2u);
   EXPECT_STREQ(emitterOf(copy, 1)->getEmitterName(), "Smoke");
   // The copy belongs to the loaded scene, so only the scene is deleted here.
   loaded->deleteObject();
}
} // namespace
