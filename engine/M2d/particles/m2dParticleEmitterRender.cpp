// Drawing an emitter's particles: one textured quad each, blended additively for
// intense particles, the colour set only when it changes between particles.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"
#include "platformSDL/glBinding.h"
#include "vgx/gBitmap.h"

namespace
{
/// Additive for intense particles and for textures without an alpha channel.
GLenum destinationFactor(bool intense, const TextureHandle& texture)
{
   if (intense)
      return GL_ONE;
   // A texture without a bitmap to inspect counts as having no alpha channel, so it is blended
   // additively as well.
   const GBitmap* bitmap = texture.getBitmap();
   return bitmap && bitmap->getFormat() == GBitmap::RGBA ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
}

// The corners must run around the quad in the same order as the texture coordinates: corner 0
// takes the region's minimum x and y, corner 2 the maximum of both. Each glVertex2fv reads two
// floats from x onwards, so y has to follow x directly in m2dVector.
void drawQuad(const m2dParticleNode& particle, const m2dImageMapRegion& region)
{
   glBegin(GL_QUADS);
   glTexCoord2f(region.minX, region.minY);
   glVertex2fv(&particle.corners[0].x);
   glTexCoord2f(region.maxX, region.minY);
   glVertex2fv(&particle.corners[1].x);
   glTexCoord2f(region.maxX, region.maxY);
   glVertex2fv(&particle.corners[2].x);
   glTexCoord2f(region.minX, region.maxY);
   glVertex2fv(&particle.corners[3].x);
   glEnd();
}
} // namespace

void m2dParticleEmitter::render(const RectF&, const RectF&)
{
   m2dImageMapDatablock* imageMap = mImageMap.get();
   // Leaving before glPushMatrix keeps the matrix stack balanced. The image map matters only
   // without an animation, and the effect is dereferenced below for attached positions.
   if (mLiveCount == 0 || !mEffect || (!mUsingAnimation && !imageMap))
      return;

   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   const TextureHandle texture =
      mUsingAnimation ? mAnimationController.getTexture() : imageMap->getImageMapTexture();
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, texture.getGLName());
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, destinationFactor(mIntenseParticles, texture));

   // The translation comes before the rotation, so attached particles turn about the effect's
   // position and not about the world origin.
   if (mAttachPosition)
   {
      const m2dVector& position = mEffect->getPosition();
      glTranslatef(position.x, position.y, 0.0f);
      if (mAttachRotation)
         glRotatef(-mEffect->getPhysics().getRotation(), 0.0f, 0.0f, 1.0f);
   }

   m2dImageMapRegion region;
   // A still image has one region for all particles, fetched once; with an animation, draw
   // replaces it for each particle.
   if (!mUsingAnimation)
      region = imageMap->getImageMapRegion(S32(mImageMapFrame));

   // Colour components lie between 0 and 1, so -1 matches none and the first particle sets its
   // colour.
   F32 lastColour[4] = {-1.0f, -1.0f, -1.0f, 1.0f};
   auto draw = [&](const m2dParticleNode& particle) {
      if (mUsingAnimation)
         region = particle.animationController.getFrameRegion();
      if (!std::equal(particle.colour, particle.colour + 4, lastColour))
      {
         glColor4fv(particle.colour);
         std::copy(particle.colour, particle.colour + 4, lastColour);
      }
      drawQuad(particle, region);
   };
   // First in front: newest first, so the oldest end up on top.
   if (mFirstInFrontOrder)
      for (const m2dParticleNode* p = mLive.next; p != &mLive; p = p->next)
         draw(*p);
   else
      for (const m2dParticleNode* p = mLive.previous; p != &mLive; p = p->previous)
         draw(*p);

   glDisable(GL_BLEND);
   // The last particle's colour would otherwise stay current and tint whatever is drawn next
   // without setting its own.
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glDisable(GL_TEXTURE_2D);
   glPopMatrix();
}
