/*
 * Holds the frame's bitmap resources around waking and sleeping: waking takes the texture and the
 * cell rectangles from the profile, rendering draws from them under the blend colour, and sleeping
 * drops the texture.
 */
#include "gui/game/guiTintedFrameCtrl.h"

#include "vgx/vgx.h"

GuiTintedFrameCtrl::GuiTintedFrameCtrl(S32 frameCells) : mFrameCells(frameCells), mBlendColour(255, 255, 255, 255)
{
}

bool GuiTintedFrameCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mTexture = mProfile->getTexture();
   if (!mProfile->hasBitmapCells(mFrameCells, getClassName()))
   {
      mTexture = TextureHandle();
      // The parent is already awake here, so its wake is undone before failing.
      Parent::onSleep();
      return false;
   }
   mCells = mProfile->getBitmapArrayRects();
   return true;
}

void GuiTintedFrameCtrl::onSleep()
{
   Parent::onSleep();
   mTexture = TextureHandle();
}

void GuiTintedFrameCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (!mTexture.isValid() || S32(mCells.size()) < mFrameCells)
      return;
   vgxSetBitmapModulation(mBlendColour.toColorF());
   renderFrame(RectI(offset, getExtent()));
   // The children are drawn in the same tint.
   renderChildControls(offset, updateRect);
}
