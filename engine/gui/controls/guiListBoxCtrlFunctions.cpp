// GuiListBoxCtrl's script methods.
#include "gui/controls/guiListBoxCtrl.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

// Script-facing wrappers that turn string arguments into numbers and flags and hand them to the
// list box's own methods. argv[0] holds the method name and argv[1] the object, so script
// arguments start at argv[2] and the argument limits count those two as well. Indexes are checked
// here for setSelected and getItemText; the other methods pass theirs on as given.
ConsoleMethod(GuiListBoxCtrl, clearItems, void, 2, 2, "clearItems() - Clears all the items in the listbox")
{
   object->clearItems();
}

ConsoleMethod(GuiListBoxCtrl, clearSelection, void, 2, 2,
              "clearSelection() - sets all currently selected items to unselected")
{
   object->clearSelection();
}

ConsoleMethod(GuiListBoxCtrl, setSelected, void, 3, 4,
              "setSelected(index, [true]/false) - sets the item at the index specified to selected or not")
{
   const S32 index = scriptAtoi(argv[2]);
   // A missing flag means select: argc is 3 when script gave just the index, and testing it first
   // keeps argv[3] from being read then.
   const bool select = argc == 3 || Platform::strToBool(argv[3]);
   if (index < 0 || index >= object->getItemCount())
   {
      Con::warnf(select ? "GuiListBoxCtrl::addSelection- index out of range!"
                        : "GuiListBoxCtrl::removeSelection - index out of range!");
      return;
   }
   if (select)
      object->addSelection(index);
   else
      object->removeSelection(index);
}

ConsoleMethod(GuiListBoxCtrl, getSelCount, S32, 2, 2, "getSelCount() - returns the number of items currently selected")
{
   return object->getSelCount();
}

ConsoleMethod(GuiListBoxCtrl, getSelectedItem, S32, 2, 2,
              "getSelectedItem() - returns the selected items index. If multiple selections exist it returns the "
              "first selected item")
{
   return object->getSelectedItem();
}

ConsoleMethod(GuiListBoxCtrl, getSelectedItems, const char*, 2, 2,
              "getSelectedItems() - returns a space delimited list of the selected items indexes in the list")
{
   return object->getSelectedItems();
}

ConsoleMethod(GuiListBoxCtrl, setCurSel, void, 3, 3,
              "setCurSel(index) - sets the currently selected item at the specified index")
{
   object->setCurSel(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, setCurSelRange, void, 3, 4,
              "setCurSelRange(start,[stop]) - sets the current selection range from index start to stop.  if no "
              "stop is specified it sets from start index to the end of the list")
{
   // argc is 4 when a stop was given; otherwise the stop is an index past the end of a list of any
   // usual length.
   object->setCurSelRange(scriptAtoi(argv[2]), argc == 4 ? scriptAtoi(argv[3]) : 999999);
}

ConsoleMethod(GuiListBoxCtrl, addItem, S32, 3, 3, "addItem(text) - adds an item to the end of the list")
{
   // Inserting before the index equal to the count puts the item last: on a list of three items
   // the new one gets index 3.
   return object->insertItem(argv[2], object->getItemCount());
}

ConsoleMethod(GuiListBoxCtrl, insertItem, S32, 4, 4,
              "insertItem( text, index ) - inserts an item into the list at the specified index")
{
   return object->insertItem(argv[2], scriptAtoi(argv[3]));
}

ConsoleMethod(GuiListBoxCtrl, deleteItem, void, 3, 3, "deleteItem(itemIndex)")
{
   object->deleteItem(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, getItemText, const char*, 3, 3,
              "getItemText(index) - returns the text of the item at the specified index")
{
   const S32 index = scriptAtoi(argv[2]);
   // getItem indexes the vector without a check of its own, so a bad index has to be turned away
   // first; script then gets an empty string.
   if (index < 0 || index >= object->getItemCount())
   {
      Con::warnf("GuiListBoxCtrl::getItemText - index out of range!");
      return "";
   }
   return object->getItem(index).text;
}

ConsoleMethod(GuiListBoxCtrl, setItemText, void, 4, 4,
              "setItemText(index, newtext) - sets the items text at the specified index")
{
   object->setItemText(scriptAtoi(argv[2]), argv[3]);
}
