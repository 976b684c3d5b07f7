// GuiTextListCtrl's script methods.
#include "gui/controls/guiTextListCtrl.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

#include <cstring>

namespace
{
// Copies the text into the console's return buffer, with one more byte for the terminator. A
// script result then does not point into a row's own string, which a later edit or removal of that
// row could change or free.
const char* returnText(const char* text)
{
   char* buffer = Con::getReturnBuffer(U32(std::strlen(text) + 1));
   std::strcpy(buffer, text);
   return buffer;
}
} // namespace

ConsoleMethod(GuiTextListCtrl, getSelectedId, S32, 2, 2, "Get the ID of the currently selected item.")
{
   return object->getSelectedId();
}

ConsoleMethod(GuiTextListCtrl, setSelectedById, void, 3, 3,
              "(int id)Finds the specified entry by id, then marks its row as selected.")
{
   // An id that matches no row gives a negative index, and the current selection then stays as it
   // is.
   const S32 index = object->findEntryById(scriptAtoi(argv[2]));
   if (index >= 0)
      object->setSelectedCell(Point2I(0, index));
}

ConsoleMethod(GuiTextListCtrl, setSelectedRow, void, 3, 3, "(int rowNum)Selects the specified row.")
{
   object->setSelectedCell(Point2I(0, scriptAtoi(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, clearSelection, void, 2, 2, "Set the selection to nothing.")
{
   // Cell (-1, -1) lies outside the grid and stands for no selection.
   object->setSelectedCell(Point2I(-1, -1));
}

ConsoleMethod(GuiTextListCtrl, addRow, S32, 4, 5,
              "(int id, string text, int index=0)Returns row number of the new item.")
{
   const S32 before = object->getRowCount();
   if (argc == 5)
      object->insertEntry(scriptAtoi(argv[2]), argv[3], scriptAtoi(argv[4]));
   else
      object->addEntry(scriptAtoi(argv[2]), argv[3]);
   return before;
}

ConsoleMethod(GuiTextListCtrl, setRowById, void, 4, 4, "(int id, string text)")
{
   object->setEntry(scriptAtoi(argv[2]), argv[3]);
}

ConsoleMethod(GuiTextListCtrl, sort, void, 3, 4,
              "(int columnID, bool increasing=false)Performs a standard (alphabetical) sort on the values in the "
              "specified column.")
{
   // Called with only a column, argc is 3 and the sort is increasing; the test short-circuits, so
   // argv[3] is not read when it was not passed.
   object->sortColumn(scriptAtoi(argv[2]), argc == 3 || Platform::strToBool(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, sortNumerical, void, 3, 4,
              "(int columnID, bool increasing=false)Perform a numerical sort on the values in the specified column.")
{
   // The same rule as in sort: leaving out the second argument means increasing order.
   object->sortColumnNumerical(scriptAtoi(argv[2]), argc == 3 || Platform::strToBool(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, clear, void, 2, 2, "Clear the list.")
{
   object->clear();
}

ConsoleMethod(GuiTextListCtrl, rowCount, S32, 2, 2, "Get the number of rows.")
{
   return object->getRowCount();
}

ConsoleMethod(GuiTextListCtrl, getRowId, S32, 3, 3, "(int index)Get the row ID for an index.")
{
   // The cast to unsigned lets one comparison reject both ends of the range. An index of -1
   // becomes 4294967295, which is not below any row count, so the method returns -1 without
   // touching the list.
   const U32 index = U32(scriptAtoi(argv[2]));
   return index < U32(object->getRowCount()) ? object->getEntry(S32(index)).id : -1;
}

ConsoleMethod(GuiTextListCtrl, getRowTextById, const char*, 3, 3, "(int id)Get the text of a row with the specified id.")
{
   // An unknown id gives an empty string, which a script cannot tell from a row whose text is
   // empty.
   const S32 index = object->findEntryById(scriptAtoi(argv[2]));
   return index >= 0 ? returnText(object->getEntry(index).text.c_str()) : "";
}

ConsoleMethod(GuiTextListCtrl, getRowNumById, S32, 3, 3, "(int id)Get the row number for a specified id.")
{
   return object->findEntryById(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, getRowText, const char*, 3, 3,
              "(int index)Get the text of the row with the specified index.")
{
   // As in getRowId, a negative index turns into a huge unsigned one and fails the range test,
   // here giving an empty string.
   const U32 index = U32(scriptAtoi(argv[2]));
   return index < U32(object->getRowCount()) ? returnText(object->getEntry(S32(index)).text.c_str()) : "";
}

ConsoleMethod(GuiTextListCtrl, removeRowById, void, 3, 3, "(int id)Remove row with the specified id.")
{
   // The search result is passed on unchecked, so for an unknown id removeEntry receives a
   // negative index and has to cope with it.
   object->removeEntry(object->findEntryById(scriptAtoi(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, removeRow, void, 3, 3, "(int index)Remove a row from the table, based on its index.")
{
   object->removeEntry(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, scrollVisible, void, 3, 3, "(int rowNum)Scroll so the specified row is visible.")
{
   object->scrollCellVisible(Point2I(0, scriptAtoi(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, findTextIndex, S32, 3, 3,
              "(string needle)Find needle in the list, and return the row number it was found in.")
{
   return object->findEntryByText(argv[2]);
}

ConsoleMethod(GuiTextListCtrl, setRowActive, void, 4, 4, "(int rowNum, bool active)Mark a specified row as active/not.")
{
   // The number goes to setEntryActive as a row id, not as a display position, so it keeps naming
   // the same row after a sort.
   object->setEntryActive(scriptAtoi(argv[2]), Platform::strToBool(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, isRowActive, bool, 3, 3, "(int rowNum)Is the specified row currently active?")
{
   // Looked up by row id, as in setRowActive.
   return object->isEntryActive(scriptAtoi(argv[2]));
}
