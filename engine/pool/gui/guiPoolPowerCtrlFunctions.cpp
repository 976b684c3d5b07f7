// GuiPoolPowerCtrl's script method.
#include "pool/gui/guiPoolPowerCtrl.h"

// Returns the meter's stored value, in units of its range, not pixels.
ConsoleMethod(GuiPoolPowerCtrl, getValue, F32, 2, 2, "Get the position of the slider.")
{
   return object->getValue();
}
