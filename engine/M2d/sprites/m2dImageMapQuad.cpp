#include "M2d/sprites/m2dImageMapQuad.h"

#include "M2d/scene/m2dTexturedQuad.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "platformSDL/glBinding.h"

static_assert(sizeof(m2dVector) == 2 * sizeof(F32) && sizeof(Point2F) == 2 * sizeof(F32),
              "quad corners and texture coordinates go to GL as packed pairs");

namespace
{
/// The frame's texture coordinates on corners 0 to 3.
void frameTexCoords(const m2dImageMapDatablock& image, S32 frame, Point2F texCoords[4])
{
   const m2dImageMapRegion& region = image.getImageMapRegion(frame);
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
   frameTexCoords(image, frame, texCoords);
   glVertexPointer(2, GL_FLOAT, 0, corners);
   glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
   glDrawArrays(GL_QUADS, 0, 4);
}

void m2dImageMapQuadList::add(const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4],
                              const ColorF& colour)
{
   VgxQuadState state;
   state.texture = image.getTextureGLName();
   state.blend = true;
   state.sourceFactor = GL_SRC_ALPHA;
   state.destinationFactor = GL_ONE_MINUS_SRC_ALPHA;
   state.wrapS = state.wrapT = textureWrapMode(true);
   if (mBatch.useState(state))
      image.bindTexture(true, true);
   Point2F texCoords[4];
   frameTexCoords(image, frame, texCoords);
   m2dAddQuad(mBatch, corners, texCoords, colour);
}
