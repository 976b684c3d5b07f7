#pragma once
// Captures the mouse and key focus while awake and reports raw input (key, mouse and
// joystick button presses, and the release of modifier keys) to script as a device
// name and an action text: what key-binding screens use to learn a new binding.
#include "gui/core/guiControl.h"

class GuiInputCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   bool onWake() override;
   void onSleep() override;
   bool onInputEvent(const InputEvent& event) override;

   DECLARE_CONOBJECT(GuiInputCtrl);
};
