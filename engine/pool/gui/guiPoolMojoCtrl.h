#pragma once
// The mojo meter: a vertical gauge filled from the bottom that glides toward the value
// the script gives it, a fixed step every tick while it is awake.
#include "gui/controls/guiTickCtrl.h"
#include "pool/gui/guiPoolMeterCtrl.h"

class GuiPoolMojoCtrl : public GuiPoolMeterCtrl<GuiTickCtrl>
{
   typedef GuiPoolMeterCtrl<GuiTickCtrl> Parent;

public:
   GuiPoolMojoCtrl();

   void onRender(Point2I offset, const RectI& updateRect) override;
   /// Ticks while awake.
   bool onWake() override;
   void onSleep() override;
   void processTick() override;

   /// Aims at a value of 0 to 1, reached over the following ticks.
   void setMojo(F32 target);
   bool isMoving() const { return mMoving; }

   DECLARE_CONOBJECT(GuiPoolMojoCtrl);

private:
   F32 mTarget;
   bool mMoving;
   bool mRising;
};
