// Frame animations: the datablock's frame list, the controller's frame choice over
// time, ends and restores, dynamic plays, random starts and the "2DAC" stream.
#include "M2d/sprites/m2dAnimationController.h"
#include "core/memStream.h"
#include "m2dSpriteTestSupport.h"

#include <cmath>
#include <vector>

namespace
{
// Plays frame animations on controllers and checks which entry of the frame list they are at, and
// which image map frame that entry shows. The fixture declares two animations over the Cells image
// map, and the tests start them by name, push time in through updateAnimation and read back index,
// region and finished state. Time reaches a controller only as elapsed seconds, so the order and
// size of the updates decide every expected index. Other tests feed in datablocks, frame lists and
// streams that must be refused.
class M2dAnimationTest : public M2dSpriteTest
{
protected:
   void SetUp() override
   {
      // The base set-up has to come first, because both datablocks name Cells, which is not
      // created here. Neither sets animationTime, so the times in the tests rest on a default of
      // one second. Once lists no frames and gets all four of the map's, which is why it ends on
      // index 3.
      M2dSpriteTest::SetUp();
      run("datablock m2dAnimationDatablock(Loop) { imageMap = Cells; animationFrames = \"3 2 1 0\"; };"
          "datablock m2dAnimationDatablock(Once) { imageMap = Cells; animationCycle = false; };");
   }

   /// The image map frame the controller shows, found from its region.
   static S32 shownFrame(const m2dAnimationController& controller)
   {
      // A cell is a quarter of the texture wide, so a left edge of 0.75 gives frame 3. Rounding
      // keeps a slightly inexact edge from dropping to the frame before.
      return S32(std::lround(controller.getFrameRegion().minX * 4.0f));
   }
};

TEST_F(M2dAnimationTest, LoopingAnimationPicksTheEntryOfTheWrappedTime)
{
   m2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Loop", false));
   const struct
   {
      F32 time;
      // Four entries share one second, 0.25 s each: 0.99 s is still in entry 3, and 1.0 s wraps to
      // entry 0.
      U32 index;
   } cases[] = {{0.0f, 0}, {0.25f, 1}, {0.5f, 2}, {0.99f, 3}, {1.0f, 0}};
   F32 now = 0.0f;
   for (const auto& c : cases)
   {
      // The controller takes elapsed time, so the step is the difference from the case before:
      // 0.99 is reached by a step of 0.49, and 1.0 by one of 0.01.
      controller.updateAnimation(c.time - now);
      now = c.time;
      EXPECT_EQ(controller.getFrameIndex(), c.index) << c.time;
      // Loop lists the frames backwards, so index 1 shows frame 2. This tells the position in the
      // list apart from the frame found there.
      EXPECT_EQ(shownFrame(controller), 3 - S32(c.index)) << c.time;
      EXPECT_FALSE(controller.isFinished());
   }
   EXPECT_NE(controller.getTexture().getGLName(), 0u);
}

TEST_F(M2dAnimationTest, NonLoopingAnimationEndsOnItsLastFrameOrRestoresThePreviousOne)
{
   m2dAnimationController plain;
   ASSERT_TRUE(plain.playAnimation("Once", false));
   // 1.5 s is past the end. Wrapped it would be 0.5 s and index 2, so index 3 proves that the time
   // is held at the end.
   plain.updateAnimation(1.5f);
   EXPECT_TRUE(plain.isFinished());
   EXPECT_EQ(plain.getFrameIndex(), 3u);

   m2dAnimationController restoring;
   ASSERT_TRUE(restoring.playAnimation("Loop", false));
   // The second argument asks for the animation playing now, Loop, to come back when Once ends.
   ASSERT_TRUE(restoring.playAnimation("Once", true));
   restoring.updateAnimation(1.0f);
   EXPECT_FALSE(restoring.isFinished());
   EXPECT_STREQ(restoring.getCurrentAnimationName(), "Loop");
   // Loop starts again from its first entry, which is frame 3.
   EXPECT_EQ(shownFrame(restoring), 3);

   // Nothing played before: it stays finished, on the frame of the wrapped time.
   m2dAnimationController alone;
   ASSERT_TRUE(alone.playAnimation("Once", true));
   alone.updateAnimation(1.0f);
   EXPECT_TRUE(alone.isFinished());
   EXPECT_EQ(alone.getFrameIndex(), 0u);
}

TEST_F(M2dAnimationTest, DatablockKeepsOnlyFramesTheImageMapHasAndNeedsAUsableTime)
{
   run("datablock m2dAnimationDatablock(Skips) { imageMap = Cells; animationFrames = \"0 7 2\"; };");
   EXPECT_EQ(countMessages("Skipping invalid frame #7 for animation (Skips) using imageMap (Cells)"), 1u);
   auto* skips = dynamic_cast<m2dAnimationDatablock*>(Sim::findObject("Skips"));
   ASSERT_NE(skips, nullptr);
   // The bad entry is dropped and the rest close up, so index 1 now means frame 2.
   EXPECT_EQ(skips->getFrames(), (Vector<U32>{0, 2}));

   const char* refused[] = {
      "datablock m2dAnimationDatablock(None) { imageMap = Cells; animationFrames = \"9\"; };",
      "datablock m2dAnimationDatablock(Still) { imageMap = Cells; animationTime = 0; };",
      "datablock m2dAnimationDatablock(Backwards) { imageMap = Cells; animationTime = -1; };",
      "datablock m2dAnimationDatablock(NoMap) { imageMap = Nothing; };",
   };
   m2dAnimationController controller;
   for (const char* script : refused)
   {
      capture.clear();
      run(script);
      EXPECT_FALSE(capture.messages().empty()) << script;
   }
   for (const char* name : {"None", "Still", "Backwards", "NoMap"})
   {
      auto* animation = dynamic_cast<m2dAnimationDatablock*>(Sim::findObject(name));
      // Either outcome will do: no object under that name, or one that reports itself invalid. In
      // both cases the controller must refuse to play it.
      EXPECT_TRUE(!animation || !animation->isValid()) << name;
      EXPECT_FALSE(controller.playAnimation(name, false)) << name;
   }
   EXPECT_TRUE(controller.isFinished());
}

TEST_F(M2dAnimationTest, DynamicAnimationNeedsACellMapWithEnoughFrames)
{
   run("datablock m2dImageMapDatablock(Three) { mode = CELL; textureName = \"cells\"; cellWidth = 16; "
       "cellHeight = 16; cellCountX = 3; cellCountY = 1; };");
   m2dAnimationController controller;
   // The list has as many entries as the map has frames, so it is accepted, although frame 3 lies
   // outside the map's 0 to 2. That shows up only when the entry's region is looked up.
   ASSERT_TRUE(controller.playDynamicAnimation("Three", "1 2 3", 0.3f, true, false, false));
   EXPECT_EQ(shownFrame(controller), 1);
   // Three entries over 0.3 s take 0.1 s each, so 0.25 s falls in entry 2.
   controller.updateAnimation(0.25f);
   EXPECT_EQ(controller.getFrameIndex(), 2u);
   EXPECT_TRUE(capture.contains("m2dImageMapDatablock::getImageMapRegion() - Invalid Frame (3)!"));
   EXPECT_EQ(shownFrame(controller), 0);

   capture.clear();
   const struct
   {
      const char* map;
      const char* frames;
      F32 time;
      // Null marks a refusal that must print nothing, as for an empty map name.
      const char* message;
   } refused[] = {
      {"Whole", "0", 1.0f, "Image Map (Whole) Mode Invalid (Must be Cell)"},
      {"Three", "0 1 2 0", 1.0f, "Image Map Frames (0 1 2 0) out of range, ImageMap has (3) frames."},
      {"Three", "0  1", 1.0f, "Invalid Frame in List (1)"},
      {"Three", "0 1", 0.0f, "Invalid animationTime"},
      {"Three", "0 1", NAN, "Invalid animationTime"},
      {"Nothing", "0", 1.0f, "Invalid m2dImageMapDatablock datablock (Nothing)"},
      {"", "0", 1.0f, nullptr},
   };
   for (const auto& c : refused)
   {
      capture.clear();
      EXPECT_FALSE(controller.playDynamicAnimation(c.map, c.frames, c.time, true, false, false)) << c.frames;
      if (c.message)
         EXPECT_TRUE(capture.contains(c.message)) << c.message;
      else
         EXPECT_TRUE(capture.messages().empty());
   }
   // The refused lists left the play going as it was.
   controller.updateAnimation(0.1f);
   // 0.25 s and 0.1 s make 0.35 s, which wraps at 0.3 s to 0.05 s, in entry 0. A refused time of 0
   // or NaN that had been stored would spoil this.
   EXPECT_EQ(controller.getFrameIndex(), 0u);
   EXPECT_FALSE(std::isnan(controller.getFrameRegion().minX));
}

TEST_F(M2dAnimationTest, RandomStartDrawsFromTheSceneGenerator)
{
   run("datablock m2dAnimationDatablock(Shuffled) { imageMap = Cells; randomStart = true; animationTime = 2; };");
   std::vector<U32> starts;
   for (int run = 0; run < 2; ++run)
   {
      // Seeding again before each run makes both controllers draw the same number.
      gSceneRandom.setSeed(99);
      m2dAnimationController controller;
      ASSERT_TRUE(controller.playAnimation("Shuffled", false));
      starts.push_back(controller.getFrameIndex());
      // This repeats the controller's sum with a fresh generator of the same seed, so it holds
      // only while the start uses the first draw after seeding. The factor 0.999 keeps the start
      // below the full 2 s: at most 1.998 / 0.5, which is still index 3.
      const F32 expected = MRandomLCG(99).randF() * (2.0f * 0.999f);
      EXPECT_EQ(controller.getFrameIndex(), U32(expected / 0.5f));
   }
   EXPECT_EQ(starts[0], starts[1]);
}

TEST_F(M2dAnimationTest, StreamKeepsAFinishedStateOrTheAnimationToRestart)
{
   m2dAnimationController playing;
   ASSERT_TRUE(playing.playAnimation("Once", false));
   ASSERT_TRUE(playing.playAnimation("Loop", true));
   playing.updateAnimation(0.6f);
   m2dAnimationController finished;

   for (m2dAnimationController* source : {&playing, &finished})
   {
      U8 buffer[256] = {};
      MemStream out(sizeof(buffer), buffer, false, true);
      ASSERT_TRUE(source->saveStream(out, 2, 0));
      const U32 written = out.getPosition();
      // A second save under the same serial succeeds but adds no bytes.
      EXPECT_TRUE(source->saveStream(out, 2, 0));
      EXPECT_EQ(out.getPosition(), written) << "one write per save serial";

      MemStream in(written, buffer, true, false);
      m2dAnimationController loaded;
      Vector<m2dSceneObject*> objects;
      ASSERT_TRUE(loaded.loadStream(in, graph, objects, false));
      EXPECT_EQ(loaded.isFinished(), source->isFinished());
      EXPECT_STREQ(loaded.getCurrentAnimationName(), source->getCurrentAnimationName());
      // The play position is not restored: the source was at 0.6 s, index 2, but the loaded
      // controller starts over.
      EXPECT_EQ(loaded.getFrameIndex(), 0u);
   }
   // Byte by byte: tag, version, finished 0, auto-restore 1, "Once", "Loop".
   U8 buffer[64] = {};
   MemStream out(sizeof(buffer), buffer, false, true);
   // The serial must differ from the 2 used above, or nothing would be written.
   ASSERT_TRUE(playing.saveStream(out, 3, 0));
   // The version takes four bytes, lowest first, and each name follows a byte holding its length,
   // 20 bytes in all.
   const std::vector<U8> expected = {'2', 'D', 'A', 'C', 1, 0, 0, 0, 0, 1, 4, 'O', 'n', 'c', 'e', 4, 'L', 'o', 'o', 'p'};
   EXPECT_EQ(std::vector<U8>(buffer, buffer + out.getPosition()), expected);

   buffer[0] = 'X';
   MemStream foreign(out.getPosition(), buffer, true, false);
   m2dAnimationController loaded;
   Vector<m2dSceneObject*> objects;
   EXPECT_FALSE(loaded.loadStream(foreign, graph, objects, false));
   EXPECT_TRUE(capture.contains("m2dAnimationController::loadStream() - Invalid Stream Header ID!"));
}
} // namespace
