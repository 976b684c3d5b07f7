#pragma once
// Paces the main loop to a frame rate: each pass waits until its frame is due, so a
// window that draws every pass rests the processor between frames instead of drawing
// as fast as it can. A pass that comes late starts a new schedule rather than
// hurrying to catch up.
#include "platform/types.h"

class FramePacer
{
public:
   /// Frames a second used when neither the preference nor the display gives a rate.
   static constexpr U32 DefaultRate = 60;

   /// The rate to pace to: the preference when it is positive, else the display's
   /// refresh rate when known (not 0), else DefaultRate.
   static U32 chooseRate(S32 preference, U32 displayRate);

   /// Microseconds the pass at `now` (microseconds of a monotonic clock) waits before
   /// its frame, at `rate` frames a second; the schedule moves on by one frame.
   U64 waitBefore(U64 now, U32 rate);

private:
   U64 mNextFrame = 0;
};
