/*
 * Draws a frame from eight bitmap cells around the control's bounds, after the children. onWake()
 * fails unless the profile supplies the cells, then takes the texture that onSleep() releases.
 * onRender() reads the cells anew and derives each position from their sizes, so corners and edges
 * may differ in size.
 */
#include "gui/controls/guiBitmapBorderCtrl.h"

#include "gui/controls/guiBitmapFrame.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiBitmapBorderCtrl);

namespace
{
/// Cell order of the frame.
enum BorderCell : S32
{
   // These values index the profile's cell array, so their order must match the order of the cells
   // in the bitmap.
   TopLeft,
   TopRight,
   Top,
   Left,
   Right,
   BottomLeft,
   Bottom,
   BottomRight,
};
} // namespace

bool GuiBitmapBorderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (!mProfile->hasBitmapCells(FrameCells, "GuiBitmapBorderCtrl"))
   {
      // The parent is already awake here, so its wake is undone before reporting failure.
      Parent::onSleep();
      return false;
   }
   mTextureHandle = mProfile->getTexture();
   return true;
}

void GuiBitmapBorderCtrl::onSleep()
{
   mTextureHandle = TextureHandle();
   Parent::onSleep();
}

void GuiBitmapBorderCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   renderChildControls(offset, updateRect);
   // Drawing the children may have changed the clip rectangle, so it is set again for the frame.
   vgxSetClipRect(updateRect);

   // The profile may have changed since waking; a frame needs its cells.
   const Vector<RectI>& cells = mProfile->getBitmapArrayRects();
   if (cells.size() < FrameCells)
      return;
   using namespace GuiBitmapFrame;
   const S32 x = offset.x, y = offset.y, w = getExtent().x, h = getExtent().y;
   const Point2I tl = cells[TopLeft].extent, tr = cells[TopRight].extent;
   const Point2I bl = cells[BottomLeft].extent, br = cells[BottomRight].extent;
   const Point2I t = cells[Top].extent, b = cells[Bottom].extent;
   const Point2I l = cells[Left].extent, r = cells[Right].extent;

   if (mProfile->mOpaque)
      vgxDrawRectFill(RectI(x + l.x, y + t.y, w - l.x - r.x, h - t.y - b.y), mProfile->mFillColor);

   vgxClearBitmapModulation();
   drawCorner(mTextureHandle, Point2I(x, y), cells[TopLeft]);
   drawCorner(mTextureHandle, Point2I(x + w - tr.x, y), cells[TopRight]);
   // Edges span what the corners leave: at width 200 with corners 16 wide, the top edge runs 168
   // pixels from x + 16.
   drawHorizontalEdge(mTextureHandle, RectI(x + tl.x, y, w - tr.x - tl.x, t.y), cells[Top]);
   drawVerticalEdge(mTextureHandle, RectI(x, y + tl.y, l.x, h - bl.y - tl.y), cells[Left]);
   drawVerticalEdge(mTextureHandle, RectI(x + w - r.x, y + tr.y, r.x, h - br.y - tr.y), cells[Right]);
   drawCorner(mTextureHandle, Point2I(x, y + h - bl.y), cells[BottomLeft]);
   drawCorner(mTextureHandle, Point2I(x + w - br.x, y + h - br.y), cells[BottomRight]);
   drawHorizontalEdge(mTextureHandle, RectI(x + bl.x, y + h - b.y, w - br.x - bl.x, b.y), cells[Bottom]);
}
