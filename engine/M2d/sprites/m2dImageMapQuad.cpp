#include "M2d/sprites/m2dImageMapQuad.h"

#include "M2d/sprites/m2dImageMapDatablock.h"
#include "platformSDL/glBinding.h"

static_assert(sizeof(m2dVector) == 2 * sizeof(F32), "quad corners go to GL as packed pairs");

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
   const m2dImageMapRegion& region = image.getImageMapRegion(frame);
   const F32 texCoords[8] = {region.minX, region.minY, region.maxX, region.minY,
                             region.maxX, region.maxY, region.minX, region.maxY};
   glVertexPointer(2, GL_FLOAT, 0, corners);
   glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
   glDrawArrays(GL_QUADS, 0, 4);
}
