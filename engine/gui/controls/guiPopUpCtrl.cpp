/*
 * Runs a drop-down whose open list is built on demand and thrown away on closing. onAction creates
 * a text list inside a scroll view inside a full-canvas background, places it and pushes it as a
 * dialog. The list and background report back through closeList, which turns the selected row into
 * an entry index, removes the controls and then calls script. mInAction marks the time between the
 * two, and mRevNum records whether rows run in reverse. Script may delete any of these objects, so
 * guarded pointers and deferred frees protect the calls in progress.
 */
#include "gui/controls/guiPopUpCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "console/objects/simDeferredDelete.h"
#include "core/unicode.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "platform/scriptConversions.h"
#include "platformSDL/keyCodes.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(GuiPopUpMenuCtrl);

namespace
{
/// The list keeps this far from the canvas's edges.
constexpr S32 EdgeMargin = 5;
} // namespace

//------------------------------------------------------------------------------
// The open list

GuiPopUpTextListCtrl::GuiPopUpTextListCtrl(GuiPopUpMenuCtrl* menu) : mMenu(menu) {}

void GuiPopUpTextListCtrl::finish()
{
   // The guarded pointer reads null once the drop-down is deleted. The list then finds the
   // background itself, two levels up: its parent is the scroll view, whose parent is the
   // background.
   if (GuiPopUpMenuCtrl* menu = mMenu)
      menu->closeList();
   else if (GuiControl* view = getParent())
   {
      if (auto* background = dynamic_cast<GuiPopUpBackgroundCtrl*>(view->getParent()))
         background->dismiss();
   }
}

void GuiPopUpTextListCtrl::onMouseDown(const GuiEvent& event)
{
   // The parent must handle the click first, since it selects the row that closing then reads.
   Parent::onMouseDown(event);
   finish();
}

bool GuiPopUpTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return false;
   if (event.modifier == 0)
   {
      if (event.keyCode == KEY_RETURN)
      {
         finish();
         return true;
      }
      if (event.keyCode == KEY_ESCAPE)
      {
         // With no row selected, closeList finds row -1 and reports a cancel instead of a choice.
         setSelectedCell(Point2I(-1, -1));
         finish();
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

// Deliberately does nothing: moving through the rows must not reach script, which hears of the
// choice once, from closeList.
void GuiPopUpTextListCtrl::onCellSelected(Point2I) {}

void GuiPopUpTextListCtrl::setSize(Point2I newSize)
{
   // The drop-down sizes the cells itself; the font-driven sizing of the text list
   // would make the rows taller than the room it measured for them.
   GuiArrayCtrl::setSize(newSize);
}

void GuiPopUpTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   if (cell.y < 0 || cell.y >= getRowCount() || !mFont)
      return;
   const Entry& row = getEntry(cell.y);
   // The profile's normal colour stands when the drop-down is gone or no longer has an entry with
   // this row's id.
   ColorI colour = mProfile->mFontColors[GuiFontColorNormal];
   if (GuiPopUpMenuCtrl* menu = mMenu)
      menu->getEntryColor(colour, row.id, selected, mouseOver);
   vgxSetBitmapModulation(colour.toColorF());
   vgxDrawText(mFont, Point2I(offset.x + 4, offset.y), row.text.c_str());
}

//------------------------------------------------------------------------------
// The background

GuiPopUpBackgroundCtrl::GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* menu, GuiPopUpTextListCtrl* list)
   : mMenu(menu), mList(list)
{
}

void GuiPopUpBackgroundCtrl::onMouseDown(const GuiEvent&)
{
   GuiPopUpMenuCtrl* menu = mMenu;
   // With the drop-down gone there is nobody to report to, so the background only removes itself.
   if (!menu)
   {
      dismiss();
      return;
   }
   if (GuiPopUpTextListCtrl* list = mList)
      list->setSelectedCell(Point2I(-1, -1));
   menu->closeList();
}

void GuiPopUpBackgroundCtrl::dismiss()
{
   // The call can come from a mouse or key handler of this background or of the list inside it, so
   // the memory must outlast that handler.
   SimDeferredDelete::Scope deferFrees;
   if (GuiCanvas* root = getRoot())
      root->popDialogControl(this);
   deleteObject();
}

//------------------------------------------------------------------------------
// The drop-down menu

GuiPopUpMenuCtrl::GuiPopUpMenuCtrl()
   : mSelIndex(-1), mMaxPopupHeight(200), mRevNum(0), mInAction(false), mReplaceText(false)
{
   mActive = true;
}

void GuiPopUpMenuCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("maxPopupHeight", TypeS32, Offset(mMaxPopupHeight, GuiPopUpMenuCtrl));
}

bool GuiPopUpMenuCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Registration resets both values, so a setReplaceText call made earlier does not last.
   mSelIndex = -1;
   mReplaceText = true;
   return true;
}

void GuiPopUpMenuCtrl::onRemove()
{
   // The background lives on the canvas, not under the drop-down: it goes first.
   if (mInAction)
   {
      // Cleared first, so that a closeList reached during removal returns at once. dismissList is
      // used directly because a control being removed should not run its callbacks.
      mInAction = false;
      dismissList();
   }
   Parent::onRemove();
}

void GuiPopUpMenuCtrl::onSleep()
{
   Parent::onSleep();
   // An open list is closed as if by choice: its selected row is taken and reported. With no open
   // list this does nothing.
   closeList();
}

//------------------------------------------------------------------------------
// Entries

void GuiPopUpMenuCtrl::appendEntry(const char* text, S32 id, U16 scheme)
{
   // Null text is stored as an empty entry. While the list is open the new entry is also added as
   // a row, so it shows without reopening.
   Entry entry;
   utf8CopyBounded(entry.text, sizeof(entry.text), text ? text : "");
   entry.id = id;
   entry.scheme = scheme;
   mEntries.push_back(entry);
   if (mInAction && mTl)
   {
      mTl->addEntry(entry.id, entry.text);
      onListChanged();
   }
}

void GuiPopUpMenuCtrl::clear()
{
   // Colour schemes are kept, and the rows of an open list are not touched.
   mEntries.clear();
   setText("");
   mSelIndex = -1;
   mRevNum = 0;
}

void GuiPopUpMenuCtrl::sort()
{
   // The sort is not stable: entries that differ only in case may end up in either order.
   std::sort(mEntries.begin(), mEntries.end(),
             [](const Entry& a, const Entry& b) { return Platform::stricmp(a.text, b.text) < 0; });
}

S32 GuiPopUpMenuCtrl::findEntryById(S32 id) const
{
   for (S32 i = 0; i < S32(mEntries.size()); ++i)
      if (mEntries[i].id == id)
         return i;
   return -1;
}

S32 GuiPopUpMenuCtrl::findText(const char* text) const
{
   for (const Entry& entry : mEntries)
      if (std::strcmp(entry.text, text) == 0)
         return entry.id;
   return -1;
}

bool GuiPopUpMenuCtrl::getEntryColor(ColorI& colour, S32 id, bool selected, bool mouseOver) const
{
   const S32 index = findEntryById(id);
   // For an unknown id the caller's colour is left as it was, so callers set a default first.
   if (index < 0)
      return false;
   const ColorI* normal = &mProfile->mFontColors[GuiFontColorNormal];
   const ColorI* highlighted = &mProfile->mFontColors[GuiFontColorHL];
   const ColorI* chosen = &mProfile->mFontColors[GuiFontColorSEL];
   // The first scheme with the entry's id wins; if none has it, the profile's three colours
   // remain. Selection takes precedence over the mouse being over the row.
   if (const U16 schemeId = mEntries[index].scheme)
   {
      for (const Scheme& scheme : mSchemes)
      {
         if (scheme.id != schemeId)
            continue;
         normal = &scheme.fontColor;
         highlighted = &scheme.fontColorHL;
         chosen = &scheme.fontColorSEL;
         break;
      }
   }
   colour = selected ? *chosen : mouseOver ? *highlighted : *normal;
   return true;
}

void GuiPopUpMenuCtrl::addScheme(S32 id, const ColorI& fontColor, const ColorI& fontColorHL,
                                 const ColorI& fontColorSEL)
{
   // Zero marks an entry without a scheme, so it cannot name one. Entries hold the id in 16 bits,
   // which makes 1 to 65535 the usable range.
   if (id == 0)
      return;
   mSchemes.push_back({id, fontColor, fontColorHL, fontColorSEL});
}

void GuiPopUpMenuCtrl::setEnumContent(const char* className, const char* fieldName)
{
   // Class and field are looked up without regard to case. Any failed lookup logs a warning and
   // returns before an entry is added.
   AbstractClassRep* rep = AbstractClassRep::getClassList();
   while (rep && Platform::stricmp(rep->getClassName(), className) != 0)
      rep = rep->getNextClass();
   if (!rep)
   {
      Con::warnf(ConsoleLogEntry::General, "failed to locate class rep for '%s'", className);
      return;
   }
   const AbstractClassRep::Field* field = nullptr;
   for (const AbstractClassRep::Field& candidate : rep->getFieldList())
   {
      if (candidate.pFieldname && Platform::stricmp(candidate.pFieldname, fieldName) == 0)
      {
         field = &candidate;
         break;
      }
   }
   if (!field)
   {
      Con::warnf(ConsoleLogEntry::General, "failed to locate field '%s' for class '%s'", fieldName, className);
      return;
   }
   if (field->type != TypeEnum || !field->table)
   {
      Con::warnf(ConsoleLogEntry::General, "field '%s' is not an enumeration for class '%s'", fieldName, className);
      return;
   }
   // Labels become the texts and the enumeration values the ids; entries already present stay.
   for (S32 i = 0; i < field->table->size; ++i)
      appendEntry(field->table->table[i].label, field->table->table[i].index, 0);
}

//------------------------------------------------------------------------------
// Choosing

void GuiPopUpMenuCtrl::evaluateCommand()
{
   // Without a command, $ThisControl is left unchanged.
   if (!mConsoleCommand[0])
      return;
   Con::setIntVariable("$ThisControl", S32(getId()));
   Con::evaluate(mConsoleCommand, false);
}

void GuiPopUpMenuCtrl::setSelectedById(S32 id)
{
   SimDeferredDelete::Scope deferFrees;
   SimObjectPtr<GuiPopUpMenuCtrl> self = this;
   const S32 index = findEntryById(id);
   // A match shows the text and calls onSelect, then returns without running the command. Only an
   // unknown id goes on to clear the selection, call onCancel and run the command.
   if (index >= 0)
   {
      mSelIndex = index;
      setText(mEntries[index].text);
      char idText[24];
      std::snprintf(idText, sizeof(idText), "%d", id);
      Con::executef(this, 3, "onSelect", idText, getText());
      return;
   }
   setText("");
   mSelIndex = -1;
   Con::executef(this, 1, "onCancel");
   // The callback may have deleted the control.
   if (self)
      evaluateCommand();
}

//------------------------------------------------------------------------------
// Opening and closing

void GuiPopUpMenuCtrl::buildListControls()
{
   auto* list = new GuiPopUpTextListCtrl(this);
   list->setControlProfile(mProfile);
   auto* view = new GuiScrollCtrl;
   view->setControlProfile(mProfile);
   view->setStaticField("hScrollBar", "AlwaysOff");
   view->setStaticField("vScrollBar", "dynamic");
   // These members track the controls without owning them and read null once one is deleted.
   // onAction registers the three and dismissList deletes them.
   mTl = list;
   mSc = view;
   mBackground = new GuiPopUpBackgroundCtrl(this, list);
}

void GuiPopUpMenuCtrl::setListCellSize(Point2I size)
{
   mTl->setCellSize(size);
   // The list's extent depends on the cell size, so it is recomputed after each change.
   mTl->setSize(mTl->getGridSize());
}

void GuiPopUpMenuCtrl::onAction()
{
   GuiCanvas* root = getRoot();
   GuiControl* parent = getParent();
   // Opening needs a canvas to cover and a parent to convert the position with. mInAction stops a
   // second list from being built over the first.
   if (mInAction || !mAwake || !root || !parent)
      return;
   buildListControls();
   mBackground->resize(Point2I(0, 0), root->getExtent());

   GFont* font = mProfile->getFont();
   const S32 rowHeight = S32(mProfile->getFontHeight());
   S32 width = getExtent().x;
   S32 widest = 0;
   for (const Entry& entry : mEntries)
      widest = std::max(widest, font ? S32(font->getStrWidth(entry.text)) : 0);
   // Setting widest equal to width marks the list as filled by its text for the scrolling case
   // below. A control 100 wide with a 130 wide text gives 140 for both; with an 80 wide text,
   // width stays 100 and widest 80.
   if (widest > width)
   {
      width = widest + 10;
      widest = width;
   }
   setListCellSize(Point2I(width, rowHeight + 3));
   for (const Entry& entry : mEntries)
      mTl->addEntry(entry.id, entry.text);

   const Point2I corner = parent->localToGlobalCoord(getPosition());
   const S32 canvasHeight = root->getExtent().y;
   // For a canvas 480 high and a control 20 high at y 400, 480 - 20 - 400 - 5 leaves 55 below. Six
   // rows of 18 need 110, so the list does not fit there.
   const S32 roomBelow = canvasHeight - getExtent().y - corner.y - EdgeMargin;
   S32 needed = mTl->getExtent().y + 2;
   S32 top = corner.y + getExtent().y;
   S32 height = needed;
   bool scrolls = false;
   mRevNum = 0;
   if (roomBelow < needed)
   {
      // Below is kept, with scrolling, when it offers at least as much room as above.
      if (roomBelow >= corner.y - EdgeMargin)
      {
         scrolls = true;
         height = roomBelow;
      }
      else
      {
         // The rows are refilled backwards, so the first entry lies at the bottom, next to the
         // control. With six entries, selected entry 1 becomes row 6 - 1 - 1 = 4, and mRevNum is 5
         // so that closeList can convert back.
         mTl->clear();
         for (S32 i = S32(mEntries.size()); i-- > 0;)
            mTl->addEntry(mEntries[i].id, mEntries[i].text);
         const S32 count = S32(mEntries.size());
         if (mSelIndex >= 0)
            mTl->setSelectedCell(Point2I(0, count - 1 - mSelIndex));
         mRevNum = count - 1;
         const S32 roomAbove = corner.y - EdgeMargin;
         needed = mTl->getExtent().y + 2;
         if (roomAbove < needed)
         {
            scrolls = true;
            top = 4;
            height = roomAbove;
         }
         else
         {
            // The list ends one pixel above the control: at y 400 with 110 needed, it runs from
            // 289 to 399.
            top = corner.y - needed - 1;
            height = needed;
         }
      }
      if (scrolls)
      {
         // Text that already fills the width gets 20 more pixels when the list scrolls, so the 140
         // above becomes 160.
         if (widest >= width)
            width += 20;
         setListCellSize(Point2I(width, rowHeight + 2));
      }
   }

   Point2I at = mBackground->globalToLocalCoord(Point2I(corner.x, top));
   // A widened list that would pass the canvas's right edge is moved left by the extra width,
   // which lines its right side up with the control's. At x 560, 80 wide, a 160 wide list starts
   // at 480.
   if (at.x + width > root->getExtent().x && width > getExtent().x)
      at.x -= width - getExtent().x;
   mSc->resize(at, Point2I(width - 1, height));

   SimDeferredDelete::Scope deferFrees;
   // All three are registered before they are nested, and the finished tree is pushed last, since
   // pushing wakes it.
   mSc->registerObject();
   mTl->registerObject();
   mBackground->registerObject();
   mSc->addObject(mTl);
   mBackground->addObject(mSc);
   SimObjectPtr<GuiPopUpMenuCtrl> self = this;
   root->pushDialogControl(mBackground, parent->getLayer());
   // A failed wake (no profile for the background) deletes it; so may script.
   if (!self)
      return;
   // Whatever survived is removed as well, so no half-open list remains and the next onAction can
   // start afresh.
   if (!mBackground || !mTl)
   {
      dismissList();
      return;
   }
   // The selected entry's row follows the current order: with mRevNum 5, entry 1 is row 4.
   if (scrolls && mSelIndex >= 0)
      mTl->scrollCellVisible(Point2I(0, mRevNum ? mRevNum - mSelIndex : mSelIndex));
   mTl->becomeFirstResponder();
   // Set last, so a closeList call during the push has no effect.
   mInAction = true;
}

void GuiPopUpMenuCtrl::dismissList()
{
   SimDeferredDelete::Scope deferFrees;
   // A list that still holds the mouse lock must release it before it goes.
   if (GuiPopUpTextListCtrl* list = mTl)
      list->mouseUnlock();
   if (GuiPopUpBackgroundCtrl* background = mBackground)
   {
      if (GuiCanvas* root = background->getRoot())
         root->popDialogControl(background);
   }
   if (mBackground && mSc)
      mBackground->removeObject(mSc);
   // The pointers are copied before the first deletion and stay readable because frees are
   // deferred. Children come before their parents: list, scroll view, background.
   for (SimObject* transient : {static_cast<SimObject*>(mTl), static_cast<SimObject*>(mSc),
                                static_cast<SimObject*>(mBackground)})
   {
      if (transient)
         transient->deleteObject();
   }
}

void GuiPopUpMenuCtrl::closeList()
{
   if (!mInAction)
      return;
   // The transients and this control may be deleted below (script callbacks): they
   // are freed only when this call is over.
   SimDeferredDelete::Scope deferFrees;
   SimObjectPtr<GuiPopUpMenuCtrl> self = this;
   const S32 row = mTl ? mTl->getSelectedCell().y : -1;
   // Undoes the reversal: with mRevNum 5, row 4 is entry 1. In normal order mRevNum is 0, so row 0
   // gives 0 and higher rows pass through unchanged; -1 stays -1.
   S32 index = (mRevNum >= row && row != -1) ? mRevNum - row : row;
   // Entries cleared while the list was open leave rows that name no entry.
   if (index >= S32(mEntries.size()))
      index = -1;
   mSelIndex = index;
   // The id and text are copied now because the entries may change before onSelect receives them.
   // The text buffer has the size of an entry's, so the copy fits.
   char idText[24] = "";
   char text[MaxTextBytes + 1] = "";
   if (index != -1)
   {
      const Entry& entry = mEntries[index];
      std::snprintf(idText, sizeof(idText), "%d", entry.id);
      std::strcpy(text, entry.text);
      if (mReplaceText)
         setText(entry.text);
      setIntVariable(entry.id);
   }
   // Cleared before the controls are removed, so a nested closeList returns at once instead of
   // reporting twice.
   mInAction = false;
   dismissList();
   // The keyboard focus returns from the list to the drop-down before script runs, so a callback
   // may move it elsewhere.
   becomeFirstResponder();
   if (index == -1)
      Con::executef(this, 1, "onCancel");
   else
      Con::executef(this, 3, "onSelect", idText, text);
   // The command runs after a cancel as well as after a choice, unless the callback deleted this
   // control.
   if (self)
      evaluateCommand();
}

//------------------------------------------------------------------------------
// Events and drawing

void GuiPopUpMenuCtrl::onMouseUp(const GuiEvent&) {}

void GuiPopUpMenuCtrl::onMouseDown(const GuiEvent&)
{
   // The list opens on the press; the release handler is empty so that it adds no second action.
   onAction();
}

bool GuiPopUpMenuCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return false;
   if (event.keyCode == KEY_RETURN && event.modifier == 0)
   {
      onAction();
      return true;
   }
   // Calls GuiControl directly, which bypasses the text control's own key handling.
   return GuiControl::onKeyDown(event);
}

void GuiPopUpMenuCtrl::onRender(Point2I offset, const RectI&)
{
   const RectI bounds(offset, getExtent());
   if (mInAction)
      renderSlightlyLoweredBox(bounds, mProfile);
   else
      renderSlightlyRaisedBox(bounds, mProfile);

   const S32 textWidth = S32(mProfile->getStringWidth(mText));
   // The text is centred vertically, and horizontally it starts at 0 unless the profile says
   // otherwise. With a width of 100 and text 60 wide, right alignment starts at 40 and centring at
   // 20.
   Point2I local(0, (getExtent().y - S32(mProfile->getFontHeight())) / 2);
   if (mProfile->mAlignment == GuiControlProfile::RightJustify)
      local.x = getExtent().x - textWidth;
   else if (mProfile->mAlignment == GuiControlProfile::CenterJustify)
      local.x = (getExtent().x - textWidth) / 2;
   vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF());
   vgxDrawText(mProfile->getFont(), localToGlobalCoord(local), mText, mProfile->mFontColors);
}
