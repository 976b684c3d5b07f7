/*
 * Constructs the fading picture with a white, fully transparent blend colour.
 */
#include "pool/gui/guiPoolFadeCtrl.h"

IMPLEMENT_CONOBJECT(GuiPoolFadeCtrl);

GuiPoolFadeCtrl::GuiPoolFadeCtrl()
{
   mBlendColor = ColorI(255, 255, 255, 0);
}
