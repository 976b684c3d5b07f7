#pragma once
// The online lobby's tables inside a scroll view: one row per table with the two seated
// players' names right and left of a divider, and a "Play Here" button in every free
// seat, whose command calls the game script's thisIsCalledFromCodeToo with the table's
// id. A first row with two buttons and no id comes before the tables. The rows are read
// from the online manager's client while it is in the lobby, on every wake and
// refreshList, never kept up to date in between.
#include "gui/core/guiControl.h"

#include <string>
#include <vector>

class GuiButtonCtrl;

class GuiPoolTableListCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// The place of a seat's button.
   static constexpr S32 ButtonWidth = 125;
   static constexpr S32 ButtonHeight = 30;

   struct Row
   {
      /// -1 for the first row.
      S32 tableId = -1;
      /// The seated players' names, without colour or other control bytes.
      std::string names[2];
      /// The seats' buttons (children of the list); null for a taken seat.
      SimObjectPtr<GuiButtonCtrl> buttons[2];
   };

   GuiPoolTableListCtrl();
   ~GuiPoolTableListCtrl() override;
   static void initPersistFields();

   void onStaticModified(const char* fieldName) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   /// Rebuilds the rows from the lobby; nothing happens unless the list is awake and the
   /// online client is in the lobby.
   void refreshList();

   const std::vector<Row>& getRows() const { return mRows; }
   S32 getCellHeight() const { return mCellHeight; }
   S32 getDividerWidth() const { return mDividerWidth; }
   const ColorI& getRowColor(U32 index) const { return mRowColor[index % 2]; }

   DECLARE_CONOBJECT(GuiPoolTableListCtrl);

private:
   /// Appends a row; a seat whose name is empty or "?" is free and gets a button.
   void addRow(S32 tableId, const std::string& name0, const std::string& name1);
   /// Deletes every row with its buttons.
   void clear();
   GuiButtonCtrl* createPlayButton(S32 tableId);
   /// Height for the rows (at least the scroll view's visible height), width of the
   /// scroll view's visible content (or the list's own outside one); every button moves
   /// to its seat.
   void resizeToRows(U32 count);
   /// The seats' width: half the list less half the divider.
   S32 seatWidth() const;
   /// A button's rectangle in the list's coordinates.
   RectI buttonPlace(U32 row, U32 seat) const;
   void placeButton(U32 row, U32 seat);
   void drawSeatCell(Point2I offset, const RectI& clip, const RectI& cell, U32 seat, U32 row, S32 justification);
   void drawDivider(const RectI& clip, const RectI& cell, U32 row);

   S32 mDividerWidth;
   S32 mCellHeight;
   ColorI mRowColor[2];
   GuiControlProfile* mBtnProfile;
   /// The button profile is held so that deleting it from script cannot free it under us.
   GuiControlProfile* mHeldBtnProfile;
   std::vector<Row> mRows;
};
