// GuiSliderCtrl's script methods.
#include "gui/controls/guiSliderCtrl.h"

#include "console/console.h"

// Returns the number itself in range units, not a pixel position.
ConsoleMethod(GuiSliderCtrl, getValue, F32, 2, 2, "Get the position of the slider.")
{
   return object->getValue();
}
