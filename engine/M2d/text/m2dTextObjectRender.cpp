// Drawing the text object: banner and border over its world quad, then shadow and text
// at pixel size, anchored at the object's position in the rendering window.
#include "M2d/scene/m2dSceneWindow.h"
#include "M2d/text/m2dTextObject.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/videoManager.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"
#include "vgx/vgxQuadBatch.h"

#include <cstring>

namespace
{
void drawCorners(GLenum mode, const ColorF& colour, const m2dVector corners[4])
{
   glColor4f(colour.red, colour.green, colour.blue, colour.alpha);
   glBegin(mode);
   for (U32 i = 0; i < 4; i++)
      glVertex2f(corners[i].x, corners[i].y);
   glEnd();
}

/// The colour as bytes rounded to nearest, its alpha weighted by the object's blend alpha.
ColorF modulationFor(const ColorF& colour, F32 blendAlpha)
{
   const auto toByte = [](F32 component) { return F32(U8(S32(component * 255.0f + 0.5f))); };
   const F32 alpha = F32(S32(toByte(colour.alpha) * blendAlpha));
   return ColorF(toByte(colour.red) / 255.0f, toByte(colour.green) / 255.0f, toByte(colour.blue) / 255.0f,
                 alpha / 255.0f);
}
} // namespace

void m2dTextObject::drawText(VgxQuadBatch& glyphs, const ColorF& colour, const Point2I& at)
{
   vgxSetBitmapModulation(modulationFor(colour, getBlendColour().alpha));
   vgxDrawTextN(glyphs, &*mFont, at, mDisplayText, U32(std::strlen(mDisplayText)));
}

void m2dTextObject::renderObject(const RectF& view, const RectF& clip)
{
   m2dSceneWindow* window = getRenderWindow();
   if (!mText || !mFont || !window)
      return;
   if (mLayoutDirty)
      layout();
   if (!(Video::getResolution() == mResolution))
      setFontSize(mRequestedFontSize);
   if (!mFont)
      return;

   const m2dCameraView& camera = window->getCurrentCamera();
   const Point2F anchor(getPosition().x / camera.scaleX, getPosition().y / camera.scaleY);

   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   if (mBannerColour.alpha != 0.0f)
      drawCorners(GL_QUADS, mBannerColour, getWorldCorners());
   if (mBorderColour.alpha != 0.0f)
      drawCorners(GL_LINE_LOOP, mBorderColour, getWorldCorners());
   glDisable(GL_BLEND);

   // The scene is drawn in world units; one text pixel covers one window pixel, so the
   // text keeps its size when the camera zooms.
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glScalef(camera.scaleX, camera.scaleY, 1.0f);
   const Point2I origin = textOrigin(mAlignment, anchor, mTextWidth, mTextHeight);
   // The shadow and the text share their draws.
   VgxQuadBatch glyphs;
   if (mShadowColour.alpha != 0.0f)
      drawText(glyphs, mShadowColour, origin + mShadowOffset);
   drawText(glyphs, mFontColour, origin);
   vgxEndText(glyphs);
   glPopMatrix();
   vgxClearBitmapModulation();
   resetBlendOptions();
   Parent::renderObject(view, clip);
}
