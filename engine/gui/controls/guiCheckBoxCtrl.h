#pragma once
// The check box (a toggle button) and the radio button (a check box in radio mode):
// a box image from the profile's bitmap array followed by the caption.
#include "gui/controls/guiButtonBaseCtrl.h"

class GuiCheckBoxCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   /// Box cells: off, on, pressed off (also inactive), pressed on.
   static constexpr S32 BoxCells = 4;

   GuiCheckBoxCtrl();
   bool onWake() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   DECLARE_CONOBJECT(GuiCheckBoxCtrl);
};

class GuiRadioCtrl : public GuiCheckBoxCtrl
{
   typedef GuiCheckBoxCtrl Parent;

public:
   GuiRadioCtrl();

   DECLARE_CONOBJECT(GuiRadioCtrl);
};
