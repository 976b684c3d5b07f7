// Events on the virtual clock: a queue ordered by time (posting order kept among
// equal times), advanced by the main loop. Posting, cancelling and running an event
// take logarithmic time however many events wait, and finding one by its number
// constant time; once the tables have grown, none of it allocates.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/objects/simMutexLock.h"
#include "console/objects/simProbedTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace
{
/// A pending event's place in the queue: a binary heap ordered by time, then by
/// posting order, so equal times run in the order they were posted.
struct QueuedEvent
{
   U64 postingOrder;
   SimEvent* event;
   U32 time;
   U32 number;

   bool runsBefore(const QueuedEvent& other) const
   {
      return time != other.time ? time < other.time : postingOrder < other.postingOrder;
   }
};

/// The heap position of every pending event, by its number (never 0): open addressing
/// on a multiplicative hash, at most half full.
class EventPositions
{
public:
   /// Where the event of that number sits, or null when it is not pending.
   U32* find(U32 number)
   {
      if (number == 0 || mSlots.empty())
         return nullptr;
      Slot& slot = mSlots[probe(number)];
      return slot.number == number ? &slot.position : nullptr;
   }

   /// The number must not be there yet.
   void insert(U32 number, U32 position)
   {
      if (2 * (mCount + 1) > mSlots.size())
         grow();
      mSlots[probe(number)] = Slot{number, position};
      mCount++;
   }

   void erase(U32 number)
   {
      if (number == 0 || mSlots.empty())
         return;
      const U32 at = probe(number);
      if (mSlots[at].number != number)
         return;
      eraseProbedSlot(mSlots.data(), mMask, at, [](const Slot& slot) { return slot.number == 0; },
                      [this](const Slot& slot) { return homeOf(slot.number); });
      mCount--;
   }

   void clear()
   {
      std::fill(mSlots.begin(), mSlots.end(), Slot{});
      mCount = 0;
   }

private:
   struct Slot
   {
      U32 number; ///< 0: empty
      U32 position;
   };

   /// Consecutive numbers land far apart; the top bits of the product pick the slot.
   U32 homeOf(U32 number) const { return U32(number * 0x9E3779B1u) >> mShift; }

   /// The slot holding the number, or the empty slot where its probe ends.
   U32 probe(U32 number) const
   {
      U32 at = homeOf(number);
      while (mSlots[at].number != number && mSlots[at].number != 0)
         at = (at + 1) & mMask;
      return at;
   }

   void grow()
   {
      std::vector<Slot> old = std::move(mSlots);
      const U32 count = old.empty() ? 64 : U32(old.size()) * 2;
      mSlots.assign(count, Slot{});
      mMask = count - 1;
      mShift = 32 - U32(std::countr_zero(count));
      mCount = 0;
      for (const Slot& slot : old)
         if (slot.number != 0)
            insert(slot.number, slot.position);
   }

   std::vector<Slot> mSlots;
   U32 mMask = 0;
   U32 mShift = 32;
   U32 mCount = 0;
};

std::vector<QueuedEvent> gQueue;
EventPositions gPositions;
void* gEventMutex = nullptr;
U32 gCurrentTime = 0;
U32 gTargetTime = 0;
U32 gNextSequence = 1;
U64 gPostingOrder = 0;

void place(U32 position, const QueuedEvent& queued)
{
   gQueue[position] = queued;
   *gPositions.find(queued.number) = position;
}

void siftUp(U32 position, QueuedEvent queued)
{
   while (position > 0)
   {
      const U32 parent = (position - 1) / 2;
      if (!queued.runsBefore(gQueue[parent]))
         break;
      place(position, gQueue[parent]);
      position = parent;
   }
   place(position, queued);
}

void siftDown(U32 position, QueuedEvent queued)
{
   const U32 size = U32(gQueue.size());
   for (;;)
   {
      U32 child = 2 * position + 1;
      if (child >= size)
         break;
      if (child + 1 < size && gQueue[child + 1].runsBefore(gQueue[child]))
         child++;
      if (!gQueue[child].runsBefore(queued))
         break;
      place(position, gQueue[child]);
      position = child;
   }
   place(position, queued);
}

SimEvent* findQueued(U32 sequenceNumber)
{
   const U32* position = gPositions.find(sequenceNumber);
   return position ? gQueue[*position].event : nullptr;
}

/// Takes the event at that heap position out of the queue (the caller deletes or runs it).
SimEvent* unlinkEvent(U32 position)
{
   const QueuedEvent taken = gQueue[position];
   taken.event->destObject->countPendingEvents(-1);
   gPositions.erase(taken.number);
   const QueuedEvent last = gQueue.back();
   gQueue.pop_back();
   if (position < gQueue.size())
   {
      if (position > 0 && last.runsBefore(gQueue[(position - 1) / 2]))
         siftUp(position, last);
      else
         siftDown(position, last);
   }
   return taken.event;
}

/// Leaves the objects' counts of pending events as they are: the objects may be gone, and
/// a count too high only costs a search of the queue when the object is deleted.
void deleteAllEvents()
{
   for (const QueuedEvent& queued : gQueue)
      delete queued.event;
   gQueue.clear();
   gPositions.clear();
}
} // namespace

void Sim::initEvents()
{
   gCurrentTime = 0;
   gTargetTime = 0;
   gNextSequence = 1;
   gPostingOrder = 0;
   deleteAllEvents();
   if (!gEventMutex)
      gEventMutex = Platform::createMutex();
}

void Sim::shutdownEvents()
{
   if (!gEventMutex)
      return;
   {
      SimMutexLock guard(gEventMutex);
      deleteAllEvents();
   }
   Platform::destroyMutex(gEventMutex);
   gEventMutex = nullptr;
}

U32 Sim::postEvent(SimObject* destination, SimEvent* event, U32 time)
{
   SimMutexLock guard(gEventMutex);
   event->time = time;
   event->startTime = gCurrentTime;
   event->destObject = destination;
   if (!destination)
   {
      delete event;
      return 0;
   }
   // Numbers stay unique: after the counter wraps, numbers still pending are skipped.
   do
   {
      event->sequenceCount = gNextSequence++;
      if (gNextSequence == 0) // 0 means "no event" to callers
         gNextSequence = 1;
   } while (gPositions.find(event->sequenceCount));

   const QueuedEvent queued{gPostingOrder++, event, time, event->sequenceCount};
   destination->countPendingEvents(1);
   gQueue.push_back(queued);
   gPositions.insert(queued.number, U32(gQueue.size() - 1));
   siftUp(U32(gQueue.size() - 1), queued);
   return event->sequenceCount;
}

void Sim::cancelEvent(U32 sequenceNumber)
{
   SimMutexLock guard(gEventMutex);
   if (const U32* position = gPositions.find(sequenceNumber))
      delete unlinkEvent(*position);
}

void Sim::cancelPendingEvents(SimObject* object)
{
   if (!gEventMutex)
      return;
   SimMutexLock guard(gEventMutex);
   std::vector<SimEvent*> cancelled;
   U32 kept = 0;
   for (const QueuedEvent& queued : gQueue)
   {
      if (queued.event->destObject == object)
      {
         gPositions.erase(queued.number);
         cancelled.push_back(queued.event);
      }
      else
         gQueue[kept++] = queued;
   }
   object->countPendingEvents(-S32(cancelled.size()));
   if (cancelled.empty())
      return;
   gQueue.resize(kept);
   for (U32 i = 0; i < kept; i++)
      *gPositions.find(gQueue[i].number) = i;
   for (U32 i = kept / 2; i-- > 0;)
      siftDown(i, gQueue[i]);
   // Deleted once the queue is whole again.
   for (SimEvent* event : cancelled)
      delete event;
}

bool Sim::isEventPending(U32 sequenceNumber)
{
   SimMutexLock guard(gEventMutex);
   return findQueued(sequenceNumber) != nullptr;
}

S32 Sim::getEventTimeLeft(U32 sequenceNumber)
{
   SimMutexLock guard(gEventMutex);
   const SimEvent* event = findQueued(sequenceNumber);
   return event ? S32(event->time - gCurrentTime) : 0;
}

S32 Sim::getScheduleDuration(U32 sequenceNumber)
{
   SimMutexLock guard(gEventMutex);
   const SimEvent* event = findQueued(sequenceNumber);
   return event ? S32(event->time - event->startTime) : 0;
}

S32 Sim::getTimeSinceStart(U32 sequenceNumber)
{
   SimMutexLock guard(gEventMutex);
   const SimEvent* event = findQueued(sequenceNumber);
   return event ? S32(gCurrentTime - event->startTime) : 0;
}

void Sim::advanceToTime(U32 time)
{
   SimMutexLock guard(gEventMutex);
   gTargetTime = time;
   while (!gQueue.empty() && gQueue.front().time <= gTargetTime)
   {
      SimEvent* event = unlinkEvent(0);
      gCurrentTime = event->time;
      SimObject* destination = event->destObject;
      if (!destination->isDeleted())
         event->process(destination);
      delete event;
   }
   gCurrentTime = gTargetTime;
}

void Sim::advanceTime(U32 delta) { advanceToTime(gCurrentTime + delta); }
U32 Sim::getCurrentTime() { return gCurrentTime; }
U32 Sim::getTargetTime() { return gTargetTime; }

bool Sim::getNextEventTime(U32* time)
{
   SimMutexLock guard(gEventMutex);
   if (gQueue.empty())
      return false;
   *time = gQueue.front().time;
   return true;
}
