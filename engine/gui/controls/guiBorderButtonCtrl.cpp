/*
 * Draws outlines in the profile's highlight colour from the hover, press and on states kept by
 * GuiButtonBaseCtrl. While inactive it draws only its children.
 */
#include "gui/controls/guiBorderButtonCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiBorderButtonCtrl);

namespace
{
RectI shrunk(const RectI& r, S32 by)
{
   return RectI(r.point.x + by, r.point.y + by, r.extent.x - 2 * by, r.extent.y - 2 * by);
}
} // namespace

void GuiBorderButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (mActive)
   {
      const RectI bounds(offset, getExtent());
      const ColorI& color = mProfile->mFontColors[GuiFontColorHL];
      if (mMouseOver)
         vgxDrawRect(shrunk(bounds, 2), color);
      // These outlines lie at insets 0 and 1, so the hover outline at inset 2 stays visible inside
      // them.
      if (mStateOn || mDepressed)
      {
         vgxDrawRect(bounds, color);
         vgxDrawRect(shrunk(bounds, 1), color);
      }
   }
   renderChildControls(offset, updateRect);
}
