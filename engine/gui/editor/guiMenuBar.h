#pragma once
// A horizontal bar of menu titles that scripts build at run time. Clicking a title
// opens its visible items as a list on a full-canvas background pushed as a dialog;
// choosing an item (click, Return, release after a drag from the title) or pressing an
// item's accelerator calls the script back with "onMenuSelect" and "onMenuItemSelect".
//
// The drop-down's background, frame and list exist only while it is open; the bar
// keeps weak references to them and deletes them when it closes (deferred while the
// GUI handles an event, since the list itself may be the caller).
#include "gui/controls/guiTextListCtrl.h"

#include <memory>
#include <string>
#include <vector>

class GuiMenuBar;
class GuiMenuBackgroundCtrl;

/// The drop-down's list of items.
class GuiMenuTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   explicit GuiMenuTextListCtrl(GuiMenuBar* bar = nullptr);

   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;
   /// The bar sets the cell size: the rows never resize it.
   void setSize(Point2I newSize) override;

private:
   SimObjectPtr<GuiMenuBar> mMenuBar;
};

/// The full-canvas layer under an open drop-down: a click on it cancels, moving onto
/// another title switches menus.
class GuiMenuBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiMenuBackgroundCtrl(GuiMenuBar* bar = nullptr, GuiMenuTextListCtrl* list = nullptr);

   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   /// Only the drop-down: the screen under the background stays in view.
   void onRender(Point2I offset, const RectI& updateRect) override;

private:
   SimObjectPtr<GuiMenuBar> mMenuBar;
   SimObjectPtr<GuiMenuTextListCtrl> mList;
};

class GuiMenuBar : public GuiControl
{
   typedef GuiControl Parent;

public:
   struct MenuItem
   {
      std::string text;
      S32 id = 0;
      std::string accelerator; ///< empty: none
      S32 acceleratorIndex = -1;
      bool enabled = true;
      bool visible = true;
      S32 bitmapIndex = -1;
      S32 checkGroup = -1;
   };
   struct Menu
   {
      std::string text;
      S32 id = 0;
      RectI bounds; ///< the title, in bar coordinates
      bool visible = true;
      std::vector<std::unique_ptr<MenuItem>> items;
   };

   GuiMenuBar();
   ~GuiMenuBar() override;

   void onRemove() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void buildAcceleratorMap() override;
   void acceleratorKeyPress(U32 index) override;
   void onAction() override;

   // ---- Menus and items (a key is an id when it starts with a digit, else a text) ----
   Menu* lookupMenu(const char* key) const;
   static MenuItem* lookupMenuItem(const Menu* menu, const char* key);
   static bool isIdKey(const char* key);
   Menu* menuAt(Point2I canvasPoint) const;
   /// Texts that start with a digit would read as ids: the script methods refuse them.
   void addMenu(const char* text, S32 id);
   /// False (with the message) when the menu is not found.
   bool addMenuItem(const char* menuKey, const char* text, S32 id, const char* accelerator, S32 checkGroup);
   void clearMenus();
   /// Deletes the items of a menu; the menu stays.
   void clearMenuItems(Menu* menu);
   void removeMenuItem(Menu* menu, MenuItem* item);
   void setMenuItemChecked(Menu* menu, MenuItem* item, bool checked);
   void setLayoutNeeded() { mLayoutNeeded = true; }

   // ---- The drop-down ----
   bool isDropDownOpen() const { return !mBackground.isNull(); }
   /// Closes the drop-down and reports the list's selected row, if any.
   void closeDropDown();
   /// Closes the drop-down with nothing chosen.
   void cancelDropDown();
   /// While open: moving onto another title opens that title's drop-down.
   void switchToMenuAt(const GuiEvent& event);
   GuiMenuTextListCtrl* getDropDownList() const { return mList; }
   Menu* getPressedMenu() const { return mPressedMenu; }
   Menu* getHoveredMenu() const { return mHoveredMenu; }
   const std::vector<std::unique_ptr<Menu>>& getMenus() const { return mMenus; }
   Point2I getBitmapSize() const { return Point2I(mBitmapWidth, mBitmapHeight); }

   /// The row code of an item's bitmap: index + 2, or 1 for none (also when the
   /// profile lacks its cells or the code would not fit a character).
   static U8 bitmapCode(S32 bitmapIndex, S32 cellCount);

   DECLARE_CONOBJECT(GuiMenuBar);

private:
   bool isListed(const Menu* menu, const MenuItem* item) const;
   /// The row-th visible item of the menu, or null.
   static MenuItem* visibleItem(const Menu* menu, S32 row);
   /// "onMenuItemSelect" when the item is enabled.
   void reportItemChosen(const Menu* menu, const MenuItem* item);
   void openDropDown(Menu* menu);
   /// Forgets a menu about to be deleted as pressed or hovered.
   void forgetMenu(const Menu* menu);
   bool alive() const { return !isDeleted() && !isRemoved(); }

   SimObjectPtr<GuiMenuBackgroundCtrl> mBackground;
   SimObjectPtr<GuiMenuTextListCtrl> mList;
   std::vector<std::unique_ptr<Menu>> mMenus;
   Menu* mPressedMenu;
   Menu* mHoveredMenu;
   bool mLayoutNeeded;
   S32 mBitmapWidth;
   S32 mBitmapHeight;
};
