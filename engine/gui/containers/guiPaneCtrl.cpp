/*
 * Shows a header with icon, caption and bar above one child control, the first in its list, and
 * folds down to the header when the user clicks it. Waking measures the header from the profile's
 * bitmap cells and font, and resizing places the child below it. A press on the header locks the
 * mouse and arms the toggle; the release calls setCollapsed, which saves or restores the full size
 * through resize. The collapsed flag steers both resizing and drawing, so it must be set before
 * resize is called.
 */
#include "gui/containers/guiPaneCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiPaneControl);

namespace
{
// Bitmap cells.
constexpr S32 CollapsedIconCell = 0;
constexpr S32 ExpandedIconCell = 1;
constexpr S32 BarLeftCell = 2;
constexpr S32 BarMiddleCell = 3;
constexpr S32 BarRightCell = 4;

/// Header and icon size of a profile without cells.
constexpr S32 DefaultHeader = 20;
} // namespace

GuiPaneControl::GuiPaneControl()
   : mFont(nullptr), mCollapsable(true), mCollapsed(false), mBarBehindText(true), mOriginalExtents(10, 10),
     mCaption(StringTable->insert("A Pane")), mIconWidth(DefaultHeader), mHeaderHeight(DefaultHeader),
     mMouseOver(false), mDepressed(false)
{
   mMinExtent.set(10, 10);
   mActive = true;
}

void GuiPaneControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("caption", TypeString, Offset(mCaption, GuiPaneControl));
   addField("collapsable", TypeBool, Offset(mCollapsable, GuiPaneControl));
   addField("barBehindText", TypeBool, Offset(mBarBehindText, GuiPaneControl));
}

S32 GuiPaneControl::cellCount() const
{
   return mProfile ? S32(mProfile->getBitmapArrayRects().size()) : 0;
}

bool GuiPaneControl::onWake()
{
   if (!Parent::onWake())
      return false;
   mFont = mProfile->getFont();
   // A profile without a bitmap simply has no cells.
   const S32 cells = mProfile->getTexture() ? mProfile->constructBitmapArrayRects() : 0;
   if (cells == 0)
   {
      // The defaults are assigned again because an earlier wake may have left sizes measured from
      // cells.
      mIconWidth = DefaultHeader;
      mHeaderHeight = DefaultHeader;
      return true;
   }
   // Only the cells there are count; a pane without a font adds no text height.
   const Vector<RectI>& rects = mProfile->getBitmapArrayRects();
   mIconWidth = rects[CollapsedIconCell].extent.x;
   // The taller of icon and font decides: an icon 16 high with a font 18 high gives a header of
   // 18.
   mHeaderHeight = std::max(rects[CollapsedIconCell].extent.y, mFont ? S32(mFont->getHeight()) : 0);
   if (cells > ExpandedIconCell)
   {
      mIconWidth = std::max(mIconWidth, rects[ExpandedIconCell].extent.x);
      mHeaderHeight = std::max(mHeaderHeight, rects[ExpandedIconCell].extent.y);
   }
   return true;
}

void GuiPaneControl::onSleep()
{
   Parent::onSleep();
   // The font is fetched again on the next wake; until then drawCaption draws nothing.
   mFont = nullptr;
}

void GuiPaneControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // Called before and after the bounds change, so that the old and the new area are both redrawn.
   setUpdate();
   mBounds.extent.set(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   mBounds.point = newPosition;
   // Only the width is taken over. A pane that collapsed at 200 by 150 and was then widened to 300
   // reopens at 300 by 150.
   mOriginalExtents.x = mBounds.extent.x;
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   // A collapsed pane is as high as its header, which would leave the child a height of 0, so the
   // child keeps its old size.
   if (empty() || mCollapsed)
      return;
   if (GuiControl* child = dynamic_cast<GuiControl*>(first()))
      child->resize(Point2I(0, mHeaderHeight), Point2I(newExtent.x, newExtent.y - mHeaderHeight));
}

void GuiPaneControl::setCollapsed(bool collapse)
{
   if (empty() || !mCollapsable || collapse == mCollapsed)
      return;
   GuiControl* child = dynamic_cast<GuiControl*>(first());
   if (!collapse)
   {
      // The flag is cleared before the resize, because resize leaves the child of a collapsed pane
      // alone.
      mCollapsed = false;
      resize(getPosition(), mOriginalExtents);
      if (child)
         child->setVisible(true);
      return;
   }
   // The full extent must be saved before the resize below shrinks the pane, as it is what
   // reopening restores.
   mOriginalExtents = getExtent();
   mCollapsed = true;
   resize(getPosition(), Point2I(getExtent().x, mHeaderHeight));
   if (child)
      child->setVisible(false);
}

//------------------------------------------------------------------------------
// Mouse

bool GuiPaneControl::inBar(const GuiEvent& event) const
{
   return globalToLocalCoord(event.mousePoint).y < mHeaderHeight;
}

void GuiPaneControl::onMouseDown(const GuiEvent& event)
{
   if (!mCollapsable || !inBar(event))
      return;
   mouseLock();
   mDepressed = true;
   setUpdate();
}

void GuiPaneControl::onMouseUp(const GuiEvent& event)
{
   if (!mActive || !mCollapsable)
      return;
   mouseUnlock();
   setUpdate();
   // Only a press that started on the bar toggles; it is used up by this release.
   const bool toggle = mDepressed && inBar(event);
   mDepressed = false;
   if (toggle)
      setCollapsed(!mCollapsed);
}

void GuiPaneControl::onMouseMove(const GuiEvent& event)
{
   mMouseOver = inBar(event);
   // While a press holds the mouse, moving off the header disarms the toggle and moving back arms
   // it again.
   if (isMouseLocked())
      mDepressed = mMouseOver;
}

void GuiPaneControl::onMouseEnter(const GuiEvent&)
{
   setUpdate();
   mMouseOver = true;
   if (isMouseLocked())
      mDepressed = true;
}

void GuiPaneControl::onMouseLeave(const GuiEvent&)
{
   setUpdate();
   mMouseOver = false;
   if (isMouseLocked())
      mDepressed = false;
}

//------------------------------------------------------------------------------
// Drawing

S32 GuiPaneControl::drawCaption(Point2I offset)
{
   // The result is the caption's width, which onRender uses to start the bar after the text;
   // without a font it is 0.
   if (!mFont)
      return 0;
   const ColorI& colour = mProfile->mFontColors[mMouseOver ? GuiFontColorHL : GuiFontColorNormal];
   vgxSetBitmapModulation(colour.toColorF());
   vgxDrawText(mFont, Point2I(offset.x + mIconWidth, offset.y), mCaption, mProfile->mFontColors);
   return S32(mFont->getStrWidth(mCaption));
}

void GuiPaneControl::onRender(Point2I offset, const RectI& updateRect)
{
   const S32 cells = cellCount();
   const TextureHandle& texture = mProfile->getTexture();
   const Vector<RectI>& rects = mProfile->getBitmapArrayRects();
   vgxClearBitmapModulation();
   // Both icons must exist, since either one may be picked.
   if (cells > 1 && mCollapsable)
      vgxDrawBitmapSR(texture, offset, rects[mCollapsed ? CollapsedIconCell : ExpandedIconCell]);

   // The width stays 0 when the bar goes behind the text: the bar then starts right after the
   // icon, and the caption is drawn over it later.
   S32 captionWidth = 0;
   if (!mBarBehindText)
      captionWidth = drawCaption(offset);

   if (cells > BarRightCell)
   {
      // An earlier drawCaption may have left its text colour as the modulation, which would tint
      // the bar.
      vgxClearBitmapModulation();
      // Centres the bar in the header: a header of 20 and a cell 6 high give 10 - 3, so 7 pixels
      // down.
      const S32 y = offset.y + mHeaderHeight / 2 - rects[BarMiddleCell].extent.y / 2;
      S32 x = offset.x + mIconWidth + captionWidth;
      vgxDrawBitmapSR(texture, Point2I(x, y), rects[BarLeftCell]);
      x += rects[BarLeftCell].extent.x;
      const S32 right = offset.x + getExtent().x - rects[BarRightCell].extent.x;
      // With no caption before the bar, a pane 200 wide, an icon of 16 and end cells of 4 leave
      // the stretch from 20 to 196, 176 pixels. A pane too narrow for that skips the stretch but
      // still draws both ends.
      const S32 middle = right - x;
      if (middle > 0)
      {
         // One pixel off each side keeps the separator colour out of the stretch.
         RectI source = rects[BarMiddleCell];
         source.point.x += 1;
         source.extent.x -= 2;
         vgxDrawBitmapStretchSR(texture, RectI(x, y, middle, rects[BarMiddleCell].extent.y), source);
      }
      vgxDrawBitmapSR(texture, Point2I(right, y), rects[BarRightCell]);
   }

   if (mBarBehindText)
      drawCaption(offset);
   if (!mCollapsed)
      renderChildControls(offset, updateRect);
}
