#pragma once
// The shot power bar: the player presses and drags along it to set the power, which
// snaps to ticks while dragging; every change goes to the bound variable and to the
// script function powerBarDragged, and the release runs the command.
#include "gui/core/guiControl.h"
#include "pool/gui/guiPoolMeterCtrl.h"

class GuiPoolPowerCtrl : public GuiPoolMeterCtrl<GuiControl>
{
   typedef GuiPoolMeterCtrl<GuiControl> Parent;

public:
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   DECLARE_CONOBJECT(GuiPoolPowerCtrl);

private:
   bool takesMouse() const { return mActive && mAwake && mVisible; }
   /// The share of the bar (inside its 5-pixel margins) under the event, times the
   /// range's span; false when the bar is too narrow to have an inside.
   bool spanUnder(const GuiEvent& event, F32* span) const;
   /// Clamps and keeps a pressed or dragged value and tells the script.
   void takeValue(F32 value);
};
