#pragma once
// Drawing one textured quad, the way every textured scene object draws its picture:
// 2D texturing on with the texture modulated by the current colour, then a region of
// the texture spread over four corners.
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dVector.h"
#include "vgx/vgxQuadBatch.h"

class m2dImageMapAtlas;
class m2dSceneObject;

/// 2D texturing on, the texture bound and modulated.
void m2dBeginTexture(U32 glName);
/// The same for an image map's texture, each axis clamped or repeating.
void m2dBeginImageMap(const m2dImageMapDatablock& imageMap, bool clampX, bool clampY);
/// One quad: (minX, minY) at corner 0, (maxX, minY) at corner 1, (maxX, maxY) at
/// corner 2 and (minX, maxY) at corner 3.
void m2dDrawTexturedQuad(const m2dVector corners[4], const m2dImageMapRegion& region);

/// The batch state of the image map's texture under the object's blending.
VgxQuadState m2dImageMapQuadState(const m2dImageMapDatablock& imageMap, bool clampX, bool clampY,
                                  const m2dSceneObject& object);
/// A quad on those corners added to `batch`.
void m2dAddQuad(VgxQuadBatch& batch, const m2dVector corners[4], const Point2F texCoords[4], const ColorF& colour);
/// The quad m2dDrawTexturedQuad draws, added to `batch` under the image map's texture
/// (m2dBeginImageMap) and the object's blending (setBlendOptions), which are set up
/// first when the batch asks for them.
void m2dAddImageMapQuad(VgxQuadBatch& batch, const m2dImageMapDatablock& imageMap, bool clampX, bool clampY,
                        m2dSceneObject& object, const m2dVector corners[4], const m2dImageMapRegion& region);
/// The quad m2dAddImageMapQuad adds with both axes clamped, drawn from the image map's
/// place on the atlas (which took it, its texture ready): quads of every image map on
/// it share the draw. The region lies within the image map's texture.
void m2dAddAtlasQuad(VgxQuadBatch& batch, const m2dImageMapAtlas& atlas, const m2dImageMapDatablock& imageMap,
                     m2dSceneObject& object, const m2dVector corners[4], const m2dImageMapRegion& region);
/// The same for a texture bound as it is (m2dBeginTexture), its wrap modes left alone.
void m2dAddTextureQuad(VgxQuadBatch& batch, U32 glName, m2dSceneObject& object, const m2dVector corners[4],
                       const m2dImageMapRegion& region);
/// 2D texturing off again after the quads are drawn.
void m2dEndTexture();

/// An object's quads (its addQuad) drawn alone; true when it had any, texturing then off.
template <class Object> bool m2dDrawOwnQuads(Object& object)
{
   bool drawn;
   {
      VgxQuadBatch batch;
      drawn = object.addQuad(batch);
   }
   if (drawn)
      m2dEndTexture();
   return drawn;
}

/// The quads of a row of objects of one class through one batch, so that those of one
/// texture in a row share a draw.
template <class Object> void m2dDrawQuadRun(m2dSceneObject* const* objects, U32 count)
{
   VgxQuadBatch batch;
   for (U32 i = 0; i < count; ++i)
      static_cast<Object*>(objects[i])->addQuad(batch);
   batch.flush();
   m2dEndTexture();
}
