#pragma once
// Stands in for a video control so that GUI files naming it still load: it plays
// nothing, reports itself done from the start and draws as a plain control.
#include "gui/core/guiControl.h"

class GuiAviBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   bool isDone() const { return mDone; }

   DECLARE_CONOBJECT(GuiAviBitmapCtrl);

private:
   bool mDone = true;
};
