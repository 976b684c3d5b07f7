// GuiProfileEditCtrl's script methods.
#include "gui/game/guiProfileEditCtrl.h"

#include "console/console.h"

ConsoleMethod(GuiProfileEditCtrl, setEmpty, void, 3, 3, "Sets the profile entry to empty (button form)")
{
   // While the slot is being edited this changes only the flag, and the typed text stays.
   object->setEmpty(Platform::strToBool(argv[2]));
}

ConsoleMethod(GuiProfileEditCtrl, setEdit, void, 2, 2, "")
{
   object->setEdit();
}

ConsoleMethod(GuiProfileEditCtrl, isEmpty, bool, 2, 2, "Tells if it's empty")
{
   return object->isEmpty();
}

ConsoleMethod(GuiProfileEditCtrl, setSelected, void, 2, 2, "Sets this as selected")
{
   // Takes no argument: selecting another slot of the group deselects this one.
   object->select();
}
