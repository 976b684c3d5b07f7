// Drawing the animated sprite: the controller's current frame over the world corners.
#include "M2d/sprites/m2dAnimatedSprite.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "platformSDL/glBinding.h"

void m2dAnimatedSprite::renderObject(const RectF& view, const RectF& clip)
{
   const TextureHandle texture = mController.getTexture();
   if (!texture)
      return;
   m2dBeginTexture(texture.getGLName());
   setBlendOptions();
   m2dDrawTexturedQuad(getWorldCorners(), mController.getFrameRegion());
   glDisable(GL_TEXTURE_2D);
   Parent::renderObject(view, clip);
}
