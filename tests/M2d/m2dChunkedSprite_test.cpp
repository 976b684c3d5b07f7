// Chunked sprites: the image they show and its shared, counted texture, their repeats,
// and the chunk quads laid out in image pixels over the object or its grid of copies.
#include "M2d/sprites/m2dChunkedSprite.h"
#include "m2dSpriteTestSupport.h"

namespace
{
// Draws chunked sprites through the recorded GL calls and compares the quads, texture binds,
// uploads and deletions with what the image's size calls for. The fixture makes the 600 x 300
// image Big and places one sprite so that world positions equal image pixels. Tests give the
// sprite its image and repeats, directly or from script through $Sprite, then call draw() and read
// the corners. The image datablock is shared, and its lock count follows the sprites that show it,
// so the order in which they are deleted matters.
class M2dChunkedSpriteTest : public M2dSpriteTest
{
protected:
   void SetUp() override
   {
      M2dSpriteTest::SetUp();
      addBigChunkedImage();
      big = dynamic_cast<m2dChunkedImageDatablock*>(Sim::findObject("Big"));
      ASSERT_NE(big, nullptr);
      ASSERT_TRUE(big->isValid());
      sprite = add<m2dChunkedSprite>();
      ASSERT_NE(sprite, nullptr);
      Con::setIntVariable("$Sprite", S32(sprite->getId()));
      // One world unit per image pixel.
      place(sprite, m2dVector(300.0f, 150.0f), m2dVector(600.0f, 300.0f));
   }

   std::vector<std::vector<M2dTexturedVertex>> draw()
   {
      // Earlier calls are dropped first, so the quads and binds read afterwards belong to this
      // draw alone.
      gl.clear();
      sprite->renderObject(RectF(), RectF());
      return texturedQuads();
   }

   m2dChunkedImageDatablock* big = nullptr;
   m2dChunkedSprite* sprite = nullptr;
};

TEST_F(M2dChunkedSpriteTest, ChunksCoverTheirPixelsAndTheLastColumnAndRowOnlyPartOfTheirTexture)
{
   ASSERT_TRUE(sprite->setChunkedImage("Big"));
   const ChunkedTextureHandle texture = big->getChunkedTexture();
   ASSERT_EQ(texture.getTextureCountWidth(), 3u);
   ASSERT_EQ(texture.getTextureCountHeight(), 2u);
   const TextureHandle corner = texture.getSubTexture(2, 1);
   // 600 is 256 + 256 + 88 and 300 is 256 + 44, so the last column and row hold what is left over.
   EXPECT_EQ(corner.getBitmapWidth(), 88u);
   EXPECT_EQ(corner.getBitmapHeight(), 44u);
   // The texture can be larger than the bitmap in it. Dividing by the texture's size gives the
   // coordinate where the picture ends, and drawing up to 1 would show the unused rest.
   const F32 lastS = 88.0f / F32(corner.getWidth());
   const F32 lastT = 44.0f / F32(corner.getHeight());

   const auto quads = draw();
   ASSERT_EQ(quads.size(), 6u);
   const struct
   {
      F32 left, top, right, bottom, s, t;
   } expected[] = {
      {0, 0, 256, 256, 1, 1},       {256, 0, 512, 256, 1, 1},       {512, 0, 600, 256, lastS, 1},
      {0, 256, 256, 300, 1, lastT}, {256, 256, 512, 300, 1, lastT}, {512, 256, 600, 300, lastS, lastT},
   };
   for (size_t i = 0; i < 6; ++i)
   {
      const auto& q = quads[i];
      ASSERT_EQ(q.size(), 4u);
      EXPECT_FLOAT_EQ(q[0].x, expected[i].left) << i;
      EXPECT_FLOAT_EQ(q[0].y, expected[i].top) << i;
      EXPECT_FLOAT_EQ(q[2].x, expected[i].right) << i;
      EXPECT_FLOAT_EQ(q[2].y, expected[i].bottom) << i;
      EXPECT_EQ(q[0].s, 0.0f) << i;
      EXPECT_FLOAT_EQ(q[2].s, expected[i].s) << i;
      EXPECT_FLOAT_EQ(q[2].t, expected[i].t) << i;
   }
   const auto binds = gl.named("glBindTexture");
   ASSERT_EQ(binds.size(), 6u);
   // Argument 1 of glBindTexture is the texture name. The last quad must use the texture of the
   // bottom right chunk.
   EXPECT_EQ(binds[5].arg(1), double(corner.getGLName()));
}

TEST_F(M2dChunkedSpriteTest, RepeatsDrawAGridOfCopiesAndWarnBelowOne)
{
   ASSERT_TRUE(sprite->setChunkedImage("Big"));
   // The cases run in turn on one sprite, so the 1 1 expected after the refused "4" is also what
   // the case before it left. Each axis is limited by itself: "0 5" raises x to 1 and keeps y at
   // 5.
   const struct
   {
      const char* repeat;
      const char* message;
      U32 x, y;
   } cases[] = {
      {"3 2", nullptr, 3, 2},
      {"0 5", "m2dChunkedSprite::setRepeat() - Repeats cannot be less than one!", 1, 5},
      {"-2 1", "m2dChunkedSprite::setRepeat() - Repeats cannot be less than one!", 1, 1},
      {"4", "m2dChunkedSprite::setRepeat() - Invalid number of parameters!", 1, 1},
      {"1 1000", "m2dChunkedSprite::setRepeat() - Repeats cannot be more than 256!", 1, 256},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      run(std::string("$Sprite.setRepeat(\"") + c.repeat + "\");");
      if (c.message)
         EXPECT_EQ(countMessages(c.message), 1u) << c.repeat;
      else
         EXPECT_TRUE(capture.messages().empty()) << c.repeat;
      EXPECT_EQ(sprite->getRepeatX(), c.x) << c.repeat;
      EXPECT_EQ(sprite->getRepeatY(), c.y) << c.repeat;
   }

   sprite->setRepeat(3, 2);
   const auto quads = draw();
   ASSERT_EQ(quads.size(), 36u) << "six copies of six chunks";
   // Copies of 200 x 150, three across: the first chunk of the second copy in the
   // first row, and the last chunk of the last copy.
   EXPECT_NEAR(quads[6][0].x, 200.0f, 1e-3f);
   // Copies are 600 / 3 = 200 wide and drawn one after the other, six quads each, so quad 6 opens
   // the second copy.
   EXPECT_NEAR(quads[6][0].y, 0.0f, 1e-3f);
   EXPECT_NEAR(quads[35][2].x, 600.0f, 1e-3f);
   EXPECT_NEAR(quads[35][2].y, 300.0f, 1e-3f);
   // Three copies of six quads fill the first row, so quad 18 opens the second row, 150 down.
   EXPECT_NEAR(quads[18][0].y, 150.0f, 1e-3f) << "second row of copies";
}

TEST_F(M2dChunkedSpriteTest, SpritesShowingOneImageShareOneLoadOfIt)
{
   gl.clear();
   ASSERT_TRUE(sprite->setChunkedImage("Big"));
   // One upload for each of the six chunks. They happen when the image is set, not when the
   // datablock is made, as the record was cleared just before.
   EXPECT_EQ(gl.count("glTexImage2D"), 6u);
   auto* second = add<m2dChunkedSprite>();
   ASSERT_TRUE(second->setChunkedImage("Big"));
   EXPECT_EQ(gl.count("glTexImage2D"), 6u) << "the second sprite loads nothing";
   EXPECT_EQ(big->getLockCount(), 2);

   sprite->deleteObject();
   EXPECT_EQ(big->getLockCount(), 1);
   EXPECT_EQ(gl.count("glDeleteTextures"), 0u) << "still shown by the second sprite";
   second->deleteObject();
   EXPECT_EQ(big->getLockCount(), 0);
   // One glDeleteTextures call can free several names, so the number of calls is left open.
   EXPECT_GT(gl.count("glDeleteTextures"), 0u);
}

TEST_F(M2dChunkedSpriteTest, RefusedImagesKeepTheOneShownAndTheConfigurationIsTaken)
{
   ASSERT_TRUE(sprite->setChunkedImage("Big"));
   capture.clear();
   // An empty name is refused without a message, while Cells exists but is the wrong kind of
   // datablock and is reported.
   EXPECT_EQ(run("return $Sprite.setChunkedImage(\"\");"), "0");
   EXPECT_TRUE(capture.messages().empty());
   EXPECT_EQ(run("return $Sprite.setChunkedImage(Cells);"), "0");
   EXPECT_TRUE(capture.contains("m2dChunkedSprite::setChunkedImage() - m2dChunkedImageDatablock Datablock is invalid! (" +
                                std::string(sprite->getIdString()) + ")"));
   EXPECT_EQ(sprite->getChunkedImage(), big);

   run("datablock m2dChunkedSpriteDatablock(Backdrop) { chunkedImage = Big; repeatX = 2; repeatY = 0; };");
   auto* configured = add<m2dChunkedSprite>("Backdrop");
   ASSERT_NE(configured, nullptr);
   EXPECT_EQ(configured->getChunkedImage(), big);
   EXPECT_EQ(configured->getRepeatX(), 2u);
   // The configured 0 is raised to 1, the same limit that setRepeat keeps.
   EXPECT_EQ(configured->getRepeatY(), 1u);

   auto* bare = add<m2dChunkedSprite>();
   // Even with every debug bit on, a sprite without an image must make no GL call at all.
   bare->setDebugOn(~0u);
   gl.clear();
   bare->renderObject(RectF(), RectF());
   EXPECT_TRUE(gl.calls.empty());
}
} // namespace
