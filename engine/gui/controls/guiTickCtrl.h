#pragma once
// A plain control that the 32 ms tick service also advances: the base of controls
// that animate in fixed ticks. It processes ticks only once setProcessTicks turns
// them on; the tick operations are empty here and filled by subclasses.
#include "core/tickable.h"
#include "gui/core/guiControl.h"

class GuiTickCtrl : public GuiControl, public virtual ITickable
{
   typedef GuiControl Parent;

public:
   void interpolateTick(F32 delta) override;
   void processTick() override;
   void advanceTime(F32 seconds) override;

   DECLARE_CONOBJECT(GuiTickCtrl);
};
