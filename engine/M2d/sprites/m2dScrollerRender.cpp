// Drawing the scroller: frame 0 of its image map repeated over the quad and offset by
// the scroll position. An axis that neither repeats nor moves is clamped, so that the
// edge of a still, single image does not bleed in from the far side.
#include "M2d/sprites/m2dScroller.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "platformSDL/glBinding.h"

#include <cmath>

namespace
{
bool isStillAxis(F32 repeat, F32 speed, F32 position)
{
   constexpr F32 Tolerance = 0.00001f;
   return std::fabs(repeat - 1.0f) < Tolerance && std::fabs(speed) < Tolerance && std::fabs(position) < Tolerance;
}
} // namespace

void m2dScroller::renderObject(const RectF& view, const RectF& clip)
{
   const m2dImageMapDatablock* imageMap = mImageMap.get();
   if (!imageMap)
      return;
   m2dBeginImageMap(*imageMap, isStillAxis(mRepeatX, mSpeedX, mPositionX),
                    isStillAxis(mRepeatY, mSpeedY, mPositionY));
   setBlendOptions();
   const m2dImageMapRegion& frame = imageMap->getImageMapRegion(0);
   const m2dImageMapRegion region{frame.minX + mPositionX, frame.minY + mPositionY,
                                  frame.maxX * mRepeatX + mPositionX, frame.maxY * mRepeatY + mPositionY};
   m2dDrawTexturedQuad(getWorldCorners(), region);
   glDisable(GL_TEXTURE_2D);
   imageMap->bindTexture(true, true);
   Parent::renderObject(view, clip);
}
