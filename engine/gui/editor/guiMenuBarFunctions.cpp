// GuiMenuBar's script methods.
#include "gui/editor/guiMenuBar.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

namespace
{
/// The menu of a key, or null after the "Cannot find menu" message for the method.
GuiMenuBar::Menu* findMenu(GuiMenuBar* bar, const char* key, const char* method)
{
   GuiMenuBar::Menu* menu = bar->lookupMenu(key);
   if (!menu)
      Con::errorf("Cannot find menu %s for %s.", key, method);
   return menu;
}

/// The item of menu and item keys, or null after the message for the method.
GuiMenuBar::MenuItem* findItem(GuiMenuBar* bar, const char* menuKey, const char* itemKey, const char* method,
                               GuiMenuBar::Menu** menuOut = nullptr)
{
   GuiMenuBar::Menu* menu = findMenu(bar, menuKey, method);
   // The message is already printed, so one failed call reports one problem. menuOut is left
   // untouched here, and the callers that pass it start it at null.
   if (!menu)
      return nullptr;
   // The search stays inside this one menu, so items of different menus may share a text or an id.
   GuiMenuBar::MenuItem* item = GuiMenuBar::lookupMenuItem(menu, itemKey);
   if (!item)
      Con::errorf("Cannot find menu item %s for %s.", itemKey, method);
   if (menuOut)
      *menuOut = menu;
   return item;
}
} // namespace

// The two numbers bound argc, which counts the method name and the object too. Script arguments
// start at argv[2], so 2, 2 means none are taken.
ConsoleMethod(GuiMenuBar, clearMenus, void, 2, 2, "() - clears all the menus from the menu bar.")
{
   object->clearMenus();
}

ConsoleMethod(GuiMenuBar, addMenu, void, 4, 4, "(string menuText, int menuId) - adds a new menu to the menu bar.")
{
   // A menu called "3D" would be taken for an id by later lookups and could not be found by its
   // text, so the name is refused before anything is added.
   if (GuiMenuBar::isIdKey(argv[2]))
   {
      Con::errorf("Cannot add menu %s (id = %s).  First character of a menu's text cannot be a digit.", argv[2],
                  argv[3]);
      return;
   }
   object->addMenu(argv[2], scriptAtoi(argv[3]));
}

ConsoleMethod(GuiMenuBar, addMenuItem, void, 5, 7,
              "(string menu, string menuItemText, int menuItemId, string accelerator = NULL, int checkGroup = -1) - "
              "adds a menu item to the specified menu.  The menu argument can be either the text of a menu or its "
              "id.")
{
   if (GuiMenuBar::isIdKey(argv[3]))
   {
      Con::errorf("Cannot add menu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
                  argv[3], argv[4]);
      return;
   }
   // Omitted arguments become an empty accelerator and check group -1, the values a new MenuItem
   // starts with. With four script arguments argc is 6, so argv[5] is the accelerator and the
   // group stays -1. An unknown menu is reported by addMenuItem itself, whose result is dropped
   // here.
   object->addMenuItem(argv[2], argv[3], scriptAtoi(argv[4]), argc > 5 ? argv[5] : "",
                       argc > 6 ? scriptAtoi(argv[6]) : -1);
}

ConsoleMethod(GuiMenuBar, setMenuItemEnable, void, 5, 5,
              "(string menu, string menuItem, bool enabled) - sets the menu item to enabled or disabled based on the "
              "enable parameter.  The specified menu and menu item can either be text or ids.")
{
   // A disabled item stays in its menu, but choosing it does not call "onMenuItemSelect".
   if (GuiMenuBar::MenuItem* item = findItem(object, argv[2], argv[3], "setMenuItemEnable"))
      item->enabled = Platform::strToBool(argv[4]);
}

ConsoleMethod(GuiMenuBar, setMenuItemChecked, void, 5, 5,
              "(string menu, string menuItem, bool checked) - sets the menu item bitmap to a check mark, which must "
              "be the first element in the bitmap array.  Any other menu items in the menu with the same check group "
              "become unchecked if they are checked.")
{
   // findItem sets this whenever it returns an item, so it is not null inside the branch. The bar
   // needs the menu to uncheck the other items of the same check group.
   GuiMenuBar::Menu* menu = nullptr;
   if (GuiMenuBar::MenuItem* item = findItem(object, argv[2], argv[3], "setMenuItemChecked", &menu))
      object->setMenuItemChecked(menu, item, Platform::strToBool(argv[4]));
}

ConsoleMethod(GuiMenuBar, setMenuText, void, 4, 4,
              "(string menu, string newMenuText) - sets the text of the specified menu to the new string.")
{
   if (GuiMenuBar::isIdKey(argv[3]))
   {
      Con::errorf("Cannot name menu %s to %s.  First character of a menu's text cannot be a digit.", argv[2],
                  argv[3]);
      return;
   }
   if (GuiMenuBar::Menu* menu = findMenu(object, argv[2], "setMenuText"))
   {
      menu->text = argv[3];
      // The title's bounds depend on its text and must be worked out again; this only raises a
      // flag. The menu keeps its id, but its old text no longer matches as a key.
      object->setLayoutNeeded();
   }
}

ConsoleMethod(GuiMenuBar, setMenuVisible, void, 4, 4,
              "(string menu, bool visible) - sets the whether or not to display the specified menu.")
{
   if (GuiMenuBar::Menu* menu = findMenu(object, argv[2], "setMenuVisible"))
   {
      menu->visible = Platform::strToBool(argv[3]);
      object->setLayoutNeeded();
      object->setUpdate();
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemText, void, 5, 5,
              "(string menu, string menuItem, string newMenuItemText) - sets the text of the specified menu item to "
              "the new string.")
{
   if (GuiMenuBar::isIdKey(argv[4]))
   {
      Con::errorf("Cannot name menu item %s to %s.  First character of a menu item's text cannot be a digit.",
                  argv[3], argv[4]);
      return;
   }
   // The item's id stays as it was; a script that finds the item by text must use the new one from
   // now on.
   if (GuiMenuBar::MenuItem* item = findItem(object, argv[2], argv[3], "setMenuItemText"))
      item->text = argv[4];
}

ConsoleMethod(GuiMenuBar, setMenuItemVisible, void, 5, 5,
              "(string menu, string menuItem, bool isVisible) - sets the specified menu item to be either visible or "
              "not.")
{
   // Rows of the drop-down count visible items only: with A, B and C in a menu and B hidden, C
   // takes B's row.
   if (GuiMenuBar::MenuItem* item = findItem(object, argv[2], argv[3], "setMenuItemVisible"))
      item->visible = Platform::strToBool(argv[4]);
}

ConsoleMethod(GuiMenuBar, setMenuItemBitmap, void, 5, 5,
              "(string menu, string menuItem, int bitmapIndex) - sets the specified menu item bitmap index in the "
              "bitmap array.  Setting the item's index to -1 will remove any bitmap.")
{
   // Stored without a range check. bitmapCode maps it to a row code: 0 gives 2, and -1 gives 1,
   // the code for no bitmap.
   if (GuiMenuBar::MenuItem* item = findItem(object, argv[2], argv[3], "setMenuItemBitmap"))
      item->bitmapIndex = scriptAtoi(argv[4]);
}

ConsoleMethod(GuiMenuBar, removeMenuItem, void, 4, 4,
              "(string menu, string menuItem) - removes the specified menu item from the menu.")
{
   GuiMenuBar::Menu* menu = nullptr;
   // The menu owns its items, so the item pointer is dead once this returns and must not be used
   // again.
   if (GuiMenuBar::MenuItem* item = findItem(object, argv[2], argv[3], "removeMenuItem", &menu))
      object->removeMenuItem(menu, item);
}

ConsoleMethod(GuiMenuBar, clearMenuItems, void, 3, 3,
              "(string menu) - removes all the menu items from the specified menu.")
{
   if (GuiMenuBar::Menu* menu = findMenu(object, argv[2], "clearMenuItems"))
      object->clearMenuItems(menu);
}

ConsoleMethod(GuiMenuBar, removeMenu, void, 3, 3, "(string menu) - removes the specified menu from the menu bar.")
{
   if (GuiMenuBar::Menu* menu = findMenu(object, argv[2], "removeMenu"))
   {
      object->clearMenuItems(menu);
      object->setLayoutNeeded();
   }
}
