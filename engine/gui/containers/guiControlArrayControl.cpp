/*
 * Places child controls in a grid each time the control is resized. The layout first turns the
 * column sizes into left edges and widths, then derives a child's column and row from its position
 * in the child list. An inspector edit gets the same layout by resizing the control to its current
 * bounds.
 */
#include "gui/containers/guiControlArrayControl.h"

#include "console/consoleTypes.h"

IMPLEMENT_CONOBJECT(GuiControlArrayControl);

GuiControlArrayControl::GuiControlArrayControl() : mCols(0), mRowSize(30), mRowSpacing(2), mColSpacing(0) {}

void GuiControlArrayControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("colCount", TypeS32, Offset(mCols, GuiControlArrayControl));
   addField("colSizes", TypeS32Vector, Offset(mColumnSizes, GuiControlArrayControl));
   addField("rowSize", TypeS32, Offset(mRowSize, GuiControlArrayControl));
   addField("rowSpacing", TypeS32, Offset(mRowSpacing, GuiControlArrayControl));
   addField("colSpacing", TypeS32, Offset(mColSpacing, GuiControlArrayControl));
}

void GuiControlArrayControl::inspectPostApply()
{
   Parent::inspectPostApply();
   resize(getPosition(), getExtent());
}

void GuiControlArrayControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // Without a column, the modulo and division below would divide by zero.
   if (mCols < 1 || empty())
      return;

   // Column edges; a column without a width (beyond the sizes given, or after one
   // that took the rest) is 0 wide at the end of the table.
   Vector<S32> x, width;
   S32 next = 0;
   S32 tableEnd = 0;
   bool ended = false;
   for (S32 i = 0; i < mCols; ++i)
   {
      if (ended || i >= S32(mColumnSizes.size()))
      {
         ended = true;
         x.push_back(tableEnd);
         width.push_back(0);
         continue;
      }
      S32 columnWidth = mColumnSizes[i];
      if (columnWidth == -1)
      {
         // Takes what is left: with a width of 300, sizes 100 and -1 and a spacing of 5, next is
         // 105 and this column becomes 195 wide.
         columnWidth = newExtent.x - next;
         ended = true;
      }
      x.push_back(next);
      width.push_back(columnWidth);
      tableEnd = next + columnWidth;
      next = tableEnd + mColSpacing;
   }

   S32 j = 0;
   for (SimObject* object : *this)
   {
      // The index advances before the cast is tested, so an object that is not a control still
      // uses up a cell.
      const S32 index = j++;
      GuiControl* child = dynamic_cast<GuiControl*>(object);
      if (!child)
         continue;
      const S32 column = index % mCols;
      const S32 row = index / mCols;
      child->resize(Point2I(x[column], row * (mRowSize + mRowSpacing)), Point2I(width[column], mRowSize));
   }
}
