/*
 * Draws textured quads either directly in immediate mode or through a VgxQuadBatch. The batched
 * functions describe texture, wrapping and blending in a VgxQuadState and offer it to the batch;
 * only when useState returns true do they set the same things in GL. The quad is added after that,
 * with the object's colour. Texturing stays on until m2dEndTexture, so a caller ends a run of
 * quads with it.
 */
#include "M2d/scene/m2dTexturedQuad.h"

#include "M2d/scene/m2dSceneObject.h"
#include "M2d/sprites/m2dImageMapAtlas.h"
#include "platformSDL/glBinding.h"
#include "vgx/gTexManager.h"

void m2dBeginTexture(U32 glName)
{
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, glName);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void m2dBeginImageMap(const m2dImageMapDatablock& imageMap, bool clampX, bool clampY)
{
   glEnable(GL_TEXTURE_2D);
   imageMap.bindTexture(clampX, clampY);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void m2dDrawTexturedQuad(const m2dVector corners[4], const m2dImageMapRegion& region)
{
   // Sets no colour, so the quad is modulated by whatever GL colour is current.
   glBegin(GL_QUADS);
   glTexCoord2f(region.minX, region.minY);
   glVertex2f(corners[0].x, corners[0].y);
   glTexCoord2f(region.maxX, region.minY);
   glVertex2f(corners[1].x, corners[1].y);
   glTexCoord2f(region.maxX, region.maxY);
   glVertex2f(corners[2].x, corners[2].y);
   glTexCoord2f(region.minX, region.maxY);
   glVertex2f(corners[3].x, corners[3].y);
   glEnd();
}

void m2dAddQuad(VgxQuadBatch& batch, const m2dVector corners[4], const Point2F texCoords[4], const ColorF& colour)
{
   // An array of m2dVector does not convert to an array of Point2F, so the corners are copied one
   // by one.
   const Point2F points[4] = {{corners[0].x, corners[0].y}, {corners[1].x, corners[1].y},
                              {corners[2].x, corners[2].y}, {corners[3].x, corners[3].y}};
   batch.addQuad(points, texCoords, colour);
}

namespace
{
/// The quad m2dDrawTexturedQuad draws, in the object's colour.
void addRegionQuad(VgxQuadBatch& batch, const m2dSceneObject& object, const m2dVector corners[4],
                   const m2dImageMapRegion& region)
{
   const Point2F texCoords[4] = {
      {region.minX, region.minY}, {region.maxX, region.minY}, {region.maxX, region.maxY}, {region.minX, region.maxY}};
   // The colour travels with the quad and is not part of the batch state, so objects that differ
   // only in colour can share a state.
   m2dAddQuad(batch, corners, texCoords, object.getDrawColour());
}

/// The object's blending in a batch state.
void setBlending(VgxQuadState& state, const m2dSceneObject& object)
{
   state.blend = object.getBlending();
   // Without blending the factors keep their defaults, so two unblended objects do not get
   // different states through factors neither uses.
   if (state.blend)
   {
      state.sourceFactor = U32(object.getSrcBlendFactor());
      state.destinationFactor = U32(object.getDstBlendFactor());
   }
}
} // namespace

VgxQuadState m2dImageMapQuadState(const m2dImageMapDatablock& imageMap, bool clampX, bool clampY,
                                  const m2dSceneObject& object)
{
   VgxQuadState state;
   // The texture and wrap modes given here have to match what m2dBeginImageMap binds, since the
   // batch decides by this state whether that call is made at all.
   state.texture = imageMap.getTextureGLName();
   state.wrapS = textureWrapMode(clampX);
   state.wrapT = textureWrapMode(clampY);
   setBlending(state, object);
   return state;
}

void m2dAddImageMapQuad(VgxQuadBatch& batch, const m2dImageMapDatablock& imageMap, bool clampX, bool clampY,
                        m2dSceneObject& object, const m2dVector corners[4], const m2dImageMapRegion& region)
{
   // The state goes first and the quad last: the quad is drawn under the state most recently given
   // to the batch.
   if (batch.useState(m2dImageMapQuadState(imageMap, clampX, clampY, object)))
   {
      m2dBeginImageMap(imageMap, clampX, clampY);
      object.setBlendOptions();
   }
   addRegionQuad(batch, object, corners, region);
}

void m2dAddAtlasQuad(VgxQuadBatch& batch, const m2dImageMapAtlas& atlas, const m2dImageMapDatablock& imageMap,
                     m2dSceneObject& object, const m2dVector corners[4], const m2dImageMapRegion& region)
{
   VgxQuadState state;
   state.texture = atlas.getTextureGLName();
   // Clamped on both axes, because repeating would wrap around the whole atlas texture and not
   // around one image map's place on it.
   state.wrapS = state.wrapT = textureWrapMode(true);
   setBlending(state, object);
   if (batch.useState(state))
   {
      glEnable(GL_TEXTURE_2D);
      atlas.bindTexture();
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      object.setBlendOptions();
   }
   // The region is given in the image map's own texture and has to be converted to the atlas
   // before it can serve as texture coordinates.
   addRegionQuad(batch, object, corners, atlas.region(imageMap, region));
}

void m2dAddTextureQuad(VgxQuadBatch& batch, U32 glName, m2dSceneObject& object, const m2dVector corners[4],
                       const m2dImageMapRegion& region)
{
   VgxQuadState state;
   state.texture = glName;
   // The wrap modes keep the state's defaults, as m2dBeginTexture sets none.
   setBlending(state, object);
   if (batch.useState(state))
   {
      m2dBeginTexture(glName);
      object.setBlendOptions();
   }
   addRegionQuad(batch, object, corners, region);
}

void m2dEndTexture()
{
   // Only texturing is switched off; the bound texture and the modulate mode remain, so the next
   // textured draw must set its own.
   glDisable(GL_TEXTURE_2D);
}
