#pragma once
// A picture that screens fade in and out: the bitmap view with a blend colour that
// starts fully transparent, so it shows only once the script raises its alpha.
#include "gui/controls/guiBitmapCtrl.h"

class GuiPoolFadeCtrl : public GuiBitmapCtrl
{
   typedef GuiBitmapCtrl Parent;

public:
   GuiPoolFadeCtrl();

   DECLARE_CONOBJECT(GuiPoolFadeCtrl);
};
