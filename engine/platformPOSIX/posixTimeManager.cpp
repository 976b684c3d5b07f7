// The time manager on the monotonic clock (nanoseconds), which never runs backwards
// and agrees across processors.
#include "platform/timeManager.h"

#include "platform/event.h"
#include "platform/gameInterface.h"

#include <ctime>

namespace
{
S64 monotonicNanoseconds()
{
   struct timespec now;
   ::clock_gettime(CLOCK_MONOTONIC, &now);
   return S64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

/// Elapsed time since the last reset, with the fraction of a millisecond carried.
class Timer
{
public:
   void setCounter(TimeManager::CounterFunction counter, S64 frequency)
   {
      mCounter = counter ? counter : monotonicNanoseconds;
      mFrequency = counter ? frequency : 1000000000LL;
      mStartCount = mCounter();
      mCarriedFraction = 0;
      mNewFraction = 0;
   }

   U32 getElapsedMS()
   {
      if (!mCounter)
         setCounter(nullptr, 0);
      mCurrentCount = mCounter();
      const F64 elapsed = F64(mCurrentCount - mStartCount) * 1000.0 / F64(mFrequency) + mCarriedFraction;
      const U32 whole = elapsed > 0 ? U32(elapsed) : 0;
      mNewFraction = elapsed - whole;
      return whole;
   }

   void reset()
   {
      mCarriedFraction = mNewFraction;
      mStartCount = mCurrentCount;
   }

private:
   TimeManager::CounterFunction mCounter = nullptr;
   S64 mFrequency = 1;
   S64 mStartCount = 0;
   S64 mCurrentCount = 0;
   F64 mCarriedFraction = 0;
   F64 mNewFraction = 0;
};

Timer gTimer;
U32 gFixedStep = 0;
} // namespace

void TimeManager::process()
{
   U32 elapsed = gFixedStep;
   if (!elapsed)
   {
      elapsed = gTimer.getElapsedMS();
      if (elapsed == 0)
         return;
      gTimer.reset();
   }
   TimeEvent event;
   event.elapsedTime = elapsed;
   if (Game)
      Game->postEvent(&event);
}

void TimeManager::setFixedStep(U32 ms)
{
   if (ms == gFixedStep)
      return;
   gFixedStep = ms;
   if (!ms)
   {
      // Real time starts again now, not when the last real-time event was posted.
      gTimer.getElapsedMS();
      gTimer.reset();
   }
}

void TimeManager::setCounter(CounterFunction counter, S64 frequency)
{
   gTimer.setCounter(counter, frequency);
}
