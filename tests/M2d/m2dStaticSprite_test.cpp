// Static sprites: choosing the image map and frame (and keeping them on a refusal),
// the configuration, the image-map lock, the drawn quad with clip and render scale, and
// runs of sprites drawn from one atlas.
#include "M2d/sprites/m2dStaticSprite.h"
#include "m2dSpriteTestSupport.h"

namespace
{
// Adds to the sprite fixture the two readings these tests rely on: an image map datablock looked
// up by name, mostly for its lock count, and the size of each array draw, which shows how a run of
// sprites was split.
class M2dStaticSpriteTest : public M2dSpriteTest
{
protected:
   // Gives null for a name that is not registered or belongs to another class. Callers dereference
   // the result unchecked, so the name must be a datablock declared in SetUp or earlier in the
   // test.
   m2dImageMapDatablock* imageMap(const char* name) const
   {
      return dynamic_cast<m2dImageMapDatablock*>(Sim::findObject(name));
   }

   /// The vertex count of each array draw recorded.
   std::vector<S32> drawnVertices() const
   {
      std::vector<S32> counts;
      // The third argument of glDrawArrays is the vertex count. A quad takes four, so 12 means
      // three sprites in one draw.
      for (const morvel::test::GLCall& draw : gl.named("glDrawArrays"))
         counts.push_back(S32(draw.arg(2)));
      return counts;
   }
};

TEST_F(M2dStaticSpriteTest, RefusedImageMapsAndFramesKeepWhatIsShown)
{
   auto* sprite = add<m2dStaticSprite>();
   ASSERT_NE(sprite, nullptr);
   Con::setIntVariable("$Sprite", S32(sprite->getId()));
   EXPECT_EQ(run("return $Sprite.setImageMap(Cells);"), "1");
   EXPECT_EQ(run("return $Sprite.getFrame();"), "0") << "no frame given selects frame 0";
   // Cells at frame 2 is the state every refusal below must leave in place. As frame 2 is not the
   // default, a refusal that reset the frame to 0 would show.
   EXPECT_EQ(run("return $Sprite.setImageMap(Cells, 2);"), "1");

   const struct
   {
      const char* call;
      // Null means the call is refused without any message, as for the empty name. Cells is 64
      // pixels wide with 16-pixel cells, so its frames are 0 to 3 and 4 is the first one out of
      // range.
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
      // Cleared for each call, so that the count of one belongs to this refusal alone.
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

   // With no image map there is no frame to choose from, so even frame 0 is refused.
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
   // Choosing the same image map again must not add a second lock: the count stays at 1 although
   // the call succeeded twice.
   ASSERT_TRUE(sprite->setImageMap("Cells", 1));
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 1u);
   ASSERT_TRUE(sprite->setImageMap("Whole", 0));
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 0u);
   EXPECT_EQ(imageMap("Whole")->getLockCount(), 1u);
   // The datablock outlives the sprite, so its count can still be read to see that deletion gave
   // the lock back.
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

   // add() returns null when registration fails, so a non-null result shows that the object
   // registered. Frame 9 is beyond the last frame, 3, and the sprite ends up with no image map
   // rather than with Cells at another frame.
   auto* refused = add<m2dStaticSprite>("BadFrame");
   ASSERT_NE(refused, nullptr) << "a frame the image map lacks does not fail the add";
   EXPECT_EQ(refused->getImageMap(), nullptr);
}

TEST_F(M2dStaticSpriteTest, DrawsTheFrameClippedFromTheRightAndScaledAboutTheCentre)
{
   auto* sprite = add<m2dStaticSprite>();
   place(sprite, m2dVector(0.0f, 0.0f), m2dVector(10.0f, 10.0f));
   // Each Cells frame spans 0.25 of the texture, so frame 2 starts at s 0.5. A clip of 0.5 keeps
   // the left half: s ends at 0.5 + 0.125 = 0.625 and the right edge moves from 5 to 0. A clip of
   // 2 draws the same as 1. With clip and scale both 0.5, the quad from -5 to 0 shrinks about -2.5
   // to -3.75 and -1.25.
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
      // Corners run top left, top right, bottom right, bottom left, with the top at the smaller y.
      // Corners 0 and 2 therefore give all four edges.
      EXPECT_FLOAT_EQ(q[0].x, c.left) << label;
      EXPECT_FLOAT_EQ(q[1].x, c.right) << label;
      EXPECT_FLOAT_EQ(q[0].y, c.top) << label;
      EXPECT_FLOAT_EQ(q[2].y, c.bottom) << label;
      // The tolerance is well below one texel, which is 1/64 or about 0.016 of the width of Cells.
      EXPECT_NEAR(q[0].s, c.s0, 1e-3f) << label;
      EXPECT_NEAR(q[1].s, c.s1, 1e-3f) << label;
      EXPECT_EQ(q[1].s, q[2].s) << label;
      EXPECT_EQ(q[0].s, q[3].s) << label;
   }
}

TEST_F(M2dStaticSpriteTest, SpritesThatFollowOneAnotherShareADrawWhileTextureAndBlendingStay)
{
   // This array hides the fixture's run() for the rest of the test, so no script can be run here
   // by that name.
   m2dSceneObject* run[4];
   const char* imageMaps[4] = {"Cells", "Cells", "Whole", "Whole"};
   for (U32 i = 0; i < 4; i++)
   {
      auto* sprite = add<m2dStaticSprite>();
      place(sprite, m2dVector(F32(20 * i), 0.0f), m2dVector(10.0f, 10.0f));
      ASSERT_TRUE(sprite->setImageMap(imageMaps[i], 0));
      run[i] = sprite;
   }
   // Only the last sprite differs in blending. It keeps the same run key as the first, so the
   // split into 12 and 4 vertices happens while the run is drawn, not by the key.
   run[3]->setBlending(false, 770, 771);
   EXPECT_NE(run[0]->getRenderRunKey(), nullptr);
   EXPECT_EQ(run[0]->getRenderRunKey(), run[3]->getRenderRunKey());
   const RectF clips[4];
   gl.clear();
   run[0]->renderObjectRun(run, clips, 4, RectF());
   EXPECT_EQ(drawnVertices(), (std::vector<S32>{12, 4})) << "both image maps on the atlas";
   const auto quads = texturedQuads();
   ASSERT_EQ(quads.size(), 4u);
   for (U32 i = 0; i < 4; i++)
      EXPECT_FLOAT_EQ(quads[i][0].x, F32(20 * i) - 5.0f) << "in their order";

   // A sprite that draws debug overlays draws alone.
   run[1]->setDebugOn(0x02);
   EXPECT_EQ(run[1]->getRenderRunKey(), nullptr);
}

TEST_F(M2dStaticSpriteTest, ARunIsDrawnFromOneAtlasInItsOrderWithPicturesOffItInTheirPlaces)
{
   // Filtered to the nearest texel, "Near" cannot go on the atlas.
   writeImage("near.png", imagefiles::patternBitmap(16, 16, GBitmap::RGBA), &GBitmap::writePNG);
   run("datablock m2dImageMapDatablock(Near) { mode = FULL; textureName = \"near\"; };");
   const struct
   {
      const char* imageMap;
      S32 frame;
   } shown[] = {{"Cells", 1}, {"Whole", 0}, {"Near", 0}, {"Cells", 2}, {"Whole", 0}};
   constexpr U32 Count = std::size(shown);
   m2dSceneObject* sprites[Count];
   for (U32 i = 0; i < Count; i++)
   {
      auto* sprite = add<m2dStaticSprite>();
      place(sprite, m2dVector(F32(20 * i), 0.0f), m2dVector(10.0f, 10.0f));
      ASSERT_TRUE(sprite->setImageMap(shown[i].imageMap, shown[i].frame));
      sprites[i] = sprite;
   }
   // Has to come before the run is drawn, as the filter decides whether the picture goes on the
   // atlas.
   imageMap("Near")->getImageMapTexture().setFilterNearest();
   sprites[4]->setBlending(false, 770, 771);
   const RectF clips[Count];
   gl.clear();
   sprites[0]->renderObjectRun(sprites, clips, Count, RectF());

   // Cells and Whole share the first draw. Near needs its own texture, the next Cells sprite
   // returns to the atlas, and the last sprite is split off by its blending.
   EXPECT_EQ(drawnVertices(), (std::vector<S32>{8, 4, 4, 4}));
   const std::vector<morvel::test::GLCall> uploads = gl.named("glTexImage2D");
   ASSERT_EQ(uploads.size(), 1u) << "the atlas";
   const U32 side = U32(uploads[0].arg(3));
   const std::vector<double>& atlas = uploads[0].data;
   // The atlas is square with four channels per texel, which the index arithmetic below depends
   // on.
   ASSERT_EQ(atlas.size(), size_t(side) * side * 4);
   const auto quads = texturedQuads();
   ASSERT_EQ(quads.size(), size_t(Count));
   for (U32 i = 0; i < Count; i++)
   {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(quads[i][0].x, F32(20 * i) - 5.0f) << "in their order";
      // The texel at the middle of the drawn quad is the frame's middle texel.
      const m2dImageMapDatablock& drawn = *imageMap(shown[i].imageMap);
      const m2dImageMapRegion& frame = drawn.getImageMapRegion(shown[i].frame);
      const GBitmap& own = *drawn.getImageMapTexture().getBitmap();
      // Region bounds are fractions of the image, scaled here to pixels. Frame 1 of Cells covers
      // columns 16 to 31, so its middle is near x 24, y 8.
      const U8* expected = own.getAddress(S32((frame.minX + frame.maxX) * 0.5f * F32(own.getWidth())),
                                          S32((frame.minY + frame.maxY) * 0.5f * F32(own.getHeight())));
      // Corners 0 and 2 are opposite, so their average is the centre of the quad's texture area.
      const F32 s = (quads[i][0].s + quads[i][2].s) * 0.5f;
      const F32 t = (quads[i][0].t + quads[i][2].t) * 0.5f;
      // Near is not on the atlas, so its coordinates must not be looked up there. Its full image
      // spans 0 to 1, which puts the middle at 0.5.
      if (i == 2)
      {
         EXPECT_FLOAT_EQ(s, 0.5f) << "its own texture";
         continue;
      }
      // Row times side plus column, times four channels. The fractions are cut to whole texels
      // before multiplying, so that the index stays on a texel's first channel.
      const size_t texel = (size_t(t * F32(side)) * side + size_t(s * F32(side))) * 4;
      // Cells and Whole are written as RGB images, so the atlas's fourth channel has no
      // counterpart to compare.
      for (U32 c = 0; c < 3; c++)
         EXPECT_EQ(atlas[texel + c], double(expected[c])) << "channel " << c;
   }
}

TEST_F(M2dStaticSpriteTest, WithoutAnImageMapNothingIsDrawn)
{
   auto* sprite = add<m2dStaticSprite>();
   place(sprite, m2dVector(0.0f, 0.0f), m2dVector(10.0f, 10.0f));
   // With every debug bit set, the empty recording shows that overlays are left out too, not only
   // the textured quad.
   sprite->setDebugOn(~0u);
   gl.clear();
   sprite->renderObject(RectF(), RectF());
   EXPECT_TRUE(gl.calls.empty());
}
} // namespace
