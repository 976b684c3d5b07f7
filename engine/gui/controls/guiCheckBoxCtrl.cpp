/*
 * Draws a box image with a caption beside it. The constructors choose toggle or radio mode, and
 * GuiButtonBaseCtrl handles clicks and the on state accordingly, so both classes share one
 * onRender.
 */
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "gui/controls/guiBitmapFrame.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiCheckBoxCtrl);
IMPLEMENT_CONOBJECT(GuiRadioCtrl);

GuiCheckBoxCtrl::GuiCheckBoxCtrl()
{
   mBounds.extent.set(140, 30);
   mButtonType = ButtonTypeToggle;
   mStateOn = false;
}

bool GuiCheckBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiBitmapFrame::cellCount(mProfile);
   return true;
}

void GuiCheckBoxCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const ColorI& fontColor = mProfile->mFontColors[mMouseOver ? GuiFontColorHL : GuiFontColorNormal];
   vgxClearBitmapModulation();

   const Point2I extent = getExtent();
   S32 indent = 0;
   const Vector<RectI>& cells = mProfile->getBitmapArrayRects();
   if (cells.size() >= BoxCells)
   {
      // Inactive shows cell 2 whether on or off. Otherwise on adds 1 and pressed adds 2, so
      // pressed and on gives 3.
      const S32 index = !mActive ? 2 : (mStateOn ? 1 : 0) + (mDepressed ? 2 : 0);
      // Centred by the first cell's height: a box 14 high in a control 30 high starts 8 down.
      const Point2I at(offset.x, offset.y + (extent.y - cells[0].extent.y) / 2);
      vgxDrawBitmapSR(mProfile->getTexture(), at, cells[index]);
      indent = cells[0].extent.x + 2;
   }
   if (mButtonText && *mButtonText)
   {
      vgxSetBitmapModulation(fontColor.toColorF());
      renderJustifiedText(Point2I(offset.x + indent, offset.y), Point2I(extent.x - extent.y, extent.y), mButtonText);
   }
   renderChildControls(offset, updateRect);
}

GuiRadioCtrl::GuiRadioCtrl()
{
   // Runs after the check box constructor and replaces its toggle type.
   mButtonType = ButtonTypeRadio;
   mStateOn = false;
}
