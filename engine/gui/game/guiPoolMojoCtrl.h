#pragma once
// The mojo meter: a vertical gauge filled from the bottom that glides toward the value
// the script gives it, a fixed step every tick while it is awake.
#include "gui/controls/guiTickCtrl.h"
#include "gui/game/poolMeter.h"

class GuiPoolMojoCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   GuiPoolMojoCtrl();
   static void initPersistFields();

   void inspectPostApply() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void setScriptValue(const char* value) override;
   void processTick() override;

   /// Aims at a value of 0 to 1, reached over the following ticks.
   void setMojo(F32 target);
   F32 getValue() const { return mMeter.value; }
   bool isMoving() const { return mMoving; }

   DECLARE_CONOBJECT(GuiPoolMojoCtrl);

private:
   PoolMeter mMeter;
   F32 mTarget;
   bool mMoving;
   bool mRising;
};
