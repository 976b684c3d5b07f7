#pragma once
// Reports each mouse event over it to script with the modifier flags, the mouse point
// (canvas coordinates) and the click count; with lockMouse it keeps the mouse from
// press to release. Registering the class publishes the modifier flag values as the
// $EventModifier:: variables.
#include "gui/core/guiControl.h"

class GuiMouseEventCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiMouseEventCtrl();
   static void initPersistFields();

   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void onRightMouseDragged(const GuiEvent& event) override;

   DECLARE_CONOBJECT(GuiMouseEventCtrl);

private:
   bool mLockMouse;
};
