/*
 * Checks that a tick control counts ticks while its script switch is on and none while it is off,
 * by letting two ticks' time pass after each change.
 */
#include "gui/controls/guiTickCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
class CountingTickCtrl : public GuiTickCtrl
{
public:
   void processTick() override { ++ticks; }
   int ticks = 0;
};

class TickControl : public GuiTest
{
};
} // namespace

TEST_F(TickControl, ProcessesTicksOnlyWhileTurnedOn)
{
   ITickable::resetTiming();
   CountingTickCtrl* control = new CountingTickCtrl;
   ASSERT_TRUE(control->registerObject("Ticker"));
   const struct
   {
      const char* call; // script run before two ticks' time passes
      int ticks;
   } steps[] = {
      {"", 0}, // a new control does not tick
      {"Ticker.setProcessTicks();", 2},
      {"Ticker.setProcessTicks(0);", 0},
      {"Ticker.setProcessTicks(true);", 2},
      {"Ticker.setProcessTicks(false);", 0},
   };
   // The steps share one control, so each begins with the switch as the last step left it; the
   // counter alone starts afresh.
   for (const auto& step : steps)
   {
      script(step.call);
      control->ticks = 0;
      ITickable::advanceAll(2 * ITickable::TickMs);
      EXPECT_EQ(control->ticks, step.ticks) << step.call;
   }
   // Deleted, it leaves the tick list.
   script("Ticker.setProcessTicks(); Ticker.delete();");
   // A control still listed here would be ticked after its deletion.
   ITickable::advanceAll(2 * ITickable::TickMs);
}
