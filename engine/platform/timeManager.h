#pragma once
// Turns real time into time events: once per main-loop pass it posts a TimeEvent with
// the whole milliseconds elapsed since the last one it posted. Fractions of a
// millisecond carry over, so no time is lost however fast the loop runs.
#include "platform/types.h"

class TimeManager
{
public:
   /// A monotonic counter and its ticks per second.
   typedef S64 (*CounterFunction)();

   /// Posts a TimeEvent when at least one whole millisecond has passed; with a fixed
   /// step, one of that many milliseconds at every call, whatever the clock says.
   static void process();
   /// Frames of `ms` milliseconds back to back, as fast as the loop runs (0: real time
   /// again, measured from this call).
   static void setFixedStep(U32 ms);
   /// Tests: counts time with another counter (null: the system's monotonic clock).
   /// Restarts the measurement.
   static void setCounter(CounterFunction counter, S64 frequency);
};
