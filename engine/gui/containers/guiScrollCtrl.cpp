/*
 * Connects input, scripts and drawing to mLayout, which holds the geometry and works out the
 * scrolling. Adding or resizing a child, resizing the view or waking it measures the first child,
 * lays out again and shifts the children by the delta that comes back. Steps, drags, keys and
 * script calls become an offset for scrollToOffset, which moves the children the opposite way. A
 * mouse press stores a region, a time and a grab point that dragging and onPreRender read until
 * the release clears the region. Drawing sets bitmap cells along the layout's rectangles.
 */
#include "gui/containers/guiScrollCtrl.h"

#include "console/consoleTypes.h"
#include "platform/event.h"
#include "platform/platform.h"
#include "platformSDL/keyCodes.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiScrollCtrl);

namespace
{
const EnumTable::Enums gBarPolicyEnums[] = {
   {ScrollBarAlwaysOn, "alwaysOn"},
   {ScrollBarAlwaysOff, "alwaysOff"},
   {ScrollBarDynamic, "dynamic"},
};
const EnumTable gBarPolicyTable(3, gBarPolicyEnums);

/// Arrow and page steps repeat while held: the first after the initial delay plus one
/// step delay, then one per step delay.
constexpr U32 InitialRepeatDelay = 500;
constexpr S32 ArrowRepeatDelay = 20;
constexpr S32 PageRepeatDelay = 200;

// Cells the bar sizes are read from.
constexpr S32 UpArrowCell = 0;
constexpr S32 VertThumbTopCell = 6;
constexpr S32 VertThumbBottomCell = 12;
constexpr S32 VertTrackCell = 15;

bool isThumb(ScrollRegion region)
{
   return region == ScrollVertThumb || region == ScrollHorizThumb;
}
} // namespace

GuiScrollCtrl::GuiScrollCtrl()
   : mWillFirstRespond(true), mBarCells(nullptr), mGrabOffset(0), mLastStepTime(0), mPressed(false),
     mActiveRegion(ScrollNoRegion)
{
   mBounds.extent.set(200, 200);
}

const EnumTable& GuiScrollCtrl::barPolicyTable()
{
   return gBarPolicyTable;
}

void GuiScrollCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("willFirstRespond", TypeBool, Offset(mWillFirstRespond, GuiScrollCtrl));
   // The bar, thumb and margin fields point straight into mLayout, so a value set by a script is
   // the one the layout reads, with no copy to keep in step.
   addField("hScrollBar", TypeEnum, Offset(mLayout.hPolicy, GuiScrollCtrl), 1, &gBarPolicyTable);
   addField("vScrollBar", TypeEnum, Offset(mLayout.vPolicy, GuiScrollCtrl), 1, &gBarPolicyTable);
   addField("constantThumbHeight", TypeBool, Offset(mLayout.constantThumbSize, GuiScrollCtrl));
   addField("childMargin", TypePoint2I, Offset(mLayout.margin, GuiScrollCtrl));
}

//------------------------------------------------------------------------------
// Layout

S32 GuiScrollCtrl::borderThickness() const
{
   // Layout and hit testing also work without a profile; the border then counts as 1 pixel.
   return mProfile ? mProfile->mBorderThickness : 1;
}

bool GuiScrollCtrl::measureChild()
{
   // Only the first child decides the scroll range, although moveChildren shifts all of them.
   // Without children the old rectangle stays in the layout, and the false result tells layout()
   // so.
   GuiControl* child = static_cast<GuiControl*>(first());
   if (!child)
      return false;
   mLayout.childPos = child->getPosition();
   mLayout.childExt = child->getExtent();
   return true;
}

void GuiScrollCtrl::moveChildren(Point2I delta)
{
   // Children move under the content without being resized (a resize would come back
   // here through childResized); the base class keeps the rectangle protected, so it
   // is reached through a member pointer named from this class.
   RectI GuiControl::*bounds = &GuiScrollCtrl::mBounds;
   for (SimObject* object : *this)
      (static_cast<GuiControl*>(object)->*bounds).point += delta;
}

void GuiScrollCtrl::recomputeLayout()
{
   // Extent, border and the first child's rectangle must be current before layout() works with
   // them. Its delta is added to the child positions as it is, unlike the one from scrollTo, which
   // is negated.
   mLayout.extent = getExtent();
   mLayout.border = borderThickness();
   const Point2I delta = mLayout.layout(measureChild());
   if (delta.x || delta.y)
      moveChildren(delta);
   setUpdate();
}

void GuiScrollCtrl::addObject(SimObject* object)
{
   // The parent adds the object first, so that a first child is already there to be measured.
   Parent::addObject(object);
   recomputeLayout();
}

void GuiScrollCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // The parent goes first because recomputeLayout reads the new extent through getExtent.
   Parent::resize(newPosition, newExtent);
   recomputeLayout();
}

void GuiScrollCtrl::childResized(GuiControl* child)
{
   Parent::childResized(child);
   recomputeLayout();
}

//------------------------------------------------------------------------------
// Scrolling

void GuiScrollCtrl::scrollToOffset(S32 x, S32 y)
{
   if (empty())
      return;
   setUpdate();
   const Point2I delta = mLayout.scrollTo(Point2I(x, y));
   // The offset grows as the view goes right or down, so the children move the other way: a delta
   // of (0, 30) puts them 30 pixels higher.
   if (delta.x || delta.y)
      moveChildren(-delta);
}

void GuiScrollCtrl::scrollByDelta(S32 dx, S32 dy)
{
   // The delta is turned into an absolute offset so that relative scrolls take the same path as
   // absolute ones.
   const Point2I to = mLayout.offsetBy(Point2I(dx, dy));
   scrollToOffset(to.x, to.y);
}

Point2I GuiScrollCtrl::childLineSizes()
{
   // Needs at least one child, so callers test empty() first. Mind the order in the result: x is
   // the row height, used for vertical steps, and y is the column width.
   U32 rowHeight = 0, columnWidth = 0;
   static_cast<GuiControl*>(first())->getScrollLineSizes(&rowHeight, &columnWidth);
   return Point2I(S32(rowHeight), S32(columnWidth));
}

void GuiScrollCtrl::scrollStep(ScrollRegion region)
{
   setUpdate();
   if (empty())
      return;
   const Point2I lines = childLineSizes();
   const Point2I delta = mLayout.stepDelta(region, lines.x, lines.y);
   if (delta.x || delta.y)
      scrollByDelta(delta.x, delta.y);
}

void GuiScrollCtrl::scrollRectIntoView(S32 x, S32 y, S32 width, S32 height)
{
   // A zero delta means no scroll is needed, and the view is then left without a redraw request.
   const Point2I delta = mLayout.deltaToShow(RectI(x, y, width, height));
   if (!delta.x && !delta.y)
      return;
   const Point2I to = mLayout.offsetBy(delta);
   scrollToOffset(to.x, to.y);
}

//------------------------------------------------------------------------------
// Wake and sleep

bool GuiScrollCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // A profile short of cells keeps the default bar sizes: the bars keep their space
   // and scroll, but draw nothing.
   if (mProfile->hasBitmapCells(BarCellCount, "GuiScrollCtrl::onWake"))
   {
      mBarTexture = mProfile->getTexture();
      mBarTexture.setFilterNearest();
      mBarCells = &mProfile->getBitmapArrayRects();
      const Vector<RectI>& cells = *mBarCells;
      // The shortest thumb is its two end cells with no middle between them: ends of 6 and 7
      // pixels give 13.
      mLayout.minThumbSize = cells[VertThumbTopCell].extent.y + cells[VertThumbBottomCell].extent.y;
      // Thickness and arrow length come from the vertical cells but serve the horizontal bar too,
      // so its cells have to match them.
      mLayout.barThickness = cells[VertTrackCell].extent.x;
      mLayout.arrowLength = cells[UpArrowCell].extent.y;
   }
   // Must follow the reading of the cells, because the bar sizes just set are inputs of the
   // layout.
   recomputeLayout();
   return true;
}

void GuiScrollCtrl::onSleep()
{
   Parent::onSleep();
   // The cells belong to the profile, so the pointer is held only while awake; null also switches
   // off bar drawing and hasBarCells.
   mBarCells = nullptr;
   mBarTexture = TextureHandle();
}

//------------------------------------------------------------------------------
// Drawing

void GuiScrollCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const RectI bounds(offset, getExtent());
   if (mProfile->mOpaque)
      vgxDrawRectFill(bounds, mProfile->mFillColor);
   if (mProfile->mBorder)
      renderBorder(bounds, mProfile);
   if (mBarCells)
   {
      if (mLayout.vShown)
         drawVerticalBar(offset);
      if (mLayout.hShown)
         drawHorizontalBar(offset);
      if (mLayout.vShown && mLayout.hShown)
         drawCorner(offset);
   }
   // Children are clipped to the content area.
   RectI content(offset + mLayout.contentPos, mLayout.contentExt);
   // The intersection narrows the content area to the part being redrawn; when nothing is left,
   // the children are skipped.
   if (content.intersect(updateRect))
      renderChildControls(offset, content);
}

S32 GuiScrollCtrl::partCell(S32 base, bool active, ScrollRegion region) const
{
   // Inactive is tested first, so a bar that cannot scroll never looks pressed. For the down arrow
   // with base 3 the result is 5 when inactive, 4 when pressed and 3 otherwise.
   if (!active)
      return base + 2;
   return (mPressed && mActiveRegion == region) ? base + 1 : base;
}

void GuiScrollCtrl::drawCell(S32 index, Point2I at)
{
   // Modulation is drawing state left over from earlier calls and would tint the cell.
   vgxClearBitmapModulation();
   vgxDrawBitmapSR(mBarTexture, at, cell(index));
}

void GuiScrollCtrl::drawCellStretched(S32 index, const RectI& destination)
{
   vgxClearBitmapModulation();
   vgxDrawBitmapStretchSR(mBarTexture, destination, cell(index));
}

void GuiScrollCtrl::drawVerticalBar(Point2I offset)
{
   // Works from top to bottom with y as the running edge: up arrow, track, the thumb's three
   // parts, track, down arrow. Each stretched piece is left out when there is no room for it.
   const bool active = mLayout.vActive;
   const S32 x = offset.x + mLayout.upArrow.point.x;
   S32 y = offset.y + mLayout.upArrow.point.y;

   drawCell(partCell(0, active, ScrollUpArrow), Point2I(x, y));
   y += mLayout.arrowLength;

   // An inactive bar has no thumb, so its track runs in one piece to the down arrow.
   S32 end = offset.y + (active ? mLayout.vThumbPos : mLayout.downArrow.point.y);
   S32 track = partCell(15, active, ScrollPageUp);
   if (end > y)
      drawCellStretched(track, RectI(x, y, cell(track).extent.x, end - y));
   y = end;

   if (active)
   {
      // Selects the pressed variant for all three thumb parts together: cells 7, 10 and 13 instead
      // of 6, 9 and 12.
      const S32 k = (mPressed && mActiveRegion == ScrollVertThumb) ? 1 : 0;
      drawCell(6 + k, Point2I(x, y));
      y += cell(6 + k).extent.y;
      // The middle part fills what the end cells leave. With the thumb at 40, a size of 50 and end
      // cells 8 high, it runs from 48 to 82 and the bottom cell from 82 to 90.
      end = offset.y + mLayout.vThumbPos + mLayout.vThumbSize - cell(12 + k).extent.y;
      if (end > y)
         drawCellStretched(9 + k, RectI(x, y, cell(9 + k).extent.x, end - y));
      y = end;
      drawCell(12 + k, Point2I(x, y));
      y += cell(12 + k).extent.y;

      // The lower track stops one pixel before the end of the track rectangle, and the down arrow
      // is drawn from there: a track at 17 with height 100 gives 116.
      end = offset.y + mLayout.vTrack.point.y + mLayout.vTrack.extent.y - 1;
      track = partCell(15, true, ScrollPageDown);
      if (end > y)
         drawCellStretched(track, RectI(x, y, cell(track).extent.x, end - y));
      y = end;
   }
   drawCell(partCell(3, active, ScrollDownArrow), Point2I(x, y));
}

void GuiScrollCtrl::drawHorizontalBar(Point2I offset)
{
   // The same walk as drawVerticalBar with the axes swapped: x is the running edge and y stays
   // fixed. Its cells start at 18, in the same order of arrows, thumb parts and track.
   const bool active = mLayout.hActive;
   const S32 y = offset.y + mLayout.leftArrow.point.y;
   S32 x = offset.x + mLayout.leftArrow.point.x;

   drawCell(partCell(18, active, ScrollLeftArrow), Point2I(x, y));
   x += mLayout.arrowLength;

   S32 end = offset.x + (active ? mLayout.hThumbPos : mLayout.rightArrow.point.x);
   S32 track = partCell(33, active, ScrollPageLeft);
   if (end > x)
      drawCellStretched(track, RectI(x, y, end - x, cell(track).extent.y));
   x = end;

   if (active)
   {
      const S32 k = (mPressed && mActiveRegion == ScrollHorizThumb) ? 1 : 0;
      drawCell(24 + k, Point2I(x, y));
      x += cell(24 + k).extent.x;
      // Leaves room for the right end cell, so that the thumb ends exactly at hThumbPos +
      // hThumbSize.
      end = offset.x + mLayout.hThumbPos + mLayout.hThumbSize - cell(30 + k).extent.x;
      if (end > x)
         drawCellStretched(27 + k, RectI(x, y, end - x, cell(27 + k).extent.y));
      x = end;
      drawCell(30 + k, Point2I(x, y));
      x += cell(30 + k).extent.x;

      end = offset.x + mLayout.hTrack.point.x + mLayout.hTrack.extent.x - 1;
      track = partCell(33, true, ScrollPageRight);
      if (end > x)
         drawCellStretched(track, RectI(x, y, end - x, cell(track).extent.y));
      x = end;
   }
   drawCell(partCell(21, active, ScrollRightArrow), Point2I(x, y));
}

void GuiScrollCtrl::drawCorner(Point2I offset)
{
   // The corner starts at the right edge of the right arrow, level with the horizontal bar: an
   // arrow at 170 that is 14 wide puts it at 184.
   drawCell(36, Point2I(offset.x + mLayout.rightArrow.point.x + mLayout.rightArrow.extent.x,
                        offset.y + mLayout.rightArrow.point.y));
}

//------------------------------------------------------------------------------
// Mouse

GuiControl* GuiScrollCtrl::findHitControl(const Point2I& pt, S32 initialLayer)
{
   // The border and the bars belong to the view.
   const S32 b = borderThickness();
   const Point2I& e = getExtent();
   // With a 200 pixel wide view, a border of 1 and a shown bar of 16, points from x = 183 on
   // belong to the view. Returning this is what brings presses on the bars to onMouseDown.
   if (pt.x < b || pt.y < b || pt.x >= e.x - b - (mLayout.vShown ? mLayout.barThickness : 0) ||
       pt.y >= e.y - b - (mLayout.hShown ? mLayout.barThickness : 0))
      return this;
   return Parent::findHitControl(pt, initialLayer);
}

void GuiScrollCtrl::onMouseDown(const GuiEvent& event)
{
   // The lock keeps drags and the release coming here when the cursor leaves the view.
   mouseLock();
   becomeFirstResponder();
   setUpdate();
   const Point2I local = globalToLocalCoord(event.mousePoint);
   mActiveRegion = mLayout.regionAt(local);
   mPressed = true;
   // Set into the future, so that the repeat in onPreRender waits out the initial delay.
   mLastStepTime = Platform::getVirtualMilliseconds() + InitialRepeatDelay;
   // The first step happens at once on the press; onPreRender adds the repeats.
   scrollStep(mActiveRegion);
   if (mActiveRegion == ScrollVertThumb)
   {
      // Dragging works from the offset at the press, so it is kept here and not updated during the
      // drag.
      mDragAnchor = mLayout.scrollOffset;
      // Remembers where on the thumb it was taken: a press at y = 55 on a thumb at 40 gives 15, so
      // the thumb need not jump to the cursor.
      mGrabOffset = local.y - mLayout.vThumbPos;
   }
   else if (mActiveRegion == ScrollHorizThumb)
   {
      mDragAnchor = mLayout.scrollOffset;
      mGrabOffset = local.x - mLayout.hThumbPos;
   }
}

void GuiScrollCtrl::onMouseDragged(const GuiEvent& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   setUpdate();
   if (!isThumb(mActiveRegion))
   {
      // Leaving the pressed part pauses the repeat and its pressed look. mActiveRegion is kept, so
      // coming back resumes both.
      mPressed = mLayout.regionAt(local) == mActiveRegion;
      return;
   }
   Point2I to;
   // A false result leaves the scroll offset as it is.
   if (mLayout.thumbDragOffset(mActiveRegion, local, mGrabOffset, mDragAnchor, &to))
      scrollToOffset(to.x, to.y);
}

void GuiScrollCtrl::onMouseUp(const GuiEvent&)
{
   mouseUnlock();
   setUpdate();
   mActiveRegion = ScrollNoRegion;
   mPressed = false;
}

void GuiScrollCtrl::onPreRender()
{
   // This test and the next depend on the order of ScrollRegion: arrows first, then pages up to
   // ScrollPageRight, with the thumbs and ScrollNoRegion after them.
   if (!mPressed || mActiveRegion > ScrollPageRight)
      return;
   const S32 delay = mActiveRegion <= ScrollRightArrow ? ArrowRepeatDelay : PageRepeatDelay;
   const U32 now = Platform::getVirtualMilliseconds();
   // Signed: the first step time lies in the future until the initial delay is over.
   const S32 elapsed = S32(now - mLastStepTime);
   // After a press at 1000 ms mLastStepTime is 1500. At 1300 elapsed is -200 and nothing happens;
   // a held arrow steps again from 1521 on, when elapsed exceeds 20.
   if (elapsed > 0 && elapsed > delay)
   {
      // Taking the current time instead of adding the delay means a slow frame gives one step, not
      // a burst to catch up.
      mLastStepTime = now;
      scrollStep(mActiveRegion);
   }
}

void GuiScrollCtrl::wheelStep(const GuiEvent& event, ScrollRegion line, ScrollRegion page)
{
   // Holding Ctrl turns a line step into a page step.
   scrollStep((event.modifier & ModControl) ? page : line);
   // The content moved under the cursor.
   for (SimObject* object : *this)
      static_cast<GuiControl*>(object)->onMouseMove(event);
}

bool GuiScrollCtrl::onMouseWheelUp(const GuiEvent& event)
{
   if (!isAwake() || !isVisible())
      return false;
   // Once awake and visible, the view takes the wheel event even if it is already at the top.
   wheelStep(event, ScrollUpArrow, ScrollPageUp);
   return true;
}

bool GuiScrollCtrl::onMouseWheelDown(const GuiEvent& event)
{
   if (!isAwake() || !isVisible())
      return false;
   wheelStep(event, ScrollDownArrow, ScrollPageDown);
   return true;
}

//------------------------------------------------------------------------------
// Keys

bool GuiScrollCtrl::onKeyDown(const GuiEvent& event)
{
   // With willFirstRespond off, the scroll keys go to the parent class like any other key.
   if (!mWillFirstRespond)
      return Parent::onKeyDown(event);
   switch (event.keyCode)
   {
   case KEY_PAGE_DOWN:
   case KEY_PAGE_UP:
      setUpdate();
      if (!empty() && mLayout.vActive)
      {
         // The page depends on the row height, which is the x of childLineSizes.
         const S32 page = mLayout.pageHeight(childLineSizes().x);
         scrollByDelta(0, event.keyCode == KEY_PAGE_DOWN ? page : -page);
      }
      // The key counts as handled even when there was nothing to scroll.
      return true;
   case KEY_LEFT:
   case KEY_RIGHT:
      setUpdate();
      if (!empty() && mLayout.hActive)
      {
         const S32 column = childLineSizes().y;
         scrollByDelta(event.keyCode == KEY_RIGHT ? column : -column, 0);
      }
      return true;
   case KEY_UP:
      scrollStep(ScrollUpArrow);
      return true;
   case KEY_DOWN:
      scrollStep(ScrollDownArrow);
      return true;
   default:
      return Parent::onKeyDown(event);
   }
}
