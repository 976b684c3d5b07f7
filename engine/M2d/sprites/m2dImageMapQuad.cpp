#include "M2d/sprites/m2dImageMapQuad.h"

#include "M2d/sprites/m2dImageMapDatablock.h"
#include "platformSDL/glBinding.h"

static_assert(sizeof(m2dVector) == 2 * sizeof(F32), "quad corners go to GL as packed pairs");
static_assert(sizeof(ColorF) == 4 * sizeof(F32), "quad colours go to GL as packed quadruples");

namespace
{
/// The frame's texture coordinates on corners 0 to 3.
void frameTexCoords(const m2dImageMapDatablock& image, S32 frame, m2dVector texCoords[4])
{
   const m2dImageMapRegion& region = image.getImageMapRegion(frame);
   texCoords[0] = m2dVector(region.minX, region.minY);
   texCoords[1] = m2dVector(region.maxX, region.minY);
   texCoords[2] = m2dVector(region.maxX, region.maxY);
   texCoords[3] = m2dVector(region.minX, region.maxY);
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
   m2dVector texCoords[4];
   frameTexCoords(image, frame, texCoords);
   glVertexPointer(2, GL_FLOAT, 0, corners);
   glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
   glDrawArrays(GL_QUADS, 0, 4);
}

void m2dImageMapQuadList::add(const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4],
                              const ColorF& colour)
{
   const U32 texture = image.getImageMapTexture().getGLName();
   if (texture != mTexture)
      flush();
   mTexture = texture;
   const size_t first = mCorners.size();
   mCorners.insert(mCorners.end(), corners, corners + 4);
   mTexCoords.resize(first + 4);
   frameTexCoords(image, frame, &mTexCoords[first]);
   mColours.insert(mColours.end(), 4, colour);
}

void m2dImageMapQuadList::flush()
{
   if (mCorners.empty())
      return;
   glBindTexture(GL_TEXTURE_2D, mTexture);
   glEnableClientState(GL_COLOR_ARRAY);
   glVertexPointer(2, GL_FLOAT, 0, mCorners.data());
   glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords.data());
   glColorPointer(4, GL_FLOAT, 0, mColours.data());
   glDrawArrays(GL_QUADS, 0, GLsizei(mCorners.size()));
   glDisableClientState(GL_COLOR_ARRAY);
   const ColorF& last = mColours.back();
   glColor4f(last.red, last.green, last.blue, last.alpha);
   mCorners.clear();
   mTexCoords.clear();
   mColours.clear();
}
