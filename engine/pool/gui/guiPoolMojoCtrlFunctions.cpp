// GuiPoolMojoCtrl's script methods.
#include "pool/gui/guiPoolMojoCtrl.h"

#include "platform/scriptConversions.h"

// Reads the value as it stands during the glide, not the target.
ConsoleMethod(GuiPoolMojoCtrl, getValue, F32, 2, 2, "Get the position of the slider.")
{
   return object->getValue();
}

ConsoleMethod(GuiPoolMojoCtrl, setMojo, void, 3, 3, "SetMojo(value [0...1]);")
{
   // setMojo clamps the number to 0..1.
   object->setMojo(F32(scriptAtof(argv[2])));
}
