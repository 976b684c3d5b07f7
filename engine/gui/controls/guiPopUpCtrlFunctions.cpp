// GuiPopUpMenuCtrl's script methods.
#include "gui/controls/guiPopUpCtrl.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

#include <cstring>

namespace
{
/// "r g b" read as decimal integers (missing parts 0), always opaque.
ColorI readSchemeColour(const char* text)
{
   // Parts that are not reached keep these zeros, so "255 128" gives 255, 128 and 0.
   S32 parts[3] = {0, 0, 0};
   const char* at = text;
   for (S32& part : parts)
   {
      while (*at == ' ')
         ++at;
      if (!*at)
         break;
      // The number is read where it starts, then the rest of that word is skipped up to the next
      // space, so characters glued to a number never become the next part.
      part = scriptAtoi(at);
      while (*at && *at != ' ')
         ++at;
   }
   return ColorI(U8(parts[0]), U8(parts[1]), U8(parts[2]), 255);
}
} // namespace

ConsoleMethod(GuiPopUpMenuCtrl, add, void, 4, 5, "(string name, int idNum, int scheme=0)")
{
   // Script arguments start at argv[2], after two leading entries that argc counts too, so the
   // smallest argc of 4 means a name and an id. Only a fifth entry supplies the scheme, which is
   // cut to 16 bits.
   object->appendEntry(argv[2], scriptAtoi(argv[3]), argc > 4 ? U16(scriptAtoi(argv[4])) : 0);
}

ConsoleMethod(GuiPopUpMenuCtrl, addScheme, void, 6, 6,
              "(int id, ColorI fontColor, ColorI fontColorHL, ColorI fontColorSEL)")
{
   object->addScheme(scriptAtoi(argv[2]), readSchemeColour(argv[3]), readSchemeColour(argv[4]),
                     readSchemeColour(argv[5]));
}

ConsoleMethod(GuiPopUpMenuCtrl, setText, void, 3, 3, "(string text)")
{
   object->setText(argv[2]);
}

ConsoleMethod(GuiPopUpMenuCtrl, getText, const char*, 2, 2, "")
{
   return object->getText();
}

ConsoleMethod(GuiPopUpMenuCtrl, clear, void, 2, 2, "Clear the popup list.")
{
   object->clear();
}

ConsoleMethod(GuiPopUpMenuCtrl, sort, void, 2, 2, "Sort the list alphabetically.")
{
   object->sort();
}

ConsoleMethod(GuiPopUpMenuCtrl, forceOnAction, void, 2, 2, "")
{
   object->onAction();
}

ConsoleMethod(GuiPopUpMenuCtrl, forceClose, void, 2, 2, "")
{
   object->closeList();
}

ConsoleMethod(GuiPopUpMenuCtrl, getSelected, S32, 2, 2, "")
{
   const S32 index = object->getSelectedIndex();
   // An index outside the list gives 0, the same answer as a selected entry whose id is 0, so
   // scripts can tell the two apart only if their ids are nonzero.
   return index >= 0 && index < object->getEntryCount() ? object->getEntry(index).id : 0;
}

ConsoleMethod(GuiPopUpMenuCtrl, setSelected, void, 3, 3, "(int id)")
{
   object->setSelectedById(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiPopUpMenuCtrl, getTextById, const char*, 3, 3, "(int id)")
{
   const S32 index = object->findEntryById(scriptAtoi(argv[2]));
   if (index < 0)
      return "";
   const char* text = object->getEntry(index).text;
   // The text is copied with its terminator into a console return buffer, so the result does not
   // point into the entry.
   char* buffer = Con::getReturnBuffer(U32(std::strlen(text) + 1));
   std::strcpy(buffer, text);
   return buffer;
}

ConsoleMethod(GuiPopUpMenuCtrl, setEnumContent, void, 4, 4,
              "(string class, string enum)This fills the popup with a classrep's field enumeration type info.\n\n"
              "More of a helper function than anything.   If console access to the field list is added, at least "
              "for the enumerated types, then this should go away..")
{
   object->setEnumContent(argv[2], argv[3]);
}

ConsoleMethod(GuiPopUpMenuCtrl, findText, S32, 3, 3,
              "(string text)Returns the position of the first entry containing the specified text.")
{
   // The result is a position in the list, not an id; getTextById and setSelected take ids.
   return object->findText(argv[2]);
}

ConsoleMethod(GuiPopUpMenuCtrl, size, S32, 2, 2, "Get the size of the menu - the number of entries in it.")
{
   return object->getEntryCount();
}

ConsoleMethod(GuiPopUpMenuCtrl, replaceText, void, 3, 3, "(bool doReplaceText)")
{
   // Any nonzero integer turns the option on.
   object->setReplaceText(scriptAtoi(argv[2]) != 0);
}
