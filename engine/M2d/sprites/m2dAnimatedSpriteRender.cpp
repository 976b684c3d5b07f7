// Drawing the animated sprite: the controller's current frame over the world corners.
#include "M2d/sprites/m2dAnimatedSprite.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "vgx/vgxQuadBatch.h"

// Draws the sprite as one textured quad built by addQuad from the controller's texture and frame
// region. renderObject draws a single sprite and goes on to the parent's drawing, while
// renderObjectRun draws several together.
bool m2dAnimatedSprite::addQuad(VgxQuadBatch& batch)
{
   const TextureHandle texture = mController.getTexture();
   if (!texture)
      return false;
   m2dAddTextureQuad(batch, texture.getGLName(), *this, getWorldCorners(), mController.getFrameRegion());
   return true;
}

void m2dAnimatedSprite::renderObject(const RectF& view, const RectF& clip)
{
   if (m2dDrawOwnQuads(*this))
      Parent::renderObject(view, clip);
}

const void* m2dAnimatedSprite::getRenderRunKey()
{
   static const char key = 0;
   // The static's address is the key, so sprites without debug overlays share one value.
   return hasDebugOverlays() ? nullptr : &key;
}

void m2dAnimatedSprite::renderObjectRun(m2dSceneObject* const* objects, const RectF*, U32 count, const RectF&)
{
   m2dDrawQuadRun<m2dAnimatedSprite>(objects, count);
}
