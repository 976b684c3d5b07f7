#pragma once
// Objects that run one tick every 32 ms of game time, with interpolation between
// ticks and a per-frame time advance. Every instance joins one global list at
// construction; the main loop drives the list once per frame with advanceAll.
#include "platform/types.h"

class ITickable
{
public:
   /// Milliseconds of game time per tick.
   static constexpr U32 TickMs = 32;

   ITickable();
   virtual ~ITickable();
   ITickable(const ITickable&) = delete;
   ITickable& operator=(const ITickable&) = delete;

   /// Places the object between its last two ticks; delta is the fraction of a
   /// tick (0 to 1) that lies before the next tick.
   virtual void interpolateTick(F32 delta) = 0;
   /// Advances the object's simulation by one tick.
   virtual void processTick() = 0;
   /// Per-frame work not bound to ticks.
   virtual void advanceTime(F32 seconds) = 0;

   virtual bool isProcessingTicks() const { return mProcessTicks; }
   virtual void setProcessTicks(bool process = true) { mProcessTicks = process; }

   /// Runs the frame's ticks for elapsedMs of game time; true when a tick ran.
   /// Objects created or destroyed inside a callback take part from the next
   /// round of calls on; destroying any object inside a callback is safe.
   static bool advanceAll(U32 elapsedMs);
   /// Back to time 0 with no remainder (a fresh start, e.g. for tests).
   static void resetTiming();

private:
   bool mProcessTicks = false;
};
