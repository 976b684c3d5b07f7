#pragma once
// The list box: a one-column grid of rows, each a text with an id and an active flag,
// the text split into columns at tabs and drawn at fixed pixel offsets. Scripts fill
// it, sort it by a column as text or as numbers, and hear of every selection.
#include "gui/controls/guiArrayCtrl.h"

#include <map>
#include <string>
#include <vector>

class GuiTextListCtrl : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   struct Entry
   {
      std::string text;
      S32 id = 0;
      bool active = true;
      S32 width = -1; ///< getRowWidth while the width cache holds it
   };

   GuiTextListCtrl();
   static void initPersistFields();

   void onRemove() override;
   bool onWake() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onCellSelected(Point2I cell) override;
   void setSize(Point2I newSize) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   // ---- Rows (an index is a display position; an id finds its first row) ----
   virtual void setCellSize(Point2I size) { mCellSize = size; }
   virtual Point2I getCellSize() const { return mCellSize; }
   virtual void addEntry(S32 id, const char* text);
   virtual void insertEntry(S32 id, const char* text, S32 index);
   virtual void removeEntry(S32 index);
   virtual void sortColumn(S32 column, bool increasing);
   virtual void sortColumnNumerical(S32 column, bool increasing);

   void clear();
   void setEntry(S32 id, const char* text);
   void setEntryActive(S32 id, bool active);
   bool isEntryActive(S32 id) const;
   S32 findEntryById(S32 id) const;
   S32 findEntryByText(const char* text) const;
   /// The widest column end of a row in pixels (at least 1); needs the font.
   S32 getRowWidth(const Entry& row) const;

   S32 getRowCount() const { return S32(mList.size()); }
   const Entry& getEntry(S32 index) const { return mList[index]; }
   S32 getSelectedId() const;

   DECLARE_CONOBJECT(GuiTextListCtrl);

protected:
   void resizeToRows() { setSize(Point2I(1, getRowCount())); }
   /// The parent view, when the list sits in one.
   class GuiScrollCtrl* scrollParent() const;
   void scrollParentBy(S32 dy) const;

   // The widest row is kept as rows change, so filling a list that sizes its cells to
   // its text is linear. It is rebuilt when the font or the column offsets change.
   bool widthCacheValid() const;
   void rememberWidth(Entry& row);
   void forgetWidth(const Entry& row);
   S32 widestRow();

   std::vector<Entry> mList;
   bool mEnumerate;
   bool mResizeCell;
   Vector<S32> mColumnOffsets;
   bool mFitParentWidth;
   bool mClipColumnText;
   ColorI mShadowColor;
   Point2I mShadowOffset;

   std::map<S32, U32> mWidthCounts; ///< row width -> rows that wide
   GFont* mWidthFont = nullptr;
   std::vector<S32> mWidthColumns;
};
