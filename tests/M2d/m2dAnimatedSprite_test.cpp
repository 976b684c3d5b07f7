// Animated sprites: the one report of an animation's end, stops, the script's dynamic
// plays with their defaults, the configuration's start animation and the drawn frame.
#include "M2d/sprites/m2dAnimatedSprite.h"
#include "M2d/scene/m2dSceneStats.h"
#include "m2dSpriteTestSupport.h"

#include <vector>

namespace
{
// Gives every test a fresh sprite, reachable from C++ as sprite and from script as $Sprite, and a
// script callback that counts reported ends in $M2dEnds.
class M2dAnimatedSpriteTest : public M2dSpriteTest
{
protected:
   void SetUp() override
   {
      M2dSpriteTest::SetUp();
      run("datablock m2dAnimationDatablock(Loop) { imageMap = Cells; animationFrames = \"3 2 1 0\"; };"
          "datablock m2dAnimationDatablock(Once) { imageMap = Cells; animationCycle = false; };"
          "function m2dAnimatedSprite::onAnimationEnd(%this) { $M2dEnds++; }"
          "$M2dEnds = 0;");
      sprite = add<m2dAnimatedSprite>();
      ASSERT_NE(sprite, nullptr);
      // Script calls address the sprite by its id, so the test strings can name it without knowing
      // the number.
      Con::setIntVariable("$Sprite", S32(sprite->getId()));
   }

   /// One scene update of the sprite; the number of ends reported so far.
   S32 update(F32 elapsed)
   {
      m2dSceneStats stats;
      sprite->updateObject(0.0f, elapsed, stats);
      return Con::getIntVariable("$M2dEnds");
   }

   m2dAnimatedSprite* sprite = nullptr;
};

TEST_F(M2dAnimatedSpriteTest, TheEndOfAnAnimationIsReportedOnceOneUpdateAfterItRanOut)
{
   const struct
   {
      const char* play;
      // The counts are cumulative: {0, 0, 1, 1, 1, 1} means one report in the third update and
      // none after it, while a looping animation stays at 0.
      std::vector<S32> endsAfterEachUpdate;
   } cases[] = {
      {"$Sprite.playAnimation(Loop);", {0, 0, 0, 0, 0, 0}},
      // The second update of 0.5 s runs the pass out; the third reports it.
      {"$Sprite.playAnimation(Once);", {0, 0, 1, 1, 1, 1}},
      {"$Sprite.playDynamicAnimation(Cells, \"0 1\", 1, false, false, false);", {0, 0, 1, 1, 1, 1}},
   };
   for (const auto& c : cases)
   {
      // The same sprite runs through all the rows, so the counter has to start again from 0 for
      // each.
      run("$M2dEnds = 0;" + std::string(c.play));
      std::vector<S32> ends;
      for (size_t i = 0; i < c.endsAfterEachUpdate.size(); ++i)
         ends.push_back(update(0.5f));
      EXPECT_EQ(ends, c.endsAfterEachUpdate) << c.play;
   }
}

// A looping animation does not end by itself, so the single report here can come only from the
// stop.
TEST_F(M2dAnimatedSpriteTest, AStopIsReportedOnceAsAnEnd)
{
   run("$Sprite.playAnimation(Loop);");
   EXPECT_EQ(update(0.1f), 0);
   run("$Sprite.stopAnimation();");
   // The finished state shows at once, whereas the callback waits for the next update.
   EXPECT_EQ(run("return $Sprite.getIsAnimationFinished();"), "1");
   EXPECT_EQ(update(0.1f), 1);
   run("$Sprite.stopAnimation();");
   // Stopping a sprite that has already finished must not raise the count a second time.
   EXPECT_EQ(update(0.1f), 1);
   EXPECT_EQ(update(0.1f), 1);
}

TEST_F(M2dAnimatedSpriteTest, DynamicPlaysLoopByDefaultAndTakeAutoRestoreAsTheSixthArgument)
{
   // Playing Loop twice makes it the previous animation as well as the current one.
   const struct
   {
      // Only an explicit false as sixth argument lets the sprite finish. The last row stops the
      // looping but leaves the sixth out, and behaves like the row that passes true.
      const char* play;
      bool finishedAfterThePass;
   } cases[] = {
      {"$Sprite.playDynamicAnimation(Cells, \"0 1\", 0.5);", false},
      {"$Sprite.playDynamicAnimation(Cells, \"0 1\", 0.5, false, false, true);", false},
      {"$Sprite.playDynamicAnimation(Cells, \"0 1\", 0.5, false, false, false);", true},
      {"$Sprite.playDynamicAnimation(Cells, \"0 1\", 0.5, false);", false},
   };
   for (const auto& c : cases)
   {
      // A restore goes back to the previous animation; as that is Loop, a restored sprite is still
      // playing when it is checked.
      run("$Sprite.playAnimation(Loop); $Sprite.playAnimation(Loop);");
      ASSERT_EQ(run(std::string("return ") + c.play), "1") << c.play;
      EXPECT_EQ(run("return $Sprite.getAnimationName();"), "Loop") << "a dynamic play keeps the name";
      // Two frames share 0.5 s, so 0.25 s lands exactly on the second one.
      update(0.25f);
      EXPECT_EQ(run("return $Sprite.getAnimationFrame();"), "1") << c.play;
      // The total is now 0.55 s, just past the 0.5 s pass, so looping, restoring and finishing can
      // be told apart.
      update(0.3f);
      EXPECT_EQ(sprite->getController().isFinished(), c.finishedAfterThePass) << c.play;
   }
   // A play that is refused returns 0 to the script, against 1 for the rows above.
   EXPECT_EQ(run("return $Sprite.playDynamicAnimation(Whole, \"0\", 1);"), "0");
}

TEST_F(M2dAnimatedSpriteTest, TheConfigurationStartsItsAnimation)
{
   run("datablock m2dAnimatedSpriteDatablock(Spinner) { startAnimation = Loop; };"
       "datablock m2dSceneObjectDatablock(Plain) { layer = 1; };");
   auto* started = add<m2dAnimatedSprite>("Spinner");
   ASSERT_NE(started, nullptr);

   EXPECT_FALSE(started->getController().isFinished());
   EXPECT_STREQ(started->getController().getCurrentAnimationName(), "Loop");
   EXPECT_FALSE(started->isEndReported());

   // Without a start animation the sprite exists but has nothing to play, which the controller
   // shows as finished.
   auto* plain = add<m2dAnimatedSprite>("Plain");
   ASSERT_NE(plain, nullptr) << "a configuration of another class adds the sprite all the same";
   EXPECT_TRUE(plain->getController().isFinished());
}

TEST_F(M2dAnimatedSpriteTest, DrawsTheCurrentFrameOverTheCornersAndNothingWithoutATexture)
{
   place(sprite, m2dVector(10.0f, 0.0f), m2dVector(4.0f, 2.0f));
   // All debug bits are set so that the empty call list also covers debug drawing: with no
   // animation played yet, nothing at all may be drawn.
   sprite->setDebugOn(~0u);
   gl.clear();
   sprite->renderObject(RectF(), RectF());
   EXPECT_TRUE(gl.calls.empty());

   ASSERT_TRUE(sprite->playAnimation("Loop", false));
   update(0.25f);
   // Forgets the calls made so far, so the quad and bind counts below belong to this one render.
   gl.clear();
   sprite->setDebugOff(~0u);
   sprite->renderObject(RectF(), RectF());
   const auto quads = texturedQuads();
   ASSERT_EQ(quads.size(), 1u);
   const m2dImageMapRegion& region = sprite->getController().getFrameRegion();
   // After 0.25 s the sprite is at entry 1, which is cell 2; the left edge at 0.5 tells it apart
   // from entry 0.
   EXPECT_NEAR(region.minX, 0.5f, 1e-3f) << "entry 1 of \"3 2 1 0\"";
   // Texture corners in the order of the world corners: along the minY edge, then back along maxY.
   // A changed order would mirror or twist the picture.
   const std::vector<std::pair<F32, F32>> expected = {
      {region.minX, region.minY}, {region.maxX, region.minY}, {region.maxX, region.maxY}, {region.minX, region.maxY}};
   for (size_t i = 0; i < 4; ++i)
   {
      // Compared exactly, since the region's values should reach GL unchanged.
      EXPECT_EQ(quads[0][i].s, expected[i].first) << i;
      EXPECT_EQ(quads[0][i].t, expected[i].second) << i;
      EXPECT_EQ(quads[0][i].x, sprite->getWorldCorners()[i].x) << i;
      EXPECT_EQ(quads[0][i].y, sprite->getWorldCorners()[i].y) << i;
   }
   EXPECT_EQ(gl.count("glBindTexture"), 1u);
   // Arguments count from 0, so arg(1) is the texture name that follows the target.
   EXPECT_EQ(gl.named("glBindTexture")[0].arg(1), double(sprite->getController().getTexture().getGLName()));
}
} // namespace
