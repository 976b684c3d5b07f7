/*
 * Manages a grid of equal cells and turns mouse and key input into a hovered and a selected cell.
 * Mouse handlers map the canvas point with cellAt() and test it with isInGrid(), while keys work
 * from the current selection. Left clicks and keys both end in setSelectedCell(), which stores the
 * cell, scrolls to it, runs the script callback and command, and requests a redraw. onRender()
 * visits the cells near the update rectangle and leaves their look to virtual methods. In both the
 * selection and the hover state, (-1, -1) means no cell.
 */
#include "gui/controls/guiArrayCtrl.h"

#include "platform/scriptConversions.h"
#include "gui/containers/guiScrollCtrl.h"
#include "platformSDL/keyCodes.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_CONOBJECT(GuiArrayCtrl);

GuiArrayCtrl::GuiArrayCtrl()
   : mHeaderDim(0, 0), mSize(5, 30), mCellSize(80, 30), mSelectedCell(-1, -1), mMouseOverCell(-1, -1), mFont(nullptr)
{
   // The button and key handlers do nothing while this is false.
   mActive = true;
}

bool GuiArrayCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mFont = mProfile->getFont();
   return true;
}

void GuiArrayCtrl::onSleep()
{
   Parent::onSleep();
   // The font is not owned here, so the pointer is dropped without freeing anything.
   mFont = nullptr;
}

//------------------------------------------------------------------------------
// Cells

Point2I GuiArrayCtrl::cellAt(Point2I canvasPoint) const
{
   // Subclasses and scripts may set a cell size of 0: no cell lies under any point then.
   if (mCellSize.x < 1 || mCellSize.y < 1)
      return Point2I(-1, -1);
   const Point2I local = globalToLocalCoord(canvasPoint) - mHeaderDim;
   // Negative coordinates need their own case because integer division truncates toward zero: -5 /
   // 80 is 0, which would count a point in the header as column 0.
   return Point2I(local.x < 0 ? -1 : local.x / mCellSize.x, local.y < 0 ? -1 : local.y / mCellSize.y);
}

bool GuiArrayCtrl::isInGrid(Point2I cell) const
{
   return cell.x >= 0 && cell.x < mSize.x && cell.y >= 0 && cell.y < mSize.y;
}

void GuiArrayCtrl::updateCell(Point2I cell)
{
   setUpdateRegion(Point2I(mHeaderDim.x + cell.x * mCellSize.x, mHeaderDim.y + cell.y * mCellSize.y), mCellSize);
}

void GuiArrayCtrl::setSize(Point2I newSize)
{
   // The size is stored first, so code reached from resize() already sees the new grid. A 5 x 30
   // grid of 80 x 30 cells without headers makes the control 400 x 900.
   mSize = newSize;
   resize(getPosition(), Point2I(newSize.x * mCellSize.x + mHeaderDim.x, newSize.y * mCellSize.y + mHeaderDim.y));
}

//------------------------------------------------------------------------------
// Drawing

namespace
{
/// The first of count cells of the given size, starting at origin, whose far edge
/// reaches the update edge: earlier ones lie wholly before it.
S32 firstVisible(S32 origin, S32 size, S32 updateStart)
{
   const S64 before = S64(updateStart) - origin;
   // This is the distance divided by the size, rounded up, less one. With origin 0 and size 30, an
   // update start of 60 gives cell 1, which ends at 60, and a start of 61 gives cell 2.
   return before <= 0 ? 0 : S32((before + size - 1) / size - 1);
}
} // namespace

void GuiArrayCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   // The column header band takes its vertical position from the parent, not from offset, so it
   // stays in place while the cells scroll beneath it.
   const Point2I parentOffset = parent->localToGlobalCoord(Point2I(0, 0));
   RectI clip = updateRect;

   if (mHeaderDim.y > 0)
   {
      RectI headerClip(parentOffset.x + mHeaderDim.x, parentOffset.y, updateRect.extent.x, mHeaderDim.y);
      if (headerClip.intersect(clip))
      {
         vgxSetClipRect(headerClip);
         onRenderColumnHeaders(offset, parentOffset, mHeaderDim);
         // Cells are drawn after the band, so their clip starts at the band's last pixel row;
         // otherwise rows scrolled up under it would paint over it.
         clip.point.y = headerClip.point.y + headerClip.extent.y - 1;
      }
      // The shift applies even when the band lies outside the update area, because row 0 begins
      // below the band either way.
      offset.y += mHeaderDim.y;
   }
   if (mHeaderDim.x > 0)
   {
      clip.point.x = std::max(clip.point.x, parentOffset.x + mHeaderDim.x);
      offset.x += mHeaderDim.x;
   }
   const RectI rowHeaderClip = clip;
   // Cells without area draw nothing; long lists start at the first visible row.
   if (mCellSize.x < 1 || mCellSize.y < 1)
      return;

   const S32 updateBottom = updateRect.point.y + updateRect.extent.y;
   const S32 updateRight = updateRect.point.x + updateRect.extent.x;
   for (S32 j = firstVisible(offset.y, mCellSize.y, updateRect.point.y); j < mSize.y; ++j)
   {
      const S32 y = offset.y + j * mCellSize.y;
      if (y >= updateBottom)
         break;
      if (mHeaderDim.x > 0)
      {
         RectI header(parentOffset.x, y, mHeaderDim.x, mCellSize.y);
         if (header.intersect(rowHeaderClip))
         {
            vgxSetClipRect(header);
            onRenderRowHeader(Point2I(0, y), Point2I(parentOffset.x, y), mHeaderDim, Point2I(0, j));
         }
      }
      for (S32 i = firstVisible(offset.x, mCellSize.x, updateRect.point.x); i < mSize.x; ++i)
      {
         const S32 x = offset.x + i * mCellSize.x;
         if (x >= updateRight)
            break;
         RectI cellRect(x, y, mCellSize.x, mCellSize.y);
         if (!cellRect.intersect(clip))
            continue;
         vgxSetClipRect(cellRect);
         const Point2I cell(i, j);
         // The cell gets its full position, not cellRect, which intersect() may have cut down. A
         // partly visible cell thus draws as if whole and the clip rectangle trims it.
         onRenderCell(Point2I(x, y), cell, cell == mSelectedCell, cell == mMouseOverCell);
      }
   }
}

// The offset arrives before onRender() adds the header size, hence the + headerDim.x. The band
// follows the cells sideways through offset.x, but takes its height position from the parent.
void GuiArrayCtrl::onRenderColumnHeaders(Point2I offset, Point2I parentOffset, Point2I headerDim)
{
   if (mProfile->mBorder)
      vgxDrawRectFill(RectI(offset.x + headerDim.x, parentOffset.y, getExtent().x - headerDim.x, headerDim.y),
                      mProfile->mBorderColor);
}

void GuiArrayCtrl::onRenderRowHeader(Point2I offset, Point2I parentOffset, Point2I headerDim, Point2I cell)
{
   const ColorI colour = (cell.x & 1) ? ColorI(255, 0, 0, 255) : ColorI(0, 255, 0, 255);
   vgxDrawRectFill(RectI(parentOffset.x, offset.y, headerDim.x, mCellSize.y), colour);
}

void GuiArrayCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   // Parity picks the colour: (0, 0) is black, (1, 0) is magenta and (1, 1) is yellow. Selection
   // takes precedence over the mouse-over colour.
   ColorI colour((cell.x & 1) ? 255 : 0, (cell.y & 1) ? 255 : 0, ((cell.x + cell.y) & 1) ? 255 : 0, 255);
   if (selected)
      colour = ColorI(255, 0, 0, 255);
   else if (mouseOver)
      colour = ColorI(0, 0, 255, 255);
   vgxDrawRectFill(RectI(offset, mCellSize), colour);
}

//------------------------------------------------------------------------------
// Selection

void GuiArrayCtrl::evaluateCommand(const char* command)
{
   // Set before the evaluation so that the command text can refer to this control.
   Con::setIntVariable("$ThisControl", S32(getId()));
   Con::evaluate(command, false);
}

void GuiArrayCtrl::onCellSelected(Point2I cell)
{
   char column[32], row[32];
   scriptFormatFloat(column, sizeof(column), cell.x);
   scriptFormatFloat(row, sizeof(row), cell.y);
   Con::executef(this, 3, "onSelect", column, row);
   if (mConsoleCommand && *mConsoleCommand)
      evaluateCommand(mConsoleCommand);
}

bool GuiArrayCtrl::setSelectedCell(Point2I cell)
{
   // Clearing this way runs neither onSelect nor the command.
   if (!isInGrid(cell))
   {
      mSelectedCell.set(-1, -1);
      return false;
   }
   mSelectedCell = cell;
   scrollCellVisible(cell);
   // The cell is already stored, so a script asking for the selection gets the new one. There is
   // no test for an unchanged cell: selecting the same cell again runs the callback and the
   // command again.
   onCellSelected(cell);
   setUpdate();
   return true;
}

void GuiArrayCtrl::scrollCellVisible(Point2I cell)
{
   // The cast gives null unless the direct parent is a scroll view, and then there is nothing to
   // scroll.
   GuiScrollCtrl* view = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!view || cell.x < 0 || cell.y < 0)
      return;
   view->scrollRectIntoView(cell.x * mCellSize.x, cell.y * mCellSize.y, mCellSize.x, mCellSize.y);
}

//------------------------------------------------------------------------------
// Mouse

void GuiArrayCtrl::onMouseEnter(const GuiEvent& event)
{
   const Point2I cell = cellAt(event.mousePoint);
   if (!isInGrid(cell))
      return;
   mMouseOverCell = cell;
   updateCell(cell);
}

void GuiArrayCtrl::trackMouseOver(const GuiEvent& event)
{
   const Point2I cell = cellAt(event.mousePoint);
   if (cell == mMouseOverCell)
      return;
   // The old cell is repainted to lose its highlight, and this must happen before mMouseOverCell
   // is overwritten.
   if (mMouseOverCell.x != -1)
      updateCell(mMouseOverCell);
   if (!isInGrid(cell))
   {
      mMouseOverCell.set(-1, -1);
      return;
   }
   mMouseOverCell = cell;
   updateCell(cell);
}

void GuiArrayCtrl::onMouseMove(const GuiEvent& event)
{
   trackMouseOver(event);
}

void GuiArrayCtrl::onMouseDragged(const GuiEvent& event)
{
   trackMouseOver(event);
}

void GuiArrayCtrl::onMouseLeave(const GuiEvent&)
{
   // The repaint needs the old cell's coordinates, so it comes before the reset.
   updateCell(mMouseOverCell);
   mMouseOverCell.set(-1, -1);
}

void GuiArrayCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive || !mAwake || !mVisible)
      return;
   Parent::onMouseDown(event);
   const Point2I cell = cellAt(event.mousePoint);
   if (cell.x < 0 || !isInGrid(cell))
      return;
   // Remembered before setSelectedCell() overwrites it. In a double click on a new cell, the first
   // click selects it and the second finds it already selected. The normal command runs on both
   // clicks, ahead of the alternate one.
   const Point2I before = mSelectedCell;
   setSelectedCell(cell);
   // A double click runs the alternate command only on a cell already selected before it.
   if (event.mouseClickCount >= 2 && mSelectedCell == before && mAltConsoleCommand && *mAltConsoleCommand)
      evaluateCommand(mAltConsoleCommand);
}

void GuiArrayCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!mActive || !mAwake || !mVisible)
      return;
   // A right click reports the cell and the canvas point to the script but leaves the selection
   // alone.
   const Point2I cell = cellAt(event.mousePoint);
   if (cell.x < 0 || !isInGrid(cell))
      return;
   char column[16], row[16], point[32];
   std::snprintf(column, sizeof(column), "%d", cell.x);
   std::snprintf(row, sizeof(row), "%d", cell.y);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   Con::executef(this, 4, "onRightMouseDown", column, row, point);
}

//------------------------------------------------------------------------------
// Keys

bool GuiArrayCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return true;
   S32 page = 1;
   // A page is one row less than the parent's height holds, so a row of context remains: 300 / 30
   // - 1 = 9. It is at least 1, so the page keys still move in a small parent.
   if (GuiControl* parent = getParent(); parent && mCellSize.y >= 1)
      page = std::max(parent->getExtent().y / mCellSize.y - 1, 1);

   Point2I move(0, 0);
   switch (event.keyCode)
   {
   case KEY_PAGE_DOWN: move.y = page; break;
   case KEY_PAGE_UP: move.y = -page; break;
   // In a grid without rows this asks for row -1, which setSelectedCell() treats as outside and
   // clears the selection.
   case KEY_END: setSelectedCell(Point2I(0, mSize.y - 1)); return true;
   case KEY_HOME: setSelectedCell(Point2I(0, 0)); return true;
   case KEY_LEFT: move.x = -1; break;
   case KEY_UP: move.y = -1; break;
   case KEY_RIGHT: move.x = 1; break;
   case KEY_DOWN: move.y = 1; break;
   default: return Parent::onKeyDown(event);
   }
   // std::clamp below needs its upper bound to be no less than 0, which an empty grid would
   // violate.
   if (mSize.x < 1 || mSize.y < 1)
      return true;
   // Without a selection, the first movement key selects the top left cell rather than moving from
   // -1.
   if (mSelectedCell.x == -1 || mSelectedCell.y == -1)
   {
      setSelectedCell(Point2I(0, 0));
      return true;
   }
   // Moves stop at the edges: row 25 plus a page of 9 in 30 rows gives 29. At an edge the same
   // cell is selected again, with its callback.
   const Point2I to(std::clamp(mSelectedCell.x + move.x, 0, mSize.x - 1),
                    std::clamp(mSelectedCell.y + move.y, 0, mSize.y - 1));
   setSelectedCell(to);
   return true;
}
