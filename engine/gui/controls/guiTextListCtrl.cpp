/*
 * Holds rows of text with an id and an active flag, and draws them as grid cells whose text is
 * split at tabs into columns at configured offsets. Adding, changing or removing a row updates a
 * count of row widths and then resizes the grid; setSize derives the cell size from the font and
 * either the available width or the widest row. The width counts hold for one font and one set of
 * column offsets and are rebuilt when next needed after either changes. Selection is a row index,
 * while script addresses rows by id or by their whole text.
 */
#include "gui/controls/guiTextListCtrl.h"

#include "console/consoleTypes.h"
#include "core/unicode.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/textListColumns.h"
#include "platformSDL/keyCodes.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_CONOBJECT(GuiTextListCtrl);

GuiTextListCtrl::GuiTextListCtrl()
   : mEnumerate(false), mResizeCell(true), mFitParentWidth(true), mClipColumnText(false),
     mShadowColor(0, 0, 0, 255), mShadowOffset(0, 0)
{
   mColumnOffsets.push_back(0);
   mSize.set(1, 0);
   mActive = true;
}

void GuiTextListCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("enumerate", TypeBool, Offset(mEnumerate, GuiTextListCtrl));
   addField("resizeCell", TypeBool, Offset(mResizeCell, GuiTextListCtrl));
   addField("columns", TypeS32Vector, Offset(mColumnOffsets, GuiTextListCtrl));
   addField("fitParentWidth", TypeBool, Offset(mFitParentWidth, GuiTextListCtrl));
   addField("clipColumnText", TypeBool, Offset(mClipColumnText, GuiTextListCtrl));
   addField("shadowColor", TypeColorI, Offset(mShadowColor, GuiTextListCtrl));
   addField("shadowOffset", TypePoint2I, Offset(mShadowOffset, GuiTextListCtrl));
}

void GuiTextListCtrl::onRemove()
{
   clear();
   Parent::onRemove();
}

bool GuiTextListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // setSize leaves the cell size alone while mFont is null, so the unchanged size is applied
   // again after the parent has woken.
   setSize(mSize);
   return true;
}

//------------------------------------------------------------------------------
// Sizing

GuiScrollCtrl* GuiTextListCtrl::scrollParent() const
{
   return dynamic_cast<GuiScrollCtrl*>(getParent());
}

void GuiTextListCtrl::scrollParentBy(S32 dy) const
{
   if (GuiScrollCtrl* view = scrollParent())
      view->scrollByDelta(0, dy);
}

S32 GuiTextListCtrl::getRowWidth(const Entry& row) const
{
   S32 widest = 1;
   const char* text = row.text.c_str();
   // Walks the tab-separated fields in step with the offsets. With offsets 0 and 100 and fields 10
   // and 24 pixels wide, the result is max(0 + 10, 100 + 24) = 124. A column with a negative
   // offset is not measured but still uses up its field, and fields beyond the last offset are
   // ignored.
   for (U32 i = 0; i < mColumnOffsets.size(); ++i)
   {
      U32 length;
      textListColumn(text, 0, &length);
      if (mColumnOffsets[i] >= 0)
         widest = std::max(widest, mColumnOffsets[i] + S32(mFont->getStrNWidth(text, length)));
      if (text[length] != '\t')
         break;
      text += length + 1;
   }
   return widest;
}

bool GuiTextListCtrl::widthCacheValid() const
{
   // The offsets are compared by content because they are a script field that can change without
   // any call into this class. A null mWidthFont marks the cache as stale.
   return mFont && mWidthFont == mFont && mWidthColumns.size() == mColumnOffsets.size() &&
          std::equal(mWidthColumns.begin(), mWidthColumns.end(), mColumnOffsets.begin());
}

void GuiTextListCtrl::rememberWidth(Entry& row)
{
   // A row changed while the cache could not measure it: rebuild at the next use.
   if (!widthCacheValid())
   {
      mWidthFont = nullptr;
      return;
   }
   row.width = getRowWidth(row);
   ++mWidthCounts[row.width];
}

void GuiTextListCtrl::forgetWidth(const Entry& row)
{
   if (!widthCacheValid())
   {
      mWidthFont = nullptr;
      return;
   }
   // Works from the width stored in the row, so it must run before rememberWidth overwrites that.
   // If two rows are 124 wide, removing one leaves a count of 1 and 124 stays the widest; the key
   // goes with the last such row.
   auto it = mWidthCounts.find(row.width);
   if (it != mWidthCounts.end() && --it->second == 0)
      mWidthCounts.erase(it);
}

S32 GuiTextListCtrl::widestRow()
{
   if (!widthCacheValid())
   {
      // Font and offsets are recorded before the loop, or rememberWidth would find the cache
      // invalid and count nothing.
      mWidthFont = mFont;
      mWidthColumns.assign(mColumnOffsets.begin(), mColumnOffsets.end());
      mWidthCounts.clear();
      for (Entry& row : mList)
         rememberWidth(row);
   }
   // The map is ordered by width, so its last key is the widest row and no rows need measuring
   // here.
   return mWidthCounts.empty() ? 1 : std::max(1, mWidthCounts.rbegin()->first);
}

void GuiTextListCtrl::setSize(Point2I newSize)
{
   mSize = newSize;
   if (mFont)
   {
      if (mFitParentWidth)
      {
         // Only a single-column grid takes the scroll view's content width; otherwise, or without
         // a scroll parent, the control's own width is used.
         GuiScrollCtrl* view = newSize.x == 1 ? scrollParent() : nullptr;
         mCellSize.x = view ? view->getContentExtent().x : getExtent().x;
      }
      else
         mCellSize.x = widestRow() + 8;
      mCellSize.y = S32(mFont->getHeight()) + 8;
   }
   Parent::setSize(newSize);
}

//------------------------------------------------------------------------------
// Drawing

void GuiTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   if (cell.y < 0 || cell.y >= getRowCount() || !mFont)
      return;
   const Entry& row = mList[cell.y];
   // Font colour table entries: 0 normal, 1 highlighted, 2 not active.
   const ColorI* fontColors = mProfile->mFontColors;
   // The inactive colour is tested first, so an inactive row shows no highlight even when selected
   // or under the mouse.
   ColorI colour = fontColors[0];
   if (!row.active)
      colour = fontColors[2];
   else if (selected || (mouseOver && mProfile->mMouseOverSelected))
   {
      vgxDrawRectFill(RectI(offset, mCellSize), mProfile->mFillColorHL);
      colour = fontColors[1];
   }
   else if (mouseOver)
      colour = fontColors[1];
   vgxSetBitmapModulation(colour.toColorF());

   const char* text = row.text.c_str();
   const U32 columns = mColumnOffsets.size();
   for (U32 i = 0; i < columns; ++i)
   {
      U32 length;
      textListColumn(text, 0, &length);
      const S32 columnOffset = mColumnOffsets[i];
      if (columnOffset >= 0)
      {
         const Point2I at(offset.x + columnOffset + 4, offset.y);
         const RectI savedClip = vgxGetClipRect();
         const bool clipped = mClipColumnText && i + 1 < columns;
         if (clipped)
         {
            // With offsets 0 and 100 the text starts 4 pixels in and the clip is 96 wide, ending
            // where the next column begins. Intersecting with the saved clip keeps the text from
            // drawing outside the area already allowed.
            RectI columnClip(at, Point2I(mColumnOffsets[i + 1] - columnOffset - 4, mCellSize.y));
            columnClip.intersect(savedClip);
            vgxSetClipRect(columnClip);
         }
         // Text drawing counts the units the converter makes: one a character.
         const U32 units = utf8CharCount(text, length);
         if (mShadowOffset.x || mShadowOffset.y)
         {
            ColorI drawing;
            // The row colour is read back so it can be restored after the shadow has replaced the
            // modulation.
            vgxGetBitmapModulation(&drawing);
            vgxSetBitmapModulation(mShadowColor.toColorF());
            vgxDrawTextN(mFont, at + mShadowOffset, text, units);
            vgxSetBitmapModulation(drawing.toColorF());
         }
         vgxDrawTextN(mFont, at, text, units, mProfile->mFontColors, 9);
         if (clipped)
            vgxSetClipRect(savedClip);
      }
      if (text[length] != '\t')
         break;
      text += length + 1;
   }
}

//------------------------------------------------------------------------------
// Rows

void GuiTextListCtrl::addEntry(S32 id, const char* text)
{
   insertEntry(id, text, getRowCount());
}

void GuiTextListCtrl::insertEntry(S32 id, const char* text, S32 index)
{
   Entry row;
   row.text = text ? text : "";
   row.id = id;
   rememberWidth(row);
   // Out-of-range positions are pulled in: in a list of 3 rows, -5 inserts at the front and 99
   // appends. The id is not checked for duplicates.
   mList.insert(mList.begin() + std::clamp(index, 0, getRowCount()), std::move(row));
   resizeToRows();
}

void GuiTextListCtrl::removeEntry(S32 index)
{
   if (index < 0 || index >= getRowCount())
      return;
   // Must come before the erase, which destroys the stored width.
   forgetWidth(mList[index]);
   mList.erase(mList.begin() + index);
   resizeToRows();
   setSelectedCell(Point2I(-1, -1));
}

void GuiTextListCtrl::clear()
{
   // All rows at once: the same end state as removing the first row until none is
   // left, without the quadratic cost.
   if (!mList.empty())
   {
      mList.clear();
      // The font and offsets stay recorded, so the emptied counts are still a valid cache and the
      // widest row reads as 1.
      mWidthCounts.clear();
      resizeToRows();
   }
   mMouseOverCell.set(-1, -1);
   setSelectedCell(Point2I(-1, -1));
}

void GuiTextListCtrl::setEntry(S32 id, const char* text)
{
   const S32 index = findEntryById(id);
   if (index < 0)
   {
      addEntry(id, text);
      setUpdate();
      return;
   }
   Entry& row = mList[index];
   // The old width leaves the counts before the new one is stored; the other way round, the wrong
   // entry would be decremented.
   forgetWidth(row);
   row.text = text ? text : "";
   rememberWidth(row);
   resizeToRows();
   setUpdate();
}

void GuiTextListCtrl::setEntryActive(S32 id, bool active)
{
   const S32 index = findEntryById(id);
   if (index < 0 || mList[index].active == active)
      return;
   mList[index].active = active;
   // An inactive row does not stay selected through this call; reactivating it does not select it
   // again.
   if (!active && mSelectedCell.y == index)
      setSelectedCell(Point2I(-1, -1));
   setUpdate();
}

bool GuiTextListCtrl::isEntryActive(S32 id) const
{
   const S32 index = findEntryById(id);
   return index >= 0 && mList[index].active;
}

S32 GuiTextListCtrl::findEntryById(S32 id) const
{
   // With duplicate ids the first row wins, so setEntry and setEntryActive reach only that one.
   for (S32 i = 0; i < getRowCount(); ++i)
      if (mList[i].id == id)
         return i;
   return -1;
}

S32 GuiTextListCtrl::findEntryByText(const char* text) const
{
   // Compares the whole row, tabs included, ignoring case: "red\t5" finds "Red\t5", but "red"
   // alone does not.
   for (S32 i = 0; i < getRowCount(); ++i)
      if (Platform::stricmp(mList[i].text.c_str(), text) == 0)
         return i;
   return -1;
}

S32 GuiTextListCtrl::getSelectedId() const
{
   const S32 row = mSelectedCell.y;
   return row >= 0 && row < getRowCount() ? mList[row].id : -1;
}

void GuiTextListCtrl::sortColumn(S32 column, bool increasing)
{
   if (getRowCount() < 2)
      return;
   const S32 direction = increasing ? 1 : -1;
   // Multiplying by -1 swaps the order of unequal rows and leaves equal ones at 0. The width
   // counts need no update, since sorting changes no row's text.
   textListSort(mList.data(), getRowCount(), [=](const Entry& a, const Entry& b) {
      return direction * textListCompareText(a.text.c_str(), b.text.c_str(), column);
   });
}

void GuiTextListCtrl::sortColumnNumerical(S32 column, bool increasing)
{
   if (getRowCount() < 2)
      return;
   const S32 direction = increasing ? 1 : -1;
   textListSort(mList.data(), getRowCount(), [=](const Entry& a, const Entry& b) {
      return direction * textListCompareNumber(a.text.c_str(), b.text.c_str(), column);
   });
}

//------------------------------------------------------------------------------
// Selection, value and keys

void GuiTextListCtrl::onCellSelected(Point2I cell)
{
   // Clearing the selection uses the cell (-1, -1), which must not reach script as a chosen row.
   if (cell.y < 0 || cell.y >= getRowCount())
      return;
   const Entry& row = mList[cell.y];
   char id[16];
   std::snprintf(id, sizeof(id), "%d", row.id);
   Con::executef(this, 3, "onSelect", id, row.text.c_str());
   if (mConsoleCommand && *mConsoleCommand)
      evaluateCommand(mConsoleCommand);
}

const char* GuiTextListCtrl::getScriptValue()
{
   const S32 row = mSelectedCell.y;
   return row >= 0 && row < getRowCount() ? mList[row].text.c_str() : nullptr;
}

void GuiTextListCtrl::setScriptValue(const char* value)
{
   const S32 index = value ? findEntryByText(value) : -1;
   setSelectedCell(index >= 0 ? Point2I(0, index) : Point2I(-1, -1));
}

bool GuiTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return true;
   const S32 rows = getRowCount();
   const S32 rowHeight = mCellSize.y;
   // These keys move the selected row directly: no "onSelect", no command.
   switch (event.keyCode)
   {
   case KEY_RETURN:
      if (mAltConsoleCommand && *mAltConsoleCommand)
         evaluateCommand(mAltConsoleCommand);
      return true;
   case KEY_END:
      if (rows > 0)
      {
         mSelectedCell.set(0, rows - 1);
         // One pixel more than the height of all rows, so the distance covers the list from any
         // scroll position: 20 rows of 22 pixels give 441.
         scrollParentBy(rows * rowHeight + 1);
      }
      return true;
   case KEY_HOME:
      if (rows > 0)
      {
         mSelectedCell.set(0, 0);
         scrollParentBy(-(rows * rowHeight) - 1);
      }
      return true;
   case KEY_LEFT:
   case KEY_UP:
      // Stops at the first row and does nothing without a selection, so moving up never deselects.
      if (mSelectedCell.y >= 1)
      {
         --mSelectedCell.y;
         scrollParentBy(-rowHeight);
      }
      return true;
   case KEY_RIGHT:
   case KEY_DOWN:
      if (mSelectedCell.y < rows - 1)
      {
         // From no selection the first row becomes the selected cell.
         mSelectedCell.set(0, mSelectedCell.y + 1);
         scrollParentBy(rowHeight);
      }
      return true;
   case KEY_DELETE:
      if (mSelectedCell.y >= 0 && mSelectedCell.y < rows)
      {
         char id[16];
         std::snprintf(id, sizeof(id), "%d", mList[mSelectedCell.y].id);
         // The row is not removed here; script receives its id and decides what happens.
         Con::executef(this, 2, "onDeleteKey", id);
      }
      return true;
   default:
      return Parent::onKeyDown(event);
   }
}
