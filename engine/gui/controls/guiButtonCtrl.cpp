/*
 * Draws a caption over a frame chosen by the button's state. onWake has the profile's cells built,
 * and onRender picks a set, draws it or a bevelled box, then adds the shadow, the caption and the
 * children. The state itself is only read here; GuiButtonBaseCtrl changes it.
 */
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "gui/controls/guiBitmapFrame.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiButtonCtrl);

GuiButtonCtrl::GuiButtonCtrl()
{
   mBounds.extent.set(140, 30);
}

bool GuiButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Builds the profile's bitmap array; drawing reads it from the profile, so a
   // profile changed while awake is never read past its cells.
   GuiBitmapFrame::cellCount(mProfile);
   return true;
}

void GuiButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // Set and caption colour by state: normal 0, hovered 1, pressed 2, inactive 3,
   // focused 4.
   ColorI fontColor = mProfile->mFontColors[GuiFontColorNormal];
   S32 set = 0;
   // The first match wins: inactive hides a press, and a press hides hovering. Focus changes the
   // set but keeps the normal colour.
   if (!mActive)
   {
      fontColor = mProfile->mFontColors[GuiFontColorNA];
      set = 3;
   }
   else if (mDepressed)
   {
      fontColor = mProfile->mFontColors[GuiFontColorHL];
      set = 2;
   }
   else if (mMouseOver)
   {
      fontColor = mProfile->mFontColors[GuiFontColorHL];
      set = 1;
   }
   else if (isFirstResponder())
      set = 4;

   // The modulation persists between draws, so a colour set earlier would tint the frame.
   vgxClearBitmapModulation();
   const RectI bounds(offset, getExtent());
   // All 45 cells must exist before any set is used; the pressed set, for instance, takes cells 18
   // to 26.
   if (mProfile->getBitmapArrayRects().size() >= FrameCells)
      GuiBitmapFrame::drawNinePiece(mProfile->getTexture(), bounds,
                                     mProfile->getBitmapArrayRects().address() + set * CellsPerSet);
   else if (mProfile->mBorder)
   {
      if (mDepressed || mStateOn)
         renderLoweredBox(bounds, mProfile);
      else
         renderRaisedBox(bounds, mProfile);
   }

   Point2I textPos = offset;
   // The shadow is placed relative to textPos, so it moves with the pressed caption.
   if (mDepressed)
      textPos += Point2I(1, 1);
   if (mShadowOffset.x != 0 || mShadowOffset.y != 0)
   {
      vgxSetBitmapModulation(mShadowColor.toColorF());
      renderJustifiedText(textPos + mShadowOffset, getExtent(), mButtonText);
   }
   vgxSetBitmapModulation(fontColor.toColorF());
   renderJustifiedText(textPos, getExtent(), mButtonText);
   renderChildControls(offset, updateRect);
}
