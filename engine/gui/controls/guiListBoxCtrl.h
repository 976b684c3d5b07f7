#pragma once
// A list of text items, one per row, with single or multiple selection (Ctrl toggles,
// Shift selects a range from the last clicked item). Scripts fill it by index, read
// the selection and hear of every item that becomes selected or unselected. It sizes
// itself to its items, taking the width of an enclosing scroll view when asked.
#include "gui/core/guiControl.h"

class GuiListBoxCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   struct Item
   {
      const char* text; ///< interned
      bool selected;
   };

   GuiListBoxCtrl();
   ~GuiListBoxCtrl() override;
   static void initPersistFields();

   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseDown(const GuiEvent& event) override;
   virtual void onRenderItem(const RectI& row, const Item& item);

   // ---- Items ----
   /// Inserts before the item at the index (limited to 0 .. count); the index used, or
   /// -1 for a null text.
   S32 insertItem(const char* text, S32 index);
   void deleteItem(S32 index);
   void clearItems();
   void setItemText(S32 index, const char* text);
   S32 getItemCount() const { return S32(mItems.size()); }
   const Item& getItem(S32 index) const { return *mItems[index]; }
   S32 findItem(const Item* item) const;

   // ---- Selection ----
   void addSelection(S32 index);
   void removeSelection(S32 index);
   void clearSelection();
   void setCurSel(S32 index);
   void setCurSelRange(S32 start, S32 stop);
   /// The first selected item in list order, -1 for none.
   S32 getSelectedItem() const;
   S32 getSelCount() const { return S32(mSelectedItems.size()); }
   /// "-1", one index, or every selected index followed by a blank.
   const char* getSelectedItems() const;

   void updateSize();
   Point2I getItemSize() const { return Point2I(mItemWidth, mItemHeight); }

   DECLARE_CONOBJECT(GuiListBoxCtrl);

private:
   /// Tells script that the item at the index became selected ("onSelect") or not.
   void tellSelection(const char* callback, S32 index);
   /// The widest item text in pixels, kept as items are added.
   S32 widestText();

   Vector<Item*> mItems;
   Vector<Item*> mSelectedItems; ///< the most recently selected first
   bool mMultipleSelections;
   S32 mItemWidth;
   S32 mItemHeight;
   bool mFitParentWidth;
   Item* mLastClickedItem;

   // The widest text while valid for mWidestFont; -1 when it must be measured again.
   S32 mWidestText;
   GFont* mWidestFont;
};
