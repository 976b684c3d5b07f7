#pragma once
// A control that logs every mouse and key handler the canvas calls on it, with the
// event's point and click count, and can be told to capture the mouse on mouse-down.
#include "gui/core/guiControl.h"

#include <string>
#include <vector>

class GuiProbeCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// "name.handler" entries (plus " x,y" for mouse events), shared by all probes.
   static std::vector<std::string>& log();
   static std::vector<std::string> takeLog();

   bool lockOnMouseDown = false;
   bool consumeKeys = false;

   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onMouseWheelUp(const GuiEvent& event) override;
   bool onMouseWheelDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   bool onKeyUp(const GuiEvent& event) override;
   bool onKeyRepeat(const GuiEvent& event) override;
   void acceleratorKeyPress(U32 index) override;
   void onLoseFirstResponder() override;

   DECLARE_CONOBJECT(GuiProbeCtrl);

private:
   void note(const char* handler, const GuiEvent* event = nullptr);
};
