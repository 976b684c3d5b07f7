// Static sprites: choosing the image map and frame (and keeping them on a refusal),
// the configuration, the image-map lock, and the drawn quad with clip and render scale.
#include "M2d/sprites/m2dStaticSprite.h"
#include "m2dSpriteTestSupport.h"

namespace
{
class M2dStaticSpriteTest : public M2dSpriteTest
{
protected:
   m2dImageMapDatablock* imageMap(const char* name) const
   {
      return dynamic_cast<m2dImageMapDatablock*>(Sim::findObject(name));
   }
};

TEST_F(M2dStaticSpriteTest, RefusedImageMapsAndFramesKeepWhatIsShown)
{
   auto* sprite = add<m2dStaticSprite>();
   ASSERT_NE(sprite, nullptr);
   Con::setIntVariable("$Sprite", S32(sprite->getId()));
   EXPECT_EQ(run("return $Sprite.setImageMap(Cells);"), "1");
   EXPECT_EQ(run("return $Sprite.getFrame();"), "0") << "no frame given selects frame 0";
   EXPECT_EQ(run("return $Sprite.setImageMap(Cells, 2);"), "1");

   const struct
   {
      const char* call;
      const char* message;
   } refused[] = {
      {"$Sprite.setImageMap(\"\", 1);", nullptr},
      {"$Sprite.setImageMap(Nothing, 1);", "m2dStaticSprite::setImageMap() - m2dImageMapDatablock Datablock is invalid! "
                                           "(Nothing)"},
      {"$Sprite.setImageMap(Whole, -1);", "m2dStaticSprite::setImageMap() - Invalid Frame #-1 for "
                                          "m2dImageMapDatablock Datablock! (Whole)"},
      {"$Sprite.setImageMap(Cells, 4);", "Invalid Frame #4 for m2dImageMapDatablock Datablock! (Cells)"},
      {"$Sprite.setFrame(-1);", "m2dStaticSprite::setFrame() - Invalid Frame #-1 for m2dImageMapDatablock Datablock!"},
   };
   for (const auto& c : refused)
   {
      capture.clear();
      EXPECT_EQ(run(std::string("return ") + c.call), "0") << c.call;
      if (c.message)
         EXPECT_EQ(countMessages(c.message), 1u) << c.call;
      else
         EXPECT_TRUE(capture.messages().empty()) << c.call;
      EXPECT_EQ(run("return $Sprite.getImageMap();"), "Cells") << c.call;
      EXPECT_EQ(sprite->getFrame(), 2u) << c.call;
   }
   EXPECT_EQ(run("return $Sprite.setFrame(3);"), "1");
   EXPECT_EQ(sprite->getFrame(), 3u);

   auto* bare = add<m2dStaticSprite>();
   capture.clear();
   EXPECT_FALSE(bare->setFrame(0));
   EXPECT_TRUE(capture.contains("m2dStaticSprite::setFrame() - Cannot set Frame without existing "
                                "m2dImageMapDatablock Datablock!"));
}

TEST_F(M2dStaticSpriteTest, TheSpriteHoldsOneLockOnTheImageMapItShows)
{
   auto* sprite = add<m2dStaticSprite>();
   ASSERT_TRUE(sprite->setImageMap("Cells", 0));
   ASSERT_TRUE(sprite->setImageMap("Cells", 1));
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 1u);
   ASSERT_TRUE(sprite->setImageMap("Whole", 0));
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 0u);
   EXPECT_EQ(imageMap("Whole")->getLockCount(), 1u);
   sprite->deleteObject();
   EXPECT_EQ(imageMap("Whole")->getLockCount(), 0u);
}

TEST_F(M2dStaticSpriteTest, TheConfigurationChoosesImageMapAndFrame)
{
   run("datablock m2dStaticSpriteDatablock(Bar) { imageMap = Cells; frame = 2; };"
       "datablock m2dStaticSpriteDatablock(BadFrame) { imageMap = Cells; frame = 9; };");
   auto* sprite = add<m2dStaticSprite>("Bar");
   ASSERT_NE(sprite, nullptr);
   EXPECT_EQ(sprite->getImageMap(), imageMap("Cells"));
   EXPECT_EQ(sprite->getFrame(), 2u);

   auto* refused = add<m2dStaticSprite>("BadFrame");
   ASSERT_NE(refused, nullptr) << "a frame the image map lacks does not fail the add";
   EXPECT_EQ(refused->getImageMap(), nullptr);
}

TEST_F(M2dStaticSpriteTest, DrawsTheFrameClippedFromTheRightAndScaledAboutTheCentre)
{
   auto* sprite = add<m2dStaticSprite>();
   place(sprite, m2dVector(0.0f, 0.0f), m2dVector(10.0f, 10.0f));
   const struct
   {
      S32 frame;
      F32 clip;
      F32 scale;
      F32 s0, s1;
      F32 left, right, top, bottom;
   } cases[] = {
      {0, 1.0f, 1.0f, 0.0f, 0.25f, -5.0f, 5.0f, -5.0f, 5.0f},
      {0, 0.5f, 1.0f, 0.0f, 0.125f, -5.0f, 0.0f, -5.0f, 5.0f},
      {0, 2.0f, 1.0f, 0.0f, 0.25f, -5.0f, 5.0f, -5.0f, 5.0f},
      {2, 0.5f, 1.0f, 0.5f, 0.625f, -5.0f, 0.0f, -5.0f, 5.0f},
      {0, 1.0f, 0.5f, 0.0f, 0.25f, -2.5f, 2.5f, -2.5f, 2.5f},
      // Clipped first, then shrunk about the clipped quad's centre.
      {0, 0.5f, 0.5f, 0.0f, 0.125f, -3.75f, -1.25f, -2.5f, 2.5f},
   };
   for (const auto& c : cases)
   {
      ASSERT_TRUE(sprite->setImageMap("Cells", c.frame));
      sprite->setClip(c.clip);
      sprite->setRenderScale(c.scale);
      gl.clear();
      sprite->renderObject(RectF(), RectF());
      const auto quads = texturedQuads();
      ASSERT_EQ(quads.size(), 1u);
      const auto& q = quads[0];
      ASSERT_EQ(q.size(), 4u);
      const std::string label = std::to_string(c.frame) + " " + std::to_string(c.clip) + " " + std::to_string(c.scale);
      EXPECT_FLOAT_EQ(q[0].x, c.left) << label;
      EXPECT_FLOAT_EQ(q[1].x, c.right) << label;
      EXPECT_FLOAT_EQ(q[0].y, c.top) << label;
      EXPECT_FLOAT_EQ(q[2].y, c.bottom) << label;
      EXPECT_NEAR(q[0].s, c.s0, 1e-3f) << label;
      EXPECT_NEAR(q[1].s, c.s1, 1e-3f) << label;
      EXPECT_EQ(q[1].s, q[2].s) << label;
      EXPECT_EQ(q[0].s, q[3].s) << label;
   }
}

TEST_F(M2dStaticSpriteTest, SpritesThatFollowOneAnotherShareADrawWhileTextureAndBlendingStay)
{
   m2dSceneObject* run[4];
   const char* imageMaps[4] = {"Cells", "Cells", "Whole", "Whole"};
   for (U32 i = 0; i < 4; i++)
   {
      auto* sprite = add<m2dStaticSprite>();
      place(sprite, m2dVector(F32(20 * i), 0.0f), m2dVector(10.0f, 10.0f));
      ASSERT_TRUE(sprite->setImageMap(imageMaps[i], 0));
      run[i] = sprite;
   }
   run[3]->setBlending(false, 770, 771);
   EXPECT_NE(run[0]->getRenderRunKey(), nullptr);
   EXPECT_EQ(run[0]->getRenderRunKey(), run[3]->getRenderRunKey());
   const RectF clips[4];
   gl.clear();
   run[0]->renderObjectRun(run, clips, 4, RectF());
   std::vector<S32> drawnVertices;
   for (const morvel::test::GLCall& draw : gl.named("glDrawArrays"))
      drawnVertices.push_back(S32(draw.arg(2)));
   EXPECT_EQ(drawnVertices, (std::vector<S32>{8, 4, 4}));
   const auto quads = texturedQuads();
   ASSERT_EQ(quads.size(), 4u);
   for (U32 i = 0; i < 4; i++)
      EXPECT_FLOAT_EQ(quads[i][0].x, F32(20 * i) - 5.0f) << "in their order";

   // A sprite that draws debug overlays draws alone.
   run[1]->setDebugOn(0x02);
   EXPECT_EQ(run[1]->getRenderRunKey(), nullptr);
}

TEST_F(M2dStaticSpriteTest, WithoutAnImageMapNothingIsDrawn)
{
   auto* sprite = add<m2dStaticSprite>();
   place(sprite, m2dVector(0.0f, 0.0f), m2dVector(10.0f, 10.0f));
   sprite->setDebugOn(~0u);
   gl.clear();
   sprite->renderObject(RectF(), RectF());
   EXPECT_TRUE(gl.calls.empty());
}
} // namespace
