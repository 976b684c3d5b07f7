// Drawing the text object: banner and border over its world quad, then shadow and text
// at pixel size, anchored at the object's position in the rendering window.
#include "M2d/scene/m2dSceneWindow.h"
#include "M2d/text/m2dTextObject.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/videoManager.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"
#include "vgx/vgxDrawPlan.h"
#include "vgx/vgxQuadBatch.h"

#include <cstring>
#include <vector>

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

const VgxTextCover& m2dTextObject::textCover()
{
   if (mTextCoverOf != mDisplayText)
   {
      mTextCover = vgxTextCover(&*mFont, Point2I(0, 0), mDisplayText, U32(std::strlen(mDisplayText)));
      mTextCoverOf = mDisplayText;
   }
   return mTextCover;
}

m2dSceneWindow* m2dTextObject::readyToDraw()
{
   m2dSceneWindow* window = getRenderWindow();
   if (!mText || !mFont || !window)
      return nullptr;
   if (mLayoutDirty)
      layout();
   if (!(Video::getResolution() == mResolution))
      setFontSize(mRequestedFontSize);
   return mFont ? window : nullptr;
}

Point2I m2dTextObject::drawOrigin(const m2dCameraView& camera) const
{
   const Point2F anchor(getPosition().x / camera.scaleX, getPosition().y / camera.scaleY);
   return textOrigin(mAlignment, anchor, mTextWidth, mTextHeight);
}

void m2dTextObject::renderObject(const RectF& view, const RectF& clip)
{
   m2dSceneWindow* window = readyToDraw();
   if (!window)
      return;
   const m2dCameraView& camera = window->getCurrentCamera();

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
   const Point2I origin = drawOrigin(camera);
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

const void* m2dTextObject::getRenderRunKey()
{
   // Banners, borders and debug drawing are drawn with their text, one object at a time.
   static const char key = 0;
   const bool plain = !hasDebugOverlays() && mBannerColour.alpha == 0.0f && mBorderColour.alpha == 0.0f;
   return plain ? &key : nullptr;
}

bool m2dTextObject::getRenderFootprint(VgxDrawBox& box)
{
   // Only plain text: banners and borders draw over the world quad, lines past it.
   if (getRenderRunKey() == nullptr)
      return false;
   m2dSceneWindow* window = readyToDraw();
   if (!window)
      return true;
   // The text and its shadow in window pixels, scaled to the world as they are drawn.
   const m2dCameraView& camera = window->getCurrentCamera();
   const Point2I origin = drawOrigin(camera);
   VgxDrawBox pixels = textCover().box.movedBy(F32(origin.x), F32(origin.y));
   if (mShadowColour.alpha != 0.0f)
      pixels.include(textCover().box.movedBy(F32(origin.x + mShadowOffset.x), F32(origin.y + mShadowOffset.y)));
   if (pixels.minX > pixels.maxX)
      return true;
   box.include(pixels.minX * camera.scaleX, pixels.minY * camera.scaleY);
   box.include(pixels.maxX * camera.scaleX, pixels.maxY * camera.scaleY);
   return true;
}

void m2dTextObject::renderObjectRun(m2dSceneObject* const* objects, const RectF*, U32 count, const RectF&)
{
   // Each text and shadow is a draw on its font's sheet; those on one sheet go together
   // where no text drawn between them meets them.
   struct TextDraw
   {
      m2dTextObject* object;
      const ColorF* colour;
      Point2I at;
      U32 pass;
   };
   std::vector<TextDraw> held;
   VgxDrawPlan plan;
   m2dSceneWindow* window = nullptr;
   const auto drawHeld = [&] {
      if (held.empty())
         return;
      const m2dCameraView& camera = window->getCurrentCamera();
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glScalef(camera.scaleX, camera.scaleY, 1.0f);
      VgxQuadBatch glyphs;
      for (U32 pass = 0; pass < plan.passCount(); ++pass)
         for (const TextDraw& draw : held)
            if (draw.pass == pass)
               draw.object->drawText(glyphs, *draw.colour, draw.at);
      vgxEndText(glyphs);
      glPopMatrix();
      vgxClearBitmapModulation();
      held.clear();
      plan.clear();
   };
   const auto hold = [&](m2dTextObject& object, const ColorF& colour, const Point2I& at) {
      // Glyph corners lie whole pixels from the origin (unrotated text), so the text's
      // cover moves with it exactly.
      const VgxTextCover& cover = object.textCover();
      const VgxDrawBox box = cover.box.movedBy(F32(at.x), F32(at.y));
      // Text pixels are whole window pixels: a pixel apart is apart.
      held.push_back({&object, &colour, at, plan.place(cover.texture, box, 1.0f)});
   };
   for (U32 i = 0; i < count; ++i)
   {
      m2dTextObject& object = *static_cast<m2dTextObject*>(objects[i]);
      m2dSceneWindow* objectWindow = object.readyToDraw();
      if (!objectWindow)
         continue;
      if (objectWindow != window)
         drawHeld();
      window = objectWindow;
      const Point2I origin = object.drawOrigin(window->getCurrentCamera());
      if (object.mShadowColour.alpha != 0.0f)
         hold(object, object.mShadowColour, origin + object.mShadowOffset);
      hold(object, object.mFontColour, origin);
   }
   drawHeld();
   resetBlendOptions();
}
