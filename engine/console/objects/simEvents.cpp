// Events on the virtual clock: a queue ordered by time (posting order kept among
// equal times), advanced by the main loop. Posting, cancelling and finding an event
// by its number take logarithmic or constant time however many events wait.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/objects/simMutexLock.h"
#include "platform/platform.h"

#include <iterator>
#include <map>
#include <unordered_map>
#include <utility>

namespace
{
/// Events by (time, posting order): the earliest first, equal times in posting order.
typedef std::map<std::pair<U32, U64>, SimEvent*> EventQueue;

EventQueue gEventQueue;
/// The queue position of every pending event, by its number.
std::unordered_map<U32, EventQueue::iterator> gEventsByNumber;
void* gEventMutex = nullptr;
U32 gCurrentTime = 0;
U32 gTargetTime = 0;
U32 gNextSequence = 1;
U64 gPostingOrder = 0;

SimEvent* findQueued(U32 sequenceNumber)
{
   auto found = gEventsByNumber.find(sequenceNumber);
   return found == gEventsByNumber.end() ? nullptr : found->second->second;
}

/// Takes the event out of the queue (the caller deletes or runs it).
void unlinkEvent(EventQueue::iterator position)
{
   gEventsByNumber.erase(position->second->sequenceCount);
   gEventQueue.erase(position);
}

void deleteAllEvents()
{
   for (auto& queued : gEventQueue)
      delete queued.second;
   gEventQueue.clear();
   gEventsByNumber.clear();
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
   } while (gEventsByNumber.count(event->sequenceCount));

   auto position = gEventQueue.emplace(std::make_pair(time, gPostingOrder++), event).first;
   gEventsByNumber[event->sequenceCount] = position;
   return event->sequenceCount;
}

void Sim::cancelEvent(U32 sequenceNumber)
{
   SimMutexLock guard(gEventMutex);
   auto found = gEventsByNumber.find(sequenceNumber);
   if (found == gEventsByNumber.end())
      return;
   SimEvent* event = found->second->second;
   unlinkEvent(found->second);
   delete event;
}

void Sim::cancelPendingEvents(SimObject* object)
{
   if (!gEventMutex)
      return;
   SimMutexLock guard(gEventMutex);
   for (auto walk = gEventQueue.begin(); walk != gEventQueue.end();)
   {
      auto next = std::next(walk);
      if (walk->second->destObject == object)
      {
         SimEvent* event = walk->second;
         unlinkEvent(walk);
         delete event;
      }
      walk = next;
   }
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
   while (!gEventQueue.empty() && gEventQueue.begin()->first.first <= gTargetTime)
   {
      SimEvent* event = gEventQueue.begin()->second;
      unlinkEvent(gEventQueue.begin());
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
