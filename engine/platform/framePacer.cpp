#include "platform/framePacer.h"

U32 FramePacer::chooseRate(S32 preference, U32 displayRate)
{
   if (preference > 0)
      return U32(preference);
   return displayRate ? displayRate : DefaultRate;
}

U64 FramePacer::waitBefore(U64 now, U32 rate)
{
   const U64 interval = 1000000 / (rate ? rate : DefaultRate);
   if (now < mNextFrame)
   {
      const U64 wait = mNextFrame - now;
      // A schedule left from a faster rate waits no longer than one frame of this one.
      if (wait > interval)
      {
         mNextFrame = now + interval;
         return interval;
      }
      mNextFrame += interval;
      return wait;
   }
   // On time or a little late the rhythm holds; more than a frame late starts afresh.
   mNextFrame = now - mNextFrame < interval ? mNextFrame + interval : now + interval;
   return 0;
}
