// Drawing the static sprite: its frame over the render corners, cut back by the clip
// and shrunk about the centre by the render scale.
#include "M2d/sprites/m2dStaticSprite.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "M2d/sprites/m2dImageMapAtlas.h"
#include "vgx/vgxDrawPlan.h"
#include "vgx/vgxQuadBatch.h"

namespace
{
/// The sprites' pictures on one texture, so that a run of sprites of different image
/// maps is one draw. A picture not on it is drawn from its own texture in its place in
/// the run.
std::shared_ptr<m2dImageMapAtlas> sharedSpriteAtlas()
{
   static std::weak_ptr<m2dImageMapAtlas> holder;
   return m2dImageMapAtlas::shared(holder);
}

/// Whether the region stays within its texture: beyond it the atlas holds other images,
/// where the image map's own clamped texture repeats its edge.
bool withinTexture(const m2dImageMapRegion& region)
{
   const auto within = [](F32 value) { return value >= 0.0f && value <= 1.0f; };
   return within(region.minX) && within(region.maxX) && within(region.minY) && within(region.maxY);
}
} // namespace

bool m2dStaticSprite::addQuad(VgxQuadBatch& batch, const m2dImageMapAtlas* atlas)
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
   if (atlas && withinTexture(region))
      m2dAddAtlasQuad(batch, *atlas, *imageMap, *this, corners, region);
   else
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

bool m2dStaticSprite::getRenderFootprint(VgxDrawBox& box)
{
   // The quad lies within the world corners: the clip and the render scale only take
   // from it.
   for (U32 i = 0; i < 4; ++i)
      box.include(getWorldCorners()[i].x, getWorldCorners()[i].y);
   return true;
}

void m2dStaticSprite::renderObjectRun(m2dSceneObject* const* objects, const RectF*, U32 count, const RectF&)
{
   // Every picture of the run goes on the atlas before any quad is added: laying the
   // atlas out again moves the pictures on it.
   const std::shared_ptr<m2dImageMapAtlas> atlas = sharedSpriteAtlas();
   for (U32 i = 0; i < count; ++i)
   {
      m2dStaticSprite& sprite = *static_cast<m2dStaticSprite*>(objects[i]);
      m2dImageMapDatablock* imageMap = sprite.mImageMap.get();
      const bool onAtlas = imageMap && atlas->include(*imageMap);
      if ((sprite.mAtlas == atlas) != onAtlas)
         sprite.mAtlas = onAtlas ? atlas : nullptr;
   }
   // Made before any quad waits: making it binds it.
   atlas->readyTexture();
   VgxQuadBatch batch;
   for (U32 i = 0; i < count; ++i)
   {
      m2dStaticSprite& sprite = *static_cast<m2dStaticSprite*>(objects[i]);
      sprite.addQuad(batch, sprite.mAtlas.get());
   }
   batch.flush();
   m2dEndTexture();
}
