#include "core/tickable.h"

#include "core/tVector.h"

namespace
{
struct TickState
{
   Vector<ITickable*> objects; ///< in construction order
   U32 lastTick = 0;           ///< a multiple of 32
   U32 lastTime = 0;
   U32 remainder = 0;          ///< interpolation ms left by the previous call

   // The round of calls in progress: the next index to call and the end of the
   // list as it was when the round began. Removals adjust both.
   bool inRound = false;
   U32 next = 0;
   U32 end = 0;
};

TickState& state()
{
   // Never destroyed, so objects with static lifetime can still leave the list.
   static TickState* s = new TickState;
   return *s;
}

/// Calls fn on every object listed when the round begins (only those processing
/// ticks when ticking), tolerating objects created or destroyed meanwhile.
template <class Fn>
void forEachObject(bool onlyTicking, Fn fn)
{
   TickState& s = state();
   const bool outerRound = s.inRound;
   const U32 savedNext = s.next, savedEnd = s.end;
   s.inRound = true;
   s.next = 0;
   s.end = s.objects.size();
   while (s.next < s.end)
   {
      ITickable* object = s.objects[s.next++];
      if (!onlyTicking || object->isProcessingTicks())
         fn(object);
   }
   s.inRound = outerRound;
   s.next = savedNext;
   s.end = savedEnd;
}
} // namespace

ITickable::ITickable()
{
   state().objects.push_back(this);
}

ITickable::~ITickable()
{
   TickState& s = state();
   const S32 index = s.objects.find_next(this);
   if (index < 0)
      return;
   s.objects.erase(U32(index));
   if (s.inRound)
   {
      if (U32(index) < s.end)
         --s.end;
      if (U32(index) < s.next)
         --s.next;
   }
}

bool ITickable::advanceAll(U32 elapsedMs)
{
   TickState& s = state();
   const U32 targetTime = s.lastTime + elapsedMs;
   const U32 targetTick = (targetTime + TickMs - 1) & ~(TickMs - 1);
   const U32 ticks = (targetTick - s.lastTick) / TickMs;

   if (s.remainder == 0 || ticks > 0)
   {
      if (s.remainder != 0)
         forEachObject(true, [](ITickable* t) { t->interpolateTick(0.0f); });
      for (U32 i = 0; i < ticks; ++i)
      {
         forEachObject(true, [](ITickable* t) { t->processTick(); });
         s.lastTick += TickMs;
      }
   }

   s.remainder = (TickMs - targetTime % TickMs) % TickMs;
   const F32 delta = F32(s.remainder) / F32(TickMs);
   forEachObject(true, [delta](ITickable* t) { t->interpolateTick(delta); });

   const F32 seconds = F32(elapsedMs) / 1000.0f;
   forEachObject(false, [seconds](ITickable* t) { t->advanceTime(seconds); });

   s.lastTime = targetTime;
   return ticks > 0;
}

void ITickable::resetTiming()
{
   TickState& s = state();
   s.lastTick = 0;
   s.lastTime = 0;
   s.remainder = 0;
}
