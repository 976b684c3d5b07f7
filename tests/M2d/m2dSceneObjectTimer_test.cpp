// The object's periodic timer on simulation time: its period, restarting, and
// stopping from its own callback.
#include "m2dSceneTestSupport.h"

namespace
{
class M2dSceneObjectTimerTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      eval("new m2dSceneObject(Ticking);"
           "function Ticking::onTimer(%this) { $ticks++; if ($ticks == $stopAt) %this.setTimerOff(); }");
      // Each test starts from a zero count and a $stopAt of -1, which a count climbing from 0 does
      // not meet, so the timer runs freely unless a test sets a limit.
      Con::setIntVariable("$ticks", 0);
      Con::setIntVariable("$stopAt", -1);
   }
   // Returns the running total, not the ticks of this advance alone.
   S32 ticksAfter(U32 ms)
   {
      Sim::advanceTime(ms);
      return Con::getIntVariable("$ticks");
   }
};

TEST_F(M2dSceneObjectTimerTest, PeriodsAreWholeMillisecondsOfAtLeastOne)
{
   struct Case
   {
      const char* period;
      U32 advance;
      // "99.9" loses its fraction: 990 / 99 gives 10 ticks, where 100 would give 9. "0" and "-5"
      // become 1 ms.
      S32 ticks;
   } cases[] = {
      {"250", 1000, 4}, {"99.9", 990, 10}, {"0", 10, 10}, {"-5", 10, 10}, {"1e12", 10000, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.period);
      Con::setIntVariable("$ticks", 0);
      eval(std::string("Ticking.setTimerOn(\"") + c.period + "\");");
      EXPECT_EQ(ticksAfter(c.advance), c.ticks);
      eval("Ticking.setTimerOff();");
   }
}

TEST_F(M2dSceneObjectTimerTest, RestartingKeepsOneTimerAndTheCallbackMayStopIt)
{
   eval("Ticking.setTimerOn(250); Ticking.setTimerOn(250);");
   // Two timers would have counted 4 here.
   EXPECT_EQ(ticksAfter(500), 2);
   Con::setIntVariable("$stopAt", 3);
   EXPECT_EQ(ticksAfter(2000), 3);
   eval("Ticking.setTimerOn(100); Ticking.delete();");
   EXPECT_EQ(ticksAfter(1000), 3);
}
} // namespace
