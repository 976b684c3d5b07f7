#include "M2d/scene/m2dTexturedQuad.h"

#include "platformSDL/glBinding.h"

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
