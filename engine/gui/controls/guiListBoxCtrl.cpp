/*
 * Keeps a list of text rows, sizes and draws them, and handles selection by mouse and script. The
 * control owns the items in mItems; mSelectedItems and mLastClickedItem only point at them, so
 * code that deletes an item must drop it from both. An item's selected flag has to agree with its
 * presence in mSelectedItems, so the selection methods change the two together. Selection
 * callbacks run script that may delete items or the control itself, which is why state is settled
 * before they are called.
 */
#include "gui/controls/guiListBoxCtrl.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/containers/guiScrollCtrl.h"
#include "platform/event.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

IMPLEMENT_CONOBJECT(GuiListBoxCtrl);

GuiListBoxCtrl::GuiListBoxCtrl()
   : mMultipleSelections(true), mItemWidth(10), mItemHeight(20), mFitParentWidth(true), mLastClickedItem(nullptr),
     mWidestText(-1), mWidestFont(nullptr)
{
}

GuiListBoxCtrl::~GuiListBoxCtrl()
{
   // Only mItems is freed, since the selection list holds the same pointers.
   for (Item* item : mItems)
      delete item;
}

void GuiListBoxCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("AllowMultipleSelections", TypeBool, Offset(mMultipleSelections, GuiListBoxCtrl));
   addField("FitParentWidth", TypeBool, Offset(mFitParentWidth, GuiListBoxCtrl));
}

//------------------------------------------------------------------------------
// Size

bool GuiListBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   updateSize();
   return true;
}

void GuiListBoxCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   updateSize();
}

// Returns a cached width and measures all rows again when the cache is -1 or was taken with
// another font. An empty list gives 1. updateSize makes sure that there is a font before it calls
// this.
S32 GuiListBoxCtrl::widestText()
{
   GFont* font = mProfile->getFont();
   if (mWidestFont != font)
      mWidestText = -1;
   if (mWidestText < 0)
   {
      mWidestFont = font;
      mWidestText = 1;
      for (const Item* item : mItems)
         mWidestText = std::max(mWidestText, S32(font->getStrWidth(item->text)));
   }
   return mWidestText;
}

void GuiListBoxCtrl::updateSize()
{
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   if (!font)
      return;
   GuiScrollCtrl* scroll = mFitParentWidth ? dynamic_cast<GuiScrollCtrl*>(getParent()) : nullptr;
   // Directly inside a scroll view the rows take its content width, if fitting is on. Otherwise
   // three rows with a widest text of 80 in a font 14 high give an extent of 86 by 48.
   mItemWidth = scroll ? scroll->getContentExtent().x : widestText() + 6;
   mItemHeight = S32(font->getHeight()) + 2;
   resize(getPosition(), Point2I(mItemWidth, getItemCount() * mItemHeight));
}

//------------------------------------------------------------------------------
// Drawing

void GuiListBoxCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const S32 updateBottom = updateRect.point.y + updateRect.extent.y;
   // Rows above the update rectangle are skipped without a walk.
   S32 first = mItemHeight > 0 ? std::max(0, (updateRect.point.y - offset.y) / mItemHeight - 1) : 0;
   for (S32 i = first; i < getItemCount(); ++i)
   {
      const RectI row(offset.x, offset.y + i * mItemHeight, mItemWidth, mItemHeight);
      // The walk starts one row early, and this test drops what ends above the rectangle. With
      // rows of 20, offset 0 and an update top of 100, first is 4, which ends at 100, so drawing
      // begins with row 5.
      if (row.point.y + row.extent.y <= updateRect.point.y)
         continue;
      if (row.point.y >= updateBottom)
         break;
      onRenderItem(row, *mItems[i]);
   }
   // Puts the clip back to the update rectangle in case drawing a row changed it.
   vgxSetClipRect(updateRect);
}

void GuiListBoxCtrl::onRenderItem(const RectI& row, const Item& item)
{
   // Font colour table entries: 0 normal, 1 highlighted.
   if (item.selected)
      vgxDrawRectFill(row, mProfile->mFillColor);
   vgxSetBitmapModulation(mProfile->mFontColors[item.selected ? 1 : 0].toColorF());
   renderJustifiedText(Point2I(row.point.x + 2, row.point.y), row.extent, item.text);
}

//------------------------------------------------------------------------------
// Items

S32 GuiListBoxCtrl::insertItem(const char* text, S32 index)
{
   // An index outside the list moves to the nearer end: 10 in a list of three appends at 3.
   index = std::clamp(index, 0, getItemCount());
   if (!text)
   {
      Con::warnf("GuiListBoxCtrl::insertItem - cannot add NULL string");
      return -1;
   }
   Item* item = new (std::nothrow) Item{StringTable->insert(text), false};
   if (!item)
   {
      Con::warnf("GuiListBoxCtrl::insertItem - error allocating item memory!");
      return -1;
   }
   mItems.insert(U32(index), item);
   // A width that is valid for the present font can only grow through the new item, so one
   // measurement is enough. Otherwise updateSize measures all rows if it needs the width.
   if (mWidestText >= 0 && mWidestFont && mProfile && mWidestFont == mProfile->getFont())
      mWidestText = std::max(mWidestText, S32(mWidestFont->getStrWidth(item->text)));
   updateSize();
   return index;
}

void GuiListBoxCtrl::deleteItem(S32 index)
{
   if (index < 0 || index >= getItemCount())
   {
      Con::warnf("GuiListBoxCtrl::deleteItem - index out of range!");
      return;
   }
   Item* item = mItems[index];
   mItems.erase(U32(index));
   // The item has to leave the selection and the click anchor before it is freed, or both would
   // keep a dangling pointer.
   const S32 selected = mSelectedItems.find_next(item);
   if (selected >= 0)
      mSelectedItems.erase(U32(selected));
   if (mLastClickedItem == item)
      mLastClickedItem = nullptr;
   delete item;
   // The deleted row may have been the widest, so the width is measured again when next needed.
   mWidestText = -1;
}

void GuiListBoxCtrl::clearItems()
{
   for (Item* item : mItems)
      delete item;
   mItems.clear();
   mSelectedItems.clear();
   mLastClickedItem = nullptr;
   mWidestText = -1;
}

void GuiListBoxCtrl::setItemText(S32 index, const char* text)
{
   if (!text)
   {
      Con::warnf("GuiListBoxCtrl::setItemText - Invalid Text Specified!");
      return;
   }
   if (index < 0 || index >= getItemCount())
   {
      Con::warnf("GuiListBoxCtrl::setItemText - index out of range!");
      return;
   }
   mItems[index]->text = StringTable->insert(text);
   // The new text may be narrower than the one it replaces, so the cached maximum cannot simply be
   // raised.
   mWidestText = -1;
}

S32 GuiListBoxCtrl::findItem(const Item* item) const
{
   // Pointers are compared, not texts, so rows with equal text stay distinct.
   for (S32 i = 0; i < getItemCount(); ++i)
      if (mItems[i] == item)
         return i;
   return -1;
}

//------------------------------------------------------------------------------
// Selection

void GuiListBoxCtrl::tellSelection(const char* callback, S32 index)
{
   // Sixteen bytes hold any 32-bit index with its sign and terminator.
   char indexText[16];
   std::snprintf(indexText, sizeof(indexText), "%d", index);
   // The text is interned: it outlives the item should the script delete it.
   Con::executef(this, 3, callback, indexText, mItems[index]->text);
}

// The index must be valid, as the callers here make sure. A row that is already selected causes no
// second callback. In single selection mode the earlier choice is dropped first, without an
// onUnSelect.
void GuiListBoxCtrl::addSelection(S32 index)
{
   Item* item = mItems[index];
   if (mMultipleSelections)
   {
      if (mSelectedItems.find_next(item) >= 0)
         return;
   }
   else
   {
      if (!mSelectedItems.empty() && mSelectedItems[0] == item)
         return;
      if (!mSelectedItems.empty())
         clearSelection();
   }
   // Flag and list are both up to date before the callback, so the script sees the new selection.
   // Nothing may touch the control after it, because the script may have deleted it.
   item->selected = true;
   mSelectedItems.push_front(item);
   tellSelection("onSelect", index);
}

void GuiListBoxCtrl::removeSelection(S32 index)
{
   Item* item = mItems[index];
   const S32 selected = mSelectedItems.find_next(item);
   if (selected < 0)
      return;
   mSelectedItems.erase(U32(selected));
   item->selected = false;
   tellSelection("onUnSelect", index);
}

// Empties the selection silently: unlike removeSelection, it sends no onUnSelect.
void GuiListBoxCtrl::clearSelection()
{
   for (Item* item : mSelectedItems)
      item->selected = false;
   mSelectedItems.clear();
}

// Gives the lowest selected row, not the latest one. After row 2 and then row 5 are selected,
// mSelectedItems starts with row 5 but the result is 2.
S32 GuiListBoxCtrl::getSelectedItem() const
{
   if (mSelectedItems.empty())
      return -1;
   for (S32 i = 0; i < getItemCount(); ++i)
      if (mItems[i]->selected)
         return i;
   return -1;
}

// Rows are listed in ascending order. One selected row gives "3", several give "1 4 " with a space
// after each number, and none gives "-1".
const char* GuiListBoxCtrl::getSelectedItems() const
{
   if (mSelectedItems.empty())
      return "-1";
   std::string text;
   if (mSelectedItems.size() == 1)
      text = std::to_string(getSelectedItem());
   else
      for (S32 i = 0; i < getItemCount(); ++i)
         if (mItems[i]->selected)
            text += std::to_string(i) + " ";
   if (text.empty())
      text = "-1";
   // The text is copied to a console return buffer because the local string ends with this call.
   char* buffer = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(buffer, text.c_str(), text.size() + 1);
   return buffer;
}

void GuiListBoxCtrl::setCurSel(S32 index)
{
   if (index == -1)
   {
      clearSelection();
      return;
   }
   if (index < -1 || index >= getItemCount())
   {
      Con::warnf("GuiListBoxCtrl::setCurSel - index out of range!");
      return;
   }
   addSelection(index);
}

void GuiListBoxCtrl::setCurSelRange(S32 start, S32 stop)
{
   if (mItems.empty())
      return;
   const S32 last = getItemCount() - 1;
   start = std::clamp(start, 0, last);
   stop = std::clamp(stop, 0, last);
   // Callbacks may delete items or this control: every step checks again.
   SimObjectPtr<GuiListBoxCtrl> self = this;
   // The range runs upwards whichever end comes first: 5 and 2 select 2, 3, 4 and 5. In single
   // selection mode each step replaces the one before, so the highest row remains.
   for (S32 i = std::min(start, stop); i <= std::max(start, stop); ++i)
   {
      if (self.isNull() || i >= getItemCount())
         return;
      addSelection(i);
   }
}

//------------------------------------------------------------------------------
// Mouse

void GuiListBoxCtrl::onMouseDown(const GuiEvent& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   // With rows 16 high, y 40 falls in row 2. Negative y is sorted out first, since -5 / 16 rounds
   // to 0 and would pass for the first row.
   const S32 index = local.y < 0 || mItemHeight < 1 ? -1 : local.y / mItemHeight;
   if (index < 0 || index >= getItemCount())
      return;
   Item* item = mItems[index];
   // The anchor is set before any callback runs, so a script that deletes the item
   // also clears it.
   if (!mMultipleSelections)
   {
      // Read before anything is cleared, because the double-click test below needs to know what
      // was selected when the click arrived.
      const S32 previous = getSelectedItem();
      if (previous != index && previous != -1)
         clearSelection();
      mLastClickedItem = item;
      // Tells after the callback whether the control still exists; its members must not be read if
      // it does not.
      SimObjectPtr<GuiListBoxCtrl> self = this;
      setCurSel(index);
      if (self.isNull())
         return;
      // The alternate command needs a double click on a row that was already selected, which the
      // first click of the pair normally sees to.
      if (previous == index && event.mouseClickCount >= 2 && mAltConsoleCommand[0])
      {
         Con::setIntVariable("$ThisControl", S32(getId()));
         Con::evaluate(mAltConsoleCommand, false);
      }
      return;
   }
   if (event.modifier & ModControl)
   {
      // Control toggles one row and leaves the others alone. The anchor moves only when the row
      // becomes selected.
      if (item->selected)
         removeSelection(index);
      else
      {
         mLastClickedItem = item;
         addSelection(index);
      }
      return;
   }
   if (event.modifier & ModShift)
   {
      // The old anchor's row is looked up before the anchor moves to the clicked item. With the
      // anchor on row 2, a click on row 5 adds rows 2 to 5 to the selection.
      const S32 anchor = mLastClickedItem ? findItem(mLastClickedItem) : -1;
      mLastClickedItem = item;
      if (anchor >= 0)
         setCurSelRange(anchor, index);
      else
         addSelection(index);
      return;
   }
   const S32 first = getSelectedItem();
   if (first != -1 && first != index)
      clearSelection();
   mLastClickedItem = item;
   addSelection(index);
}
