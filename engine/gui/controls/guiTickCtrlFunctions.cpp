// GuiTickCtrl's script methods.
#include "gui/controls/guiTickCtrl.h"

#include "console/console.h"
#include "platform/platform.h"

ConsoleMethod(GuiTickCtrl, setProcessTicks, void, 2, 3,
              "( [tick = true] ) - This will set this object to either be processing ticks or not")
{
   // Without an argument argc is 2 and ticking is turned on, without reading argv[2].
   object->setProcessTicks(argc == 2 || Platform::strToBool(argv[2]));
}
