#include "pool/gui/guiPoolDialogCtrl.h"

#include "gui/controls/guiBitmapFrame.h"
#include "gui/core/guiBlendColour.h"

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
   if (GuiBitmapFrame::cellCount(mProfile) >= mFrameCells)
      mCells = mProfile->getBitmapArrayRects();
}

void GuiPoolDialogCtrl::renderFrame(const RectI& bounds)
{
   GuiBitmapFrame::drawNinePiece(mTexture, bounds, mCells.address());
}

ConsoleMethod(GuiPoolDialogCtrl, setBlendColour, void, 3, 3, "")
{
   object->setBlendColour(guiBlendColourFromText(object->getBlendColour(), argv[2]));
}

ConsoleMethod(GuiPoolDialogCtrl, getBlendColour, const char*, 2, 2, "")
{
   return guiBlendColourText(object->getBlendColour());
}
