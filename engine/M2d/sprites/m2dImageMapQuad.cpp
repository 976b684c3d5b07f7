/*
 * Draws quads textured with frames of image maps by two routes. One binds and draws a single quad
 * at once from client arrays; the other gathers quads in mBatch until the texture changes or flush
 * is called. Both take their texture coordinates from regionTexCoords, so a frame lands on the
 * corners the same way round. The end function switches off what the begin function enabled, but
 * leaves the blend function and texture environment as set.
 */
#include "M2d/sprites/m2dImageMapQuad.h"

#include "M2d/scene/m2dTexturedQuad.h"
#include "M2d/sprites/m2dImageMapAtlas.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "platformSDL/glBinding.h"

static_assert(sizeof(m2dVector) == 2 * sizeof(F32) && sizeof(Point2F) == 2 * sizeof(F32),
              "quad corners and texture coordinates go to GL as packed pairs");

namespace
{
/// The region's texture coordinates on corners 0 to 3.
void regionTexCoords(const m2dImageMapRegion& region, Point2F texCoords[4])
{
   texCoords[0] = Point2F(region.minX, region.minY);
   texCoords[1] = Point2F(region.maxX, region.minY);
   texCoords[2] = Point2F(region.maxX, region.maxY);
   texCoords[3] = Point2F(region.minX, region.maxY);
}
} // namespace

void m2dBeginImageMapQuads()
{
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void m2dEndImageMapQuads()
{
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void m2dDrawImageMapQuad(const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4])
{
   const TextureHandle texture = image.getImageMapTexture();
   glBindTexture(GL_TEXTURE_2D, texture.getGLName());
   Point2F texCoords[4];
   regionTexCoords(image.getImageMapRegion(frame), texCoords);
   // Stride 0 means tightly packed pairs. GL keeps only the pointers and reads through them in
   // glDrawArrays, so the local texCoords last long enough.
   glVertexPointer(2, GL_FLOAT, 0, corners);
   glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
   glDrawArrays(GL_QUADS, 0, 4);
}

bool m2dImageMapQuadList::useTexture(U32 glName)
{
   VgxQuadState state;
   state.texture = glName;
   state.blend = true;
   state.sourceFactor = GL_SRC_ALPHA;
   state.destinationFactor = GL_ONE_MINUS_SRC_ALPHA;
   state.wrapS = state.wrapT = textureWrapMode(true);
   return mBatch.useState(state);
}

void m2dImageMapQuadList::addRegion(const m2dImageMapRegion& region, const m2dVector corners[4], const ColorF& colour)
{
   Point2F texCoords[4];
   regionTexCoords(region, texCoords);
   m2dAddQuad(mBatch, corners, texCoords, colour);
}

void m2dImageMapQuadList::add(const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4],
                              const ColorF& colour)
{
   // The bind has to follow useTexture, which first draws the waiting quads with their own
   // texture. For quads on A, A, B, the third call draws both A quads, then binds B.
   if (useTexture(image.getTextureGLName()))
      image.bindTexture(true, true);
   addRegion(image.getImageMapRegion(frame), corners, colour);
}

void m2dImageMapQuadList::add(const m2dImageMapAtlas& atlas, const m2dImageMapDatablock& image, S32 frame,
                              const m2dVector corners[4], const ColorF& colour)
{
   // Frames of different image maps on one atlas give the same texture name here, so they stay in
   // one run.
   if (useTexture(atlas.getTextureGLName()))
      atlas.bindTexture();
   addRegion(atlas.frameRegion(image, frame), corners, colour);
}
