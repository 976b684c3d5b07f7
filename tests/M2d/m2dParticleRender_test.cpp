// Drawing particles on the recording GL table: the order of the quads, the blend
// factor by intensity and texture format, colour changes only where they happen, and
// the transform of attached particles.
#include "m2dParticleTestSupport.h"
#include "platformSDL/glBinding.h"

#include <set>

namespace
{
// Draws effects into a recording GL table and checks the recorded calls instead of pixels.
// threeParticles() builds a row of particles of three different ages, draw() clears the record and
// renders the effect once, and the tests then read back the order, counts and arguments of the
// calls. Because of the clearing, each check covers a single draw. Particle lists run newest first
// while the default drawing order is oldest first, so several tests compare the two in reverse.
class M2dParticleRenderTest : public M2dParticleTest
{
protected:
   void SetUp() override
   {
      // The base setup comes first because the image file and the datablock that names it rely on
      // what it prepares.
      M2dParticleTest::SetUp();
      // An RGBA bitmap gives this map an alpha channel. The blend test needs that as the
      // counterpart to Cells.
      writeImage("alpha.png", imagefiles::patternBitmap(16, 16, GBitmap::RGBA), &GBitmap::writePNG);
      run("datablock m2dImageMapDatablock(Alpha) { mode = FULL; textureName = \"alpha\"; };");
   }

   /// A playing effect whose one emitter shows Cells and sends particles right, one
   /// every 0.1 s; three updates give three particles in a row.
   m2dParticleEmitter* threeParticles()
   {
      effect = makeEffect(1);
      effect->getGraph(m2dParticleEffect::EmissionArcBase).setDataKeyValue(0, 0.0f);
      effect->getGraph(m2dParticleEffect::EmissionAngleBase).setDataKeyValue(0, 90.0f);
      m2dParticleEmitter* emitter = emitterOf(effect);
      EXPECT_TRUE(emitter->setImageMap("Cells", 0));
      EXPECT_TRUE(effect->playEffect(true));
      // Separate steps are needed for separate ages. A newborn starts ageing in the update after
      // its own, so the three end at 0.2, 0.1 and 0 s.
      for (int i = 0; i < 3; i++)
         step(0.1f);
      EXPECT_EQ(emitter->getLiveCount(), 3u);
      return emitter;
   }

   void draw()
   {
      gl.clear();
      effect->renderObject(RectF(-50.0f, -50.0f, 100.0f, 100.0f), RectF(-50.0f, -50.0f, 100.0f, 100.0f));
   }

   /// The first corner of every quad drawn, in drawing order.
   std::vector<m2dVector> drawnQuads() const
   {
      std::vector<m2dVector> firsts;
      const std::vector<morvel::test::GLCall> vertices = gl.named("glVertex2f");
      // Each quad sends four vertices, so every fourth one starts a new quad. The recorded doubles
      // are cut back to F32 to compare exactly with the particle's own corners.
      for (size_t i = 0; i < vertices.size(); i += 4)
         firsts.push_back(m2dVector(F32(vertices[i].arg(0)), F32(vertices[i].arg(1))));
      return firsts;
   }

   m2dParticleEffect* effect = nullptr;
};

TEST_F(M2dParticleRenderTest, OldestOnTopOnlyWithFirstInFront)
{
   m2dParticleEmitter* emitter = threeParticles();
   std::vector<m2dVector> newestFirst;
   for (const m2dParticleNode* p : particlesOf(emitter))
      newestFirst.push_back(p->corners[0]);
   draw();
   // By default the list is drawn from its far end, oldest first, which leaves the newest on top.
   // With first-in-front set it is drawn in list order, and the oldest ends on top.
   EXPECT_EQ(drawnQuads(), std::vector<m2dVector>(newestFirst.rbegin(), newestFirst.rend()));
   EXPECT_EQ(gl.count("glBegin"), 3u);
   emitter->setFirstInFrontOrder(true);
   draw();
   EXPECT_EQ(drawnQuads(), newestFirst);
}

TEST_F(M2dParticleRenderTest, BlendFactorByIntensityAndTextureFormat)
{
   struct Case
   {
      bool intense;
      const char* imageMap;
      double destination;
   };
   // Additive blending (GL_ONE) has two causes: the intense flag, or a texture without alpha. The
   // last row turns the flag off again, so there only the texture format of Cells can be the
   // reason.
   const Case cases[] = {
      {false, "Alpha", GL_ONE_MINUS_SRC_ALPHA},
      {true, "Alpha", GL_ONE},
      {false, "Cells", GL_ONE},
   };
   m2dParticleEmitter* emitter = threeParticles();
   for (const Case& c : cases)
   {
      emitter->setIntenseParticles(c.intense);
      ASSERT_TRUE(emitter->setImageMap(c.imageMap, 0));
      draw();
      const std::vector<morvel::test::GLCall> blends = gl.named("glBlendFunc");
      ASSERT_EQ(blends.size(), 1u);
      EXPECT_EQ(blends[0].arg(0), GL_SRC_ALPHA);
      EXPECT_EQ(blends[0].arg(1), c.destination) << c.imageMap << " intense " << c.intense;
   }
}

TEST_F(M2dParticleRenderTest, ColourIsSetOnlyWhenItChanges)
{
   m2dParticleEmitter* emitter = threeParticles();
   draw();
   // White once for the particles, then the reset to white after them.
   EXPECT_EQ(gl.count("glColor4f"), 2u);

   emitter->getGraph(m2dParticleEmitter::VisibilityLife).addDataKey(1.0f, 0.0f);
   // A step of zero length recomputes the colours from the changed curve without ageing or
   // emitting anything.
   step(0.0f);
   draw();
   const std::vector<morvel::test::GLCall> colours = gl.named("glColor4f");
   // Three ages now give three alphas and so three colour calls, plus the reset to white at the
   // end.
   ASSERT_EQ(colours.size(), 4u);
   EXPECT_LT(colours[0].arg(3), colours[2].arg(3)) << "the oldest, drawn first, is the faintest";
}

TEST_F(M2dParticleRenderTest, AttachedParticlesDrawInTheEffectsFrame)
{
   m2dParticleEmitter* emitter = threeParticles();
   effect->getPhysics().setRotation(30.0f);
   effect->setPosition(m2dVector(3.0f, 4.0f));
   emitter->setAttachPositionToEmitter(true);
   emitter->setAttachRotationToEmitter(true);
   draw();
   const std::vector<std::string> calls = gl.sequence();
   ASSERT_FALSE(calls.empty());
   EXPECT_EQ(calls.front(), "glMatrixMode");
   EXPECT_EQ(calls[1], "glPushMatrix");
   EXPECT_EQ(calls.back(), "glPopMatrix");
   const std::vector<morvel::test::GLCall> translations = gl.named("glTranslatef");
   ASSERT_EQ(translations.size(), 1u);
   // The effect's place and rotation go to GL as a matrix instead of into the vertices. The angle
   // is passed with its sign turned: 30 degrees becomes -30 about the z axis.
   EXPECT_EQ(translations[0].args, (std::vector<double>{3.0, 4.0, 0.0}));
   const std::vector<morvel::test::GLCall> rotations = gl.named("glRotatef");
   ASSERT_EQ(rotations.size(), 1u);
   EXPECT_EQ(rotations[0].args, (std::vector<double>{-30.0, 0.0, 0.0, 1.0}));
}

TEST_F(M2dParticleRenderTest, AnimatedParticlesShowTheirOwnFrames)
{
   // Four frames in 0.4 s show for 0.1 s each, which matches the particles' spacing in age, so
   // each of the three stands on a frame of its own.
   run("datablock m2dAnimationDatablock(Spin) { imageMap = Cells; animationFrames = \"0 1 2 3\"; "
       "animationTime = 0.4; animationCycle = true; };");
   effect = makeEffect(1);
   m2dParticleEmitter* emitter = emitterOf(effect);
   ASSERT_TRUE(emitter->setAnimationName("Spin"));
   ASSERT_TRUE(effect->playEffect(true));
   for (int i = 0; i < 3; i++)
      step(0.1f);
   ASSERT_EQ(emitter->getLiveCount(), 3u);
   draw();
   const std::vector<morvel::test::GLCall> texels = gl.named("glTexCoord2f");
   ASSERT_EQ(texels.size(), 12u);
   // Oldest first; each quad starts at its particle's frame's top-left.
   std::vector<m2dParticleNode*> particles = particlesOf(emitter);
   std::set<double> lefts;
   for (size_t i = 0; i < 3; i++)
   {
      // The index is turned round because the list is newest first and the quads are oldest first.
      // Within a quad, texel 0 is the top-left and texel 2 the opposite corner.
      const m2dImageMapRegion& region = particles[2 - i]->animationController.getFrameRegion();
      EXPECT_FLOAT_EQ(F32(texels[4 * i].arg(0)), region.minX);
      EXPECT_FLOAT_EQ(F32(texels[4 * i + 2].arg(1)), region.maxY);
      lefts.insert(texels[4 * i].arg(0));
   }
   EXPECT_EQ(lefts.size(), 3u) << "particles of different ages show different frames";
}

TEST_F(M2dParticleRenderTest, NothingDrawnWithoutImageParticlesOrPlay)
{
   m2dParticleEmitter* emitter = threeParticles();
   emitter->setPaused(true);
   // With true as first argument the particles alive may finish, so three quads are still drawn;
   // with false they go at once and no GL call is made at all.
   effect->stopEffect(true, false);
   draw();
   EXPECT_EQ(gl.count("glBegin"), 3u);
   effect->stopEffect(false, false);
   draw();
   EXPECT_TRUE(gl.calls.empty());

   m2dParticleEffect* bare = makeEffect(1);
   bare->playEffect(true);
   step(0.5f);
   // Makes sure that particles exist, so that the missing quads below are due to the missing image
   // alone.
   ASSERT_GT(emitterOf(bare)->getLiveCount(), 0u);
   // draw() renders the shared effect, so this second effect has to clear the record and render by
   // itself.
   gl.clear();
   bare->renderObject(RectF(-50.0f, -50.0f, 100.0f, 100.0f), RectF(-50.0f, -50.0f, 100.0f, 100.0f));
   EXPECT_EQ(gl.count("glBegin"), 0u);
}
} // namespace
