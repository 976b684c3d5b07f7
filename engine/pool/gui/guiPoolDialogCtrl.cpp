/*
 * Draws a dialog's nine-piece frame from its profile's bitmap, taking up a new profile's texture
 * at once while awake.
 */
#include "pool/gui/guiPoolDialogCtrl.h"

#include "gui/controls/guiBitmapFrame.h"

IMPLEMENT_CONOBJECT(GuiPoolDialogCtrl);

GuiPoolDialogCtrl::GuiPoolDialogCtrl() : Parent(GuiBitmapFrame::NinePieceCells)
{
   mBounds.extent.set(300, 256);
}

void GuiPoolDialogCtrl::setControlProfile(GuiControlProfile* profile)
{
   Parent::setControlProfile(profile);
   // Asleep, the profile holds no bitmap yet: the next wake takes the frame.
   if (!mAwake || !mProfile)
      return;
   mTexture = mProfile->getTexture();
   // drawNinePiece gets the cells' address without a count, so a bitmap with too few is not taken.
   if (GuiBitmapFrame::cellCount(mProfile) >= mFrameCells)
      mCells = mProfile->getBitmapArrayRects();
}

void GuiPoolDialogCtrl::renderFrame(const RectI& bounds)
{
   GuiBitmapFrame::drawNinePiece(mTexture, bounds, mCells.address());
}
