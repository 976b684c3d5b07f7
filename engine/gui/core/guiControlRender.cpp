// Drawing of the base control: its opaque fill and border, its children under their
// clip rectangles, and justified text.
#include "console/objects/simDeferredDelete.h"
#include "gui/core/guiControl.h"
#include "platformSDL/glBinding.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

void GuiControl::onRender(Point2I offset, const RectI& updateRect)
{
   // The offset already includes this control's position, so only the extent is taken from
   // mBounds.
   const RectI bounds(offset, mBounds.extent);
   if (mProfile && mProfile->mOpaque)
      vgxDrawRectFill(bounds, mProfile->mFillColor);
   if (mProfile && mProfile->mBorder)
      renderBorder(bounds, mProfile);
   // Children come last so that they draw over the fill and border.
   renderChildControls(offset, updateRect);
}

void GuiControl::renderChildControls(Point2I offset, const RectI& updateRect)
{
   // A child's drawing may run script that changes the children.
   Vector<SimObjectPtr<GuiControl>> children;
   // The copy holds object pointers that turn null on deletion, so the loop below survives changes
   // to the group. The cast relies on each child being a GuiControl.
   for (SimObject* object : *this)
      children.push_back(static_cast<GuiControl*>(object));
   for (GuiControl* child : children)
   {
      // Skips a child that was deleted, moved to another parent or hidden since the copy was made.
      if (!child || child->getGroup() != this || !child->mVisible)
         continue;
      const Point2I childPosition = offset + child->getPosition();
      RectI childClip(childPosition, child->getExtent());
      // Narrows the clip to the overlap: a child at x 90, 50 wide, under an update area ending at
      // 100 keeps 10 pixels.
      if (!childClip.intersect(updateRect))
         continue;
      // Set again for each child, because the previous child's own children may have changed it.
      vgxSetClipRect(childClip);
      glDisable(GL_CULL_FACE);
      child->onRender(childPosition, childClip);
   }
}

void GuiControl::renderJustifiedText(Point2I offset, Point2I extent, const char* text)
{
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   if (!font)
      return;
   const S32 textWidth = S32(font->getStrWidth(reinterpret_cast<const UTF8*>(text)));
   // Centres vertically: extent 20 with font height 14 starts at 3.
   Point2I start(0, S32((S64(extent.y) - font->getHeight()) / 2));
   // Wider text stays at x 0. With extent 100 and text 40, right gives 60 and centre 30.
   if (textWidth <= extent.x)
   {
      if (mProfile->mAlignment == GuiControlProfile::RightJustify)
         start.x = extent.x - textWidth;
      else if (mProfile->mAlignment == GuiControlProfile::CenterJustify)
         start.x = (extent.x - textWidth) / 2;
   }
   vgxDrawText(font, offset + start, text, mProfile->mFontColors);
}
