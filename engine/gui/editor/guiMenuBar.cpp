/*
 * Draws a row of menu titles, opens a drop-down list for the pressed one and reports to script
 * through onMenuSelect and onMenuItemSelect. A press sets mPressedMenu and runs onAction, which
 * calls script first and then opens the list as a dialog, inside a background as large as the
 * canvas. List and background lead back to closeDropDown, which takes the dialog down, clears the
 * shared pointers and only then reports the selected row. Callbacks may change the menus, so a
 * menu pointer is looked up again after them or dropped by forgetMenu.
 */
#include "gui/editor/guiMenuBar.h"

#include "console/console.h"
#include "console/objects/simDeferredDelete.h"
#include "gui/core/guiCanvas.h"
#include "platform/scriptConversions.h"
#include "platformSDL/keyCodes.h"
#include "sim/actionMap.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

IMPLEMENT_CONOBJECT(GuiMenuBar);

namespace
{
/// The first record whose id (a key starting with a digit) or text (any other key,
/// without regard to case) matches.
template <class Record>
Record* lookupByKey(const std::vector<std::unique_ptr<Record>>& records, const char* key)
{
   // The first character alone decides, so a menu titled "3D" cannot be found by its title: that
   // key is read as an id. With duplicate ids or texts the earliest added record wins.
   const bool byId = GuiMenuBar::isIdKey(key);
   const S32 id = byId ? scriptAtoi(key) : 0;
   for (const std::unique_ptr<Record>& record : records)
   {
      if (byId ? record->id == id : Platform::stricmp(record->text.c_str(), key) == 0)
         return record.get();
   }
   return nullptr;
}

// The result points into the caller's buffer and lives as long as it. The longest 32-bit value,
// -2147483648, takes 11 characters and the terminator, so 16 are enough.
const char* intText(S32 value, char (&buffer)[16])
{
   std::snprintf(buffer, sizeof(buffer), "%d", value);
   return buffer;
}

/// A row's text is "<bitmap code>\t<item text>\t<accelerator>".
bool isSeparatorRow(const std::string& row)
{
   // Skips the bitmap code and the first tab, then wants exactly "-" and an empty accelerator. A
   // "-" item with an accelerator, or a text such as "-More", is drawn as an ordinary row.
   return row.size() >= 2 && row.compare(2, std::string::npos, "-\t") == 0;
}
} // namespace

//------------------------------------------------------------------------------
// The drop-down list

GuiMenuTextListCtrl::GuiMenuTextListCtrl(GuiMenuBar* bar) : mMenuBar(bar) {}

void GuiMenuTextListCtrl::setSize(Point2I newSize)
{
   // Names GuiArrayCtrl directly, so an override of setSize in a class between the two is passed
   // over.
   GuiArrayCtrl::setSize(newSize);
}

void GuiMenuTextListCtrl::onMouseDown(const GuiEvent& event)
{
   SimDeferredDelete::Scope deferFrees;
   // The parent handles the click first because closeDropDown reads the selected cell to find the
   // chosen item. The parent may also run script, hence the second look at the bar and at this
   // list.
   Parent::onMouseDown(event);
   if (GuiMenuBar* bar = mMenuBar; bar && !isRemoved())
      bar->closeDropDown();
}

void GuiMenuTextListCtrl::onMouseUp(const GuiEvent& event)
{
   // Releasing over an item after dragging from the title chooses it.
   onMouseDown(event);
}

bool GuiMenuTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return false;
   // Only plain Return and Escape close the list; with a modifier held they go to the parent like
   // other keys.
   if (event.modifier || (event.keyCode != KEY_RETURN && event.keyCode != KEY_ESCAPE))
      return Parent::onKeyDown(event);
   SimDeferredDelete::Scope deferFrees;
   // Return keeps the selected row, so closing reports it. Escape clears the selection first, and
   // closeDropDown takes row -1 as nothing chosen.
   if (event.keyCode == KEY_ESCAPE)
      mSelectedCell.set(-1, -1);
   if (GuiMenuBar* bar = mMenuBar)
      bar->closeDropDown();
   return true;
}

void GuiMenuTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   if (cell.y < 0 || cell.y >= getRowCount())
      return;
   const Entry& row = getEntry(cell.y);
   if (isSeparatorRow(row.text))
   {
      const S32 y = offset.y + mCellSize.y / 2;
      vgxDrawLine(offset.x, y, offset.x + mCellSize.x, y, ColorI(128, 128, 128, 255));
      vgxDrawLine(offset.x, y + 1, offset.x + mCellSize.x, y + 1, ColorI(255, 255, 255, 255));
   }
   else
      Parent::onRenderCell(offset, cell, selected, mouseOver);

   // The first character of the row is the code written by bitmapCode, where 1 means no bitmap. An
   // empty row is treated the same way.
   const U8 code = row.text.empty() ? 1 : U8(row.text[0]);
   GuiMenuBar* bar = mMenuBar;
   if (code == 1 || !bar)
      return;
   const Vector<RectI>& cells = mProfile->getBitmapArrayRects();
   // Each bitmap has three cells in a row: normal, highlighted, disabled. Code 3 is bitmap 1, so
   // its cells are 3, 4 and 5: a hovered active row draws 4, an inactive one 5 even under the
   // mouse.
   const S32 index = 3 * (code - 2) + (!row.active ? 2 : (selected || mouseOver) ? 1 : 0);
   if (index >= S32(cells.size()))
      return;
   const RectI& source = cells[index];
   // The box is the largest cell size found by onWake; smaller cells are centred in it, so bitmaps
   // of different sizes line up.
   const Point2I box = bar->getBitmapSize();
   vgxClearBitmapModulation();
   vgxDrawBitmapSR(mProfile->getTexture(),
                   Point2I(offset.x + (box.x - source.extent.x) / 2, offset.y + (box.y - source.extent.y) / 2), source);
}

//------------------------------------------------------------------------------
// The background under the drop-down

GuiMenuBackgroundCtrl::GuiMenuBackgroundCtrl(GuiMenuBar* bar, GuiMenuTextListCtrl* list)
   : mMenuBar(bar), mList(list)
{
}

void GuiMenuBackgroundCtrl::onMouseDown(const GuiEvent&)
{
   SimDeferredDelete::Scope deferFrees;
   if (GuiMenuBar* bar = mMenuBar)
      bar->cancelDropDown();
}

void GuiMenuBackgroundCtrl::onMouseMove(const GuiEvent& event)
{
   SimDeferredDelete::Scope deferFrees;
   // The background covers the bar while the list is open, so the bar gets no mouse moves of its
   // own. Passing them on lets the pointer slide from title to title.
   if (GuiMenuBar* bar = mMenuBar)
      bar->switchToMenuAt(event);
}

void GuiMenuBackgroundCtrl::onMouseDragged(const GuiEvent& event)
{
   onMouseMove(event);
}

void GuiMenuBackgroundCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // It takes the whole canvas for the clicks outside the menu, and shares the bar's
   // profile, whose fill would cover everything else.
   renderChildControls(offset, updateRect);
}

//------------------------------------------------------------------------------
// The bar

GuiMenuBar::GuiMenuBar()
   : mPressedMenu(nullptr), mHoveredMenu(nullptr), mLayoutNeeded(true), mBitmapWidth(0), mBitmapHeight(0)
{
   mActive = true;
}

GuiMenuBar::~GuiMenuBar() = default;

void GuiMenuBar::onRemove()
{
   // Cancelled rather than closed, so no item is reported while the bar is being removed, and the
   // dialog does not outlive its bar.
   if (isDropDownOpen())
      cancelDropDown();
   Parent::onRemove();
}

bool GuiMenuBar::isIdKey(const char* key)
{
   return key && std::isdigit(static_cast<unsigned char>(key[0]));
}

GuiMenuBar::Menu* GuiMenuBar::lookupMenu(const char* key) const
{
   return lookupByKey(mMenus, key);
}

GuiMenuBar::MenuItem* GuiMenuBar::lookupMenuItem(const Menu* menu, const char* key)
{
   return lookupByKey(menu->items, key);
}

GuiMenuBar::Menu* GuiMenuBar::menuAt(Point2I canvasPoint) const
{
   const Point2I local = globalToLocalCoord(canvasPoint);
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      // Bounds are relative to the bar and are not updated for hidden menus, so visibility has to
      // be tested before an old rectangle can match.
      if (menu->visible && menu->bounds.contains(local))
         return menu.get();
   }
   return nullptr;
}

// Compares addresses only and never follows the two pointers, so it may be asked about a menu or
// item that a callback has already deleted. A null item asks about the menu alone.
bool GuiMenuBar::isListed(const Menu* menu, const MenuItem* item) const
{
   for (const std::unique_ptr<Menu>& listed : mMenus)
   {
      if (listed.get() != menu)
         continue;
      if (!item)
         return true;
      for (const std::unique_ptr<MenuItem>& entry : listed->items)
      {
         if (entry.get() == item)
            return true;
      }
   }
   return false;
}

GuiMenuBar::MenuItem* GuiMenuBar::visibleItem(const Menu* menu, S32 row)
{
   for (const std::unique_ptr<MenuItem>& item : menu->items)
   {
      // The row counts down on visible items only. With items A, hidden B and C, row 1 gives C,
      // matching the numbering openDropDown uses for the list. A row of -1 or past the end gives
      // null.
      if (item->visible && row-- == 0)
         return item.get();
   }
   return nullptr;
}

U8 GuiMenuBar::bitmapCode(S32 bitmapIndex, S32 cellCount)
{
   // Codes 2 .. 255 name bitmaps 0 .. 253; a larger index has no code of its own.
   if (bitmapIndex < 0 || bitmapIndex > 253 || cellCount < 3 * bitmapIndex + 3)
      return 1;
   return U8(bitmapIndex + 2);
}

void GuiMenuBar::addMenu(const char* text, S32 id)
{
   auto menu = std::make_unique<Menu>();
   menu->text = text;
   menu->id = id;
   mMenus.push_back(std::move(menu));
   // Bounds are computed later by onPreRender; until then the new title has no place of its own.
   mLayoutNeeded = true;
}

bool GuiMenuBar::addMenuItem(const char* menuKey, const char* text, S32 id, const char* accelerator, S32 checkGroup)
{
   Menu* menu = lookupMenu(menuKey);
   if (!menu)
   {
      Con::errorf("Cannot find menu %s for addMenuItem.", menuKey);
      return false;
   }
   auto item = std::make_unique<MenuItem>();
   item->text = text;
   item->id = id;
   item->accelerator = accelerator ? accelerator : "";
   // Text starting with "-" makes the item disabled from the start, so a separator cannot be
   // chosen. The text must not be null.
   item->enabled = text[0] != '-';
   item->checkGroup = checkGroup;
   menu->items.push_back(std::move(item));
   return true;
}

void GuiMenuBar::forgetMenu(const Menu* menu)
{
   // Must run before a menu is destroyed: closeDropDown and onRender still use these two pointers.
   if (mPressedMenu == menu)
      mPressedMenu = nullptr;
   if (mHoveredMenu == menu)
      mHoveredMenu = nullptr;
}

void GuiMenuBar::clearMenus()
{
   // The open list shows rows of the menus that go: close it first, nothing chosen.
   if (isDropDownOpen())
      cancelDropDown();
   for (const std::unique_ptr<Menu>& menu : mMenus)
      forgetMenu(menu.get());
   mMenus.clear();
   mLayoutNeeded = true;
}

void GuiMenuBar::clearMenuItems(Menu* menu)
{
   // An open list numbers its rows by the visible items, so it has to go before the items change.
   // Titles keep their widths, and no new layout is needed.
   if (isDropDownOpen())
      cancelDropDown();
   menu->items.clear();
}

void GuiMenuBar::removeMenuItem(Menu* menu, MenuItem* item)
{
   if (isDropDownOpen())
      cancelDropDown();
   auto& items = menu->items;
   // The item must belong to this menu, since the result of the search is erased without a test
   // for the end.
   items.erase(std::find_if(items.begin(), items.end(), [item](const auto& entry) { return entry.get() == item; }));
}

void GuiMenuBar::setMenuItemChecked(Menu* menu, MenuItem* item, bool checked)
{
   // Bitmap 0 is the check mark. Within a group, checking one item takes the mark from the others
   // but leaves other bitmaps alone; group -1 means the item stands alone.
   if (checked && item->checkGroup != -1)
   {
      for (const std::unique_ptr<MenuItem>& other : menu->items)
      {
         if (other->checkGroup == item->checkGroup && other->bitmapIndex == 0)
            other->bitmapIndex = -1;
      }
   }
   // The mark shares the field with the item's own bitmap, so either call replaces a bitmap set
   // before.
   item->bitmapIndex = checked ? 0 : -1;
}

//------------------------------------------------------------------------------
// Layout, waking and drawing

void GuiMenuBar::onPreRender()
{
   if (!mLayoutNeeded)
      return;
   mLayoutNeeded = false;
   S32 x = 0;
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      // The extra 12 pixels are 6 on each side of the title, matching the 6 onRender adds. Titles
      // 30 and 40 wide get widths 42 and 52, at x 0 and 42.
      const S32 width = S32(mProfile->getStringWidth(menu->text.c_str())) + 12;
      menu->bounds.set(x, 1, width, getExtent().y - 2);
      x += width;
   }
   // The titles may have moved from under the mouse, so the old pressed and hovered states no
   // longer hold.
   mPressedMenu = nullptr;
   mHoveredMenu = nullptr;
}

bool GuiMenuBar::onWake()
{
   if (!Parent::onWake())
      return false;
   // A bar without item bitmaps needs no array (and no complaint about a missing one).
   if (mProfile->mBitmapName && *mProfile->mBitmapName)
      mProfile->constructBitmapArrayRects();
   mBitmapWidth = 0;
   mBitmapHeight = 0;
   // Starts again from zero on each wake, as the profile may have other cells by now. Without
   // cells both sizes stay 0 and the list reserves no room for bitmaps.
   for (const RectI& cell : mProfile->getBitmapArrayRects())
   {
      mBitmapWidth = std::max(mBitmapWidth, cell.extent.x);
      mBitmapHeight = std::max(mBitmapHeight, cell.extent.y);
   }
   return true;
}

void GuiMenuBar::onSleep()
{
   // The list is a separate dialog on the canvas and would stay there after the bar sleeps.
   if (isDropDownOpen())
      cancelDropDown();
   Parent::onSleep();
}

void GuiMenuBar::onRender(Point2I offset, const RectI&)
{
   if (mProfile->mOpaque)
      vgxDrawRectFill(RectI(offset, getExtent()), mProfile->mFillColor);
   GFont* font = mProfile->getFont();
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      RectI r = menu->bounds;
      r.point += offset;
      // A hovered title is raised only while none is pressed, so at most one title stands out.
      if (menu.get() == mPressedMenu)
         renderSlightlyLoweredBox(r, mProfile);
      else if (menu.get() == mHoveredMenu && !mPressedMenu)
         renderSlightlyRaisedBox(r, mProfile);
      if (!font)
         continue;
      vgxSetBitmapModulation(mProfile->mFontColors[0].toColorF());
      const Point2I at(r.point.x + 6, r.point.y + (r.extent.y - S32(font->getHeight()) + 2) / 2);
      vgxDrawText(font, at, menu->text.c_str(), mProfile->mFontColors);
   }
}

//------------------------------------------------------------------------------
// Mouse on the bar

void GuiMenuBar::onMouseDown(const GuiEvent& event)
{
   mPressedMenu = mHoveredMenu = menuAt(event.mousePoint);
   setUpdate();
   onAction();
}

void GuiMenuBar::onMouseDragged(const GuiEvent& event)
{
   Menu* menu = menuAt(event.mousePoint);
   // Movement within one title must not run onMenuSelect again. Leaving the titles gives null,
   // which clears both states and makes onAction return at once.
   if (menu == mHoveredMenu)
      return;
   mPressedMenu = mHoveredMenu = menu;
   setUpdate();
   onAction();
}

void GuiMenuBar::onMouseMove(const GuiEvent& event)
{
   Menu* menu = menuAt(event.mousePoint);
   if (menu != mHoveredMenu)
      setUpdate();
   mHoveredMenu = menu;
}

void GuiMenuBar::onMouseUp(const GuiEvent&)
{
   mPressedMenu = nullptr;
   setUpdate();
}

void GuiMenuBar::onMouseLeave(const GuiEvent&)
{
   if (mHoveredMenu)
      setUpdate();
   mHoveredMenu = nullptr;
}

//------------------------------------------------------------------------------
// Opening and closing

void GuiMenuBar::onAction()
{
   Menu* menu = mPressedMenu;
   if (!menu)
      return;
   // The checks after the callback read this bar's members, so its memory must outlast a delete
   // made by the script.
   SimDeferredDelete::Scope deferFrees;
   char idBuffer[16];
   Con::executef(this, 3, "onMenuSelect", intText(menu->id, idBuffer), menu->text.c_str());
   // The callback may have removed the menu, closed or deleted the bar.
   if (!alive() || !isListed(menu, nullptr) || mPressedMenu != menu)
      return;
   // Tested after the callback, since script may fill or hide items in onMenuSelect. With nothing
   // to show, the title is released and no list opens.
   if (!visibleItem(menu, 0))
   {
      mPressedMenu = nullptr;
      return;
   }
   openDropDown(menu);
}

void GuiMenuBar::openDropDown(Menu* menu)
{
   GuiCanvas* root = getRoot();
   GFont* font = mProfile->getFont();
   if (!root || !font || isDropDownOpen())
      return;
   GuiMenuTextListCtrl* list = new GuiMenuTextListCtrl(this);
   list->setControlProfile(mProfile);
   GuiMenuBackgroundCtrl* background = new GuiMenuBackgroundCtrl(this, list);
   background->setControlProfile(mProfile);
   background->resize(Point2I(0, 0), root->getExtent());

   S32 textWidth = 0, acceleratorWidth = 0;
   for (const std::unique_ptr<MenuItem>& item : menu->items)
   {
      if (!item->visible)
         continue;
      textWidth = std::max(textWidth, S32(font->getStrWidth(reinterpret_cast<const UTF8*>(item->text.c_str()))));
      acceleratorWidth =
         std::max(acceleratorWidth, S32(font->getStrWidth(reinterpret_cast<const UTF8*>(item->accelerator.c_str()))));
   }
   // With bitmaps 16 wide, text 80 and accelerators 40, the cell is 40 + 32 + 80 + 6 = 158 wide,
   // and the columns start at -1, 17 and 101.
   list->setCellSize(
      Point2I(acceleratorWidth + 2 * mBitmapWidth + textWidth + 6, S32(font->getHeight()) + 3));
   list->setStaticField("columns", (std::to_string(-1) + " " + std::to_string(mBitmapWidth + 1) + " " +
                                    std::to_string(mBitmapWidth + textWidth + 5)).c_str());
   const S32 cellCount = S32(mProfile->getBitmapArrayRects().size());
   S32 row = 0;
   for (const std::unique_ptr<MenuItem>& item : menu->items)
   {
      if (!item->visible)
         continue;
      std::string text(1, char(bitmapCode(item->bitmapIndex, cellCount)));
      text += "\t" + item->text + "\t" + item->accelerator;
      // Rows are numbered without gaps over the visible items; closeDropDown depends on this to
      // turn a row back into an item.
      list->addEntry(row, text.c_str());
      if (!item->enabled)
         list->setEntryActive(row, false);
      row++;
   }

   GuiControl* frame = new GuiControl;
   frame->setControlProfile(mProfile);
   const Point2I framePosition =
      localToGlobalCoord(menu->bounds.point) + Point2I(0, menu->bounds.extent.y + 2);
   // Six pixels more than the list, which sits at (3, 3), leave a border of 3 on each side.
   frame->resize(framePosition, list->getExtent() + Point2I(6, 6));
   list->resize(Point2I(3, 3), list->getExtent());

   if (!list->registerObject() || !background->registerObject() || !frame->registerObject())
   {
      // Registration stops at the first failure, so some objects may be registered and others not.
      // Registered ones go through deleteObject, the rest are plain memory still owned here.
      for (SimObject* object : {static_cast<SimObject*>(list), static_cast<SimObject*>(background),
                                static_cast<SimObject*>(frame)})
      {
         if (object->isProperlyAdded())
            object->deleteObject();
         else
            delete object;
      }
      return;
   }
   // Stored before the dialog is pushed, because waking the controls may run script that closes
   // the list again. That is also why the list is read back from mList before it takes the focus.
   mList = list;
   mBackground = background;
   background->addObject(frame);
   frame->addObject(list);
   root->pushDialogControl(background, mLayer + 1);
   if (GuiMenuTextListCtrl* shown = mList)
      shown->becomeFirstResponder();
}

void GuiMenuBar::cancelDropDown()
{
   // Clearing the selection is what separates cancelling from choosing, as closeDropDown reports
   // any selected row.
   if (GuiMenuTextListCtrl* list = mList)
      list->setSelectedCell(Point2I(-1, -1));
   closeDropDown();
}

void GuiMenuBar::closeDropDown()
{
   SimDeferredDelete::Scope deferFrees;
   GuiMenuTextListCtrl* list = mList;
   // Read before the dialog is popped, while the list is sure to exist.
   const S32 row = list ? list->getSelectedCell().y : -1;
   if (GuiMenuBackgroundCtrl* background = mBackground)
   {
      if (GuiCanvas* root = background->getRoot())
         root->popDialogControl(background);
      // Taken from the member again, because popping may run script that has already closed or
      // deleted the background.
      if (GuiMenuBackgroundCtrl* stillThere = mBackground)
         stillThere->deleteObject();
   }
   mBackground = nullptr;
   mList = nullptr;
   // Read only after the pop: had script cleared the menus meanwhile, forgetMenu would have set
   // this to null. The members are reset before the report, so the callback finds the bar closed
   // and may open or change menus.
   Menu* menu = mPressedMenu;
   mPressedMenu = nullptr;
   if (row != -1 && menu)
   {
      if (MenuItem* item = visibleItem(menu, row))
         reportItemChosen(menu, item);
   }
}

void GuiMenuBar::reportItemChosen(const Menu* menu, const MenuItem* item)
{
   // Choosing a disabled item still closes the list, but script hears nothing of it.
   if (!item->enabled)
      return;
   char menuId[16], itemId[16];
   // Copies: the callback may delete the menu.
   const std::string menuText = menu->text, itemText = item->text;
   Con::executef(this, 5, "onMenuItemSelect", intText(menu->id, menuId), menuText.c_str(),
                 intText(item->id, itemId), itemText.c_str());
}

void GuiMenuBar::switchToMenuAt(const GuiEvent& event)
{
   GuiCanvas* root = getRoot();
   GuiMenuBackgroundCtrl* background = mBackground;
   if (!root || !background)
      return;
   // Searches below the background's layer, so another control lying over the bar at this point
   // prevents the switch.
   if (root->findHitControl(event.mousePoint, background->getLayer() - 1) != this)
      return;
   Menu* menu = menuAt(event.mousePoint);
   if (!menu || menu == mPressedMenu)
      return;
   // Closing can run script, so the menu has to be looked up again before it is pressed and
   // opened. Nothing is reported for the menu left behind.
   cancelDropDown();
   if (!alive() || !isListed(menu, nullptr))
      return;
   mPressedMenu = mHoveredMenu = menu;
   setUpdate();
   onAction();
}

//------------------------------------------------------------------------------
// Accelerators

void GuiMenuBar::buildAcceleratorMap()
{
   Parent::buildAcceleratorMap();
   GuiCanvas* root = getRoot();
   // The index runs on across menus and counts only keys that were bound. If the second of three
   // accelerators cannot be parsed, the first gets 1 and the third 2. Hidden items are bound too,
   // as visibility is tested when the key is pressed.
   S32 index = 1;
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      for (const std::unique_ptr<MenuItem>& item : menu->items)
      {
         if (item->accelerator.empty())
            continue;
         ActionMap::EventDescriptor descriptor;
         if (!root || !ActionMap::createEventDescriptor(item->accelerator.c_str(), descriptor))
            continue;
         root->addAcceleratorKey(this, U32(index), descriptor.eventCode, descriptor.modifiers);
         item->acceleratorIndex = index++;
      }
   }
}

void GuiMenuBar::acceleratorKeyPress(U32 index)
{
   for (const std::unique_ptr<Menu>& entry : mMenus)
   {
      Menu* menu = entry.get();
      if (!menu->visible)
         continue;
      for (const std::unique_ptr<MenuItem>& itemEntry : menu->items)
      {
         MenuItem* item = itemEntry.get();
         if (item->acceleratorIndex != S32(index))
            continue;
         SimDeferredDelete::Scope deferFrees;
         char idBuffer[16];
         // Script gets onMenuSelect as if the menu had been opened, so it can update the items
         // before one is reported.
         Con::executef(this, 3, "onMenuSelect", intText(menu->id, idBuffer), menu->text.c_str());
         // Only while the callback left the bar, the menu and the item in place.
         if (alive() && isListed(menu, item) && item->visible)
            reportItemChosen(menu, item);
         // The callback may have changed both lists, so the loops must not go on.
         return;
      }
   }
}
