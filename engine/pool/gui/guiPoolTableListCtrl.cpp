/*
 * Builds rows from the lobby's tables, gives each free seat a child button and draws the list in
 * two alternating row colours. refreshList drops the old rows, adds a leading one that belongs to
 * no table and then one per table; resizeToRows then sets the height and puts the buttons on their
 * seats. Drawing covers the rows that the update rectangle touches and draws the buttons from
 * within their cells. mRows is what these steps share: sleeping empties it, and waking fills it
 * again if there is a lobby manager.
 */
#include "pool/gui/guiPoolTableListCtrl.h"

#include "console/consoleTypes.h"
#include "online/ruxNetManager.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_CONOBJECT(GuiPoolTableListCtrl);

namespace
{
/// A seat without a player: no name, or the table list's "?".
bool isFreeSeat(const std::string& name)
{
   return name.empty() || name == "?";
}

/// Names come from other players: colour codes and other control bytes are dropped so
/// that they draw as the letters they are.
std::string plainText(const std::string& name)
{
   std::string text;
   text.reserve(name.size());
   for (char c : name)
   {
      // The U8 cast keeps bytes from 0x80 up, which a signed char would turn negative and so fail
      // the first test.
      if (U8(c) >= 0x20 && U8(c) != 0x7f)
         text += c;
   }
   return text;
}

S32 clampToS32(S64 value)
{
   return S32(std::clamp<S64>(value, S32_MIN, S32_MAX));
}
} // namespace

GuiPoolTableListCtrl::GuiPoolTableListCtrl()
   : mDividerWidth(30), mCellHeight(24), mRowColor{ColorI(0, 0, 0, 255), ColorI(255, 255, 255, 255)},
     mBtnProfile(nullptr), mHeldBtnProfile(nullptr)
{
   mActive = true;
}

GuiPoolTableListCtrl::~GuiPoolTableListCtrl()
{
   // Gives up the hold on the button profile, which otherwise would outlast the list.
   moveProfileHold(mHeldBtnProfile, nullptr);
}

void GuiPoolTableListCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("dividerWidth", TypeS32, Offset(mDividerWidth, GuiPoolTableListCtrl));
   addField("cellHeight", TypeS32, Offset(mCellHeight, GuiPoolTableListCtrl));
   addField("rowColor", TypeColorI, Offset(mRowColor, GuiPoolTableListCtrl), 2);
   addField("btnProfile", TypeGuiProfile, Offset(mBtnProfile, GuiPoolTableListCtrl));
}

void GuiPoolTableListCtrl::onStaticModified(const char* fieldName)
{
   Parent::onStaticModified(fieldName);
   // Runs after an edit of any field, so the hold follows mBtnProfile whenever script changes it.
   moveProfileHold(mHeldBtnProfile, mBtnProfile);
}

bool GuiPoolTableListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Must follow Parent::onWake, since refreshList returns at once while mAwake is false.
   refreshList();
   // Needed even after refreshList: without a lobby manager it returns before sizing, and the list
   // must still fill the scroll view.
   resizeToRows(U32(mRows.size()));
   return true;
}

void GuiPoolTableListCtrl::onSleep()
{
   Parent::onSleep();
   clear();
   resizeToRows(0);
}

void GuiPoolTableListCtrl::refreshList()
{
   RuxNetManager* manager = RuxNet::lobbyManager();
   // Returning before clear() leaves the rows already shown in place when there is no manager.
   if (!mAwake || !manager)
      return;
   AsyncClient& lobby = *manager->getClient();
   clear();
   // Two empty names make both seats free, so this row gets two buttons, whose command carries no
   // table id.
   addRow(-1, "", "");
   // The count is read again after every row, as the client's list may change.
   for (S32 index = 0; index < lobby.GetTableCount(); ++index)
      addRow(lobby.GetTableId(index), lobby.GetTableName0(index), lobby.GetTableName1(index));
   resizeToRows(U32(mRows.size()));
}

void GuiPoolTableListCtrl::addRow(S32 tableId, const std::string& name0, const std::string& name1)
{
   Row row;
   row.tableId = tableId;
   const std::string* names[2] = {&name0, &name1};
   for (U32 seat = 0; seat < 2; ++seat)
   {
      if (isFreeSeat(*names[seat]))
         row.buttons[seat] = createPlayButton(tableId);
      // The name is kept for a free seat too, but drawSeatCell draws it only when the seat has no
      // button.
      row.names[seat] = plainText(*names[seat]);
   }
   mRows.push_back(row);
}

void GuiPoolTableListCtrl::clear()
{
   // The rows move to a local vector first, so mRows is already empty while the buttons are being
   // deleted and nothing that runs then can reach a half-deleted row.
   std::vector<Row> rows;
   rows.swap(mRows);
   for (Row& row : rows)
   {
      for (SimObjectPtr<GuiButtonCtrl>& button : row.buttons)
      {
         // The pointer reads null if the button has already been deleted some other way.
         if (button)
            button->deleteObject();
      }
   }
}

GuiButtonCtrl* GuiPoolTableListCtrl::createPlayButton(S32 tableId)
{
   GuiButtonCtrl* button = new GuiButtonCtrl;
   // A button that failed to register is not known to the object system, so it is deleted directly
   // and not through deleteObject.
   if (!button->registerObject())
   {
      delete button;
      return nullptr;
   }
   button->setControlProfile(mBtnProfile);
   button->setText("Play Here");
   // Table 7 gives "thisIsCalledFromCodeToo(7);", while a negative id leaves the parentheses
   // empty.
   char command[256];
   if (tableId >= 0)
      std::snprintf(command, sizeof(command), "thisIsCalledFromCodeToo(%d);", tableId);
   else
      std::snprintf(command, sizeof(command), "thisIsCalledFromCodeToo();");
   button->setCommand(command);
   // Waking the button may fail and delete it.
   SimObjectPtr<GuiButtonCtrl> added = button;
   addObject(button);
   // Returned through the guarded pointer, so the caller gets null and not a dangling address if
   // adding deleted the button.
   return added;
}

S32 GuiPoolTableListCtrl::seatWidth() const
{
   return getExtent().x / 2 - mDividerWidth / 2;
}

RectI GuiPoolTableListCtrl::buttonPlace(U32 row, U32 seat) const
{
   const S32 half = seatWidth();
   const S32 x = seat == 0 ? half - ButtonWidth : half + mDividerWidth;
   // The row offset is computed in 64 bits and clamped, so a large row or height cannot overflow.
   // With a list 500 wide and the default divider 30 and height 24, a seat is 250 - 15 = 235 wide;
   // the buttons of row 2 stand at x 110 and 265, and at y 48 - 3 = 45.
   const S32 y = clampToS32(S64(row) * mCellHeight + (mCellHeight - ButtonHeight) / 2);
   return RectI(x, y, ButtonWidth, ButtonHeight);
}

void GuiPoolTableListCtrl::placeButton(U32 row, U32 seat)
{
   GuiButtonCtrl* button = mRows[row].buttons[seat];
   const RectI place = buttonPlace(row, seat);
   // Resizes only on a real change, because drawing calls this for every visible button.
   if (button && button->getBounds() != place)
      button->resize(place.point, place.extent);
}

void GuiPoolTableListCtrl::resizeToRows(U32 count)
{
   Point2I extent(getExtent().x, clampToS32(S64(count) * mCellHeight));
   if (GuiScrollCtrl* view = dynamic_cast<GuiScrollCtrl*>(getParent()))
   {
      const Point2I& visible = view->getContentExtent();
      extent.x = visible.x;
      if (U32(visible.y) > U32(extent.y))
         extent.y = visible.y;
   }
   // The seats are worked out from the list's width, so the new extent has to be set before the
   // buttons are placed.
   resize(getPosition(), extent);
   setUpdate();
   // Every button sits on its seat from the start, so that a click can only reach the
   // button of the row under the pointer, drawn or not.
   for (U32 row = 0; row < mRows.size(); ++row)
   {
      placeButton(row, 0);
      placeButton(row, 1);
   }
}

void GuiPoolTableListCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // The height test guards the division below and the loop, which would never advance with rows
   // of height 0.
   if (!dynamic_cast<GuiScrollCtrl*>(getParent()) || mCellHeight < 1)
      return;
   const S64 updateTop = updateRect.point.y;
   const S64 updateBottom = updateTop + updateRect.extent.y;
   const S32 half = seatWidth();
   // Rows wholly above the update rectangle are skipped without a look.
   const S64 firstRow = updateTop > offset.y ? (updateTop - offset.y) / mCellHeight : 0;
   // The end is the bottom of the update rectangle, not the row count: rows past the last table
   // are filled in the same alternating colours.
   for (S64 r = firstRow;; ++r)
   {
      const S64 top = S64(offset.y) + r * mCellHeight;
      if (top >= updateBottom)
         break;
      if (top + mCellHeight <= updateTop)
         continue;
      const U32 row = U32(r);
      if (row < mRows.size())
      {
         const RectI seat0(offset.x, S32(top), half, mCellHeight);
         const RectI divider(offset.x + half, S32(top), mDividerWidth, mCellHeight);
         const RectI seat1(offset.x + half + mDividerWidth, S32(top), half, mCellHeight);
         // intersect narrows clip in place, so each cell starts from a fresh copy, and a cell
         // outside the update rectangle is not drawn.
         RectI clip = seat0;
         if (clip.intersect(updateRect))
            drawSeatCell(offset, clip, seat0, 0, row, GuiControlProfile::RightJustify);
         clip = divider;
         if (clip.intersect(updateRect))
            drawDivider(clip, divider, row);
         clip = seat1;
         if (clip.intersect(updateRect))
            drawSeatCell(offset, clip, seat1, 1, row, GuiControlProfile::LeftJustify);
      }
      else
      {
         const RectI filler(offset.x, S32(top), getExtent().x - 1, mCellHeight);
         RectI clip = filler;
         if (clip.intersect(updateRect))
         {
            vgxSetClipRect(clip);
            vgxDrawRectFill(filler, getRowColor(row));
         }
      }
   }
   // The cells narrowed the clip rectangle one by one; this puts back the whole update area.
   vgxSetClipRect(updateRect);
}

void GuiPoolTableListCtrl::drawSeatCell(Point2I offset, const RectI& clip, const RectI& cell, U32 seat, U32 row,
                                        S32 justification)
{
   vgxSetClipRect(clip);
   vgxDrawRectFill(cell, getRowColor(row));
   if (GuiButtonCtrl* button = mRows[row].buttons[seat])
   {
      // The cell height or divider width may have been edited since the last resizeToRows, so the
      // button is put on its seat again before it is drawn.
      placeButton(row, seat);
      button->onRender(offset + button->getPosition(), clip);
      return;
   }
   vgxSetBitmapModulation(mProfile->mFontColors[0].toColorF());
   // The profile keeps the last justification written: the list has a profile of its own.
   mProfile->mAlignment = justification;
   renderJustifiedText(cell.point, cell.extent, mRows[row].names[seat].c_str());
}

void GuiPoolTableListCtrl::drawDivider(const RectI& clip, const RectI& cell, U32 row)
{
   vgxSetClipRect(clip);
   vgxDrawRectFill(cell, getRowColor(row));
   vgxSetBitmapModulation(mProfile->mFontColors[0].toColorF());
   // Set on every draw, because the seat cells write their own justification to the same profile.
   mProfile->mAlignment = GuiControlProfile::CenterJustify;
   renderJustifiedText(cell.point, cell.extent, "|");
}
