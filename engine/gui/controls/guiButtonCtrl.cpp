#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "gui/controls/guiBitmapFrame.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiButtonCtrl);

namespace
{
/// Cell order inside one set.
enum FrameCell : S32
{
   TopLeft,
   Top,
   TopRight,
   Left,
   Centre,
   Right,
   BottomLeft,
   Bottom,
   BottomRight,
};
} // namespace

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

void GuiButtonCtrl::renderFrame(const RectI& bounds, S32 set)
{
   using namespace GuiBitmapFrame;
   const RectI* cells = mProfile->getBitmapArrayRects().address() + set * CellsPerSet;
   const TextureHandle& texture = mProfile->getTexture();
   const S32 x = bounds.point.x, y = bounds.point.y, w = bounds.extent.x, h = bounds.extent.y;
   const Point2I tl = cells[TopLeft].extent, tr = cells[TopRight].extent;
   const Point2I bl = cells[BottomLeft].extent, br = cells[BottomRight].extent;
   const Point2I t = cells[Top].extent, b = cells[Bottom].extent;
   const Point2I l = cells[Left].extent, r = cells[Right].extent;

   drawCorner(texture, Point2I(x, y), cells[TopLeft]);
   drawCorner(texture, Point2I(x + w - tr.x, y), cells[TopRight]);
   drawCorner(texture, Point2I(x, y + h - bl.y), cells[BottomLeft]);
   drawCorner(texture, Point2I(x + w - br.x, y + h - br.y), cells[BottomRight]);
   drawHorizontalEdge(texture, RectI(x + tl.x, y, w - tl.x - tr.x, t.y), cells[Top]);
   drawHorizontalEdge(texture, RectI(x + bl.x, y + h - b.y, w - bl.x - br.x, b.y), cells[Bottom]);
   drawVerticalEdge(texture, RectI(x, y + tl.y, l.x, h - bl.y - tl.y), cells[Left]);
   drawVerticalEdge(texture, RectI(x + w - r.x, y + tr.y, r.x, h - br.y - tr.y), cells[Right]);
   drawCentre(texture, RectI(x + l.x, y + t.y, w - r.x - l.x, h - b.y - t.y), cells[Centre]);
}

void GuiButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // Set and caption colour by state: normal 0, hovered 1, pressed 2, inactive 3,
   // focused 4.
   ColorI fontColor = mProfile->mFontColors[GuiFontColorNormal];
   S32 set = 0;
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

   vgxClearBitmapModulation();
   const RectI bounds(offset, getExtent());
   if (mProfile->getBitmapArrayRects().size() >= FrameCells)
      renderFrame(bounds, set);
   else if (mProfile->mBorder)
   {
      if (mDepressed || mStateOn)
         renderLoweredBox(bounds, mProfile);
      else
         renderRaisedBox(bounds, mProfile);
   }

   Point2I textPos = offset;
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
