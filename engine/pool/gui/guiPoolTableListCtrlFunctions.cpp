// GuiPoolTableListCtrl's script method.
#include "pool/gui/guiPoolTableListCtrl.h"

// Does nothing while the list sleeps or without a lobby manager.
ConsoleMethod(GuiPoolTableListCtrl, refreshList, void, 2, 2, "()")
{
   object->refreshList();
}
