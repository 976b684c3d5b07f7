// GuiChunkedBitmapCtrl's script methods.
#include "gui/controls/guiChunkedBitmapCtrl.h"

#include "console/console.h"

ConsoleMethod(GuiChunkedBitmapCtrl, setBitmap, void, 3, 3, "(string filename)Set the bitmap contained in this control.")
{
   // An awake control reloads at once, a sleeping one when it next wakes.
   object->setBitmap(argv[2]);
}
