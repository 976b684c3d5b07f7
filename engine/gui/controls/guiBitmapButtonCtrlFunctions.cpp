// GuiBitmapButtonCtrl's script methods.
#include "gui/controls/guiBitmapButtonCtrl.h"

#include "console/console.h"

// argv[0] and argv[1] hold the method name and the object.
ConsoleMethod(GuiBitmapButtonCtrl, setBitmap, void, 3, 3, "(filepath name)")
{
   object->setBitmap(argv[2]);
}
