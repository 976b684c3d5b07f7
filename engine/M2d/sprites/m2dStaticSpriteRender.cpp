// Drawing the static sprite: its frame over the render corners, cut back by the clip
// and shrunk about the centre by the render scale.
#include "M2d/sprites/m2dStaticSprite.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "vgx/vgxQuadBatch.h"

bool m2dStaticSprite::addQuad(VgxQuadBatch& batch)
{
   const m2dImageMapDatablock* imageMap = mImageMap.get();
   if (!imageMap)
      return false;
   m2dImageMapRegion region = imageMap->getImageMapRegion(S32(mFrame));
   const m2dVector* world = getWorldCorners();
   m2dVector corners[4] = {world[0], world[1], world[2], world[3]};
   if (mClip < 1.0f)
   {
      // Cut from the side of corners 1 and 2, along x only. The texture keeps the same
      // share of the frame, measured from the frame's own left edge.
      const F32 cut = (corners[1].x - corners[0].x) * (1.0f - mClip);
      corners[1].x -= cut;
      corners[2].x -= cut;
      region.maxX = region.minX + (region.maxX - region.minX) * mClip;
   }
   const F32 scale = getRenderScale();
   if (scale < 1.0f)
   {
      const m2dVector centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
      for (m2dVector& corner : corners)
         corner = centre + (corner - centre) * scale;
   }
   m2dAddImageMapQuad(batch, *imageMap, true, true, *this, corners, region);
   return true;
}

void m2dStaticSprite::renderObject(const RectF& view, const RectF& clip)
{
   if (m2dDrawOwnQuads(*this))
      Parent::renderObject(view, clip);
}

const void* m2dStaticSprite::getRenderRunKey()
{
   static const char key = 0;
   return hasDebugOverlays() ? nullptr : &key;
}

void m2dStaticSprite::renderObjectRun(m2dSceneObject* const* objects, const RectF*, U32 count, const RectF&)
{
   m2dDrawQuadRun<m2dStaticSprite>(objects, count);
}
