// Events on the virtual clock: a queue sorted by time (posting order kept among
// equal times), advanced by the main loop.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/objects/simMutexLock.h"
#include "platform/platform.h"


namespace
{
SimEvent* gEventQueue = nullptr;
void* gEventMutex = nullptr;
U32 gCurrentTime = 0;
U32 gTargetTime = 0;
U32 gNextSequence = 1;

SimEvent* findQueued(U32 sequenceNumber)
{
   for (SimEvent* walk = gEventQueue; walk; walk = walk->nextEvent)
      if (walk->sequenceCount == sequenceNumber)
         return walk;
   return nullptr;
}

/// Unlinks and destroys every queued event that matches.
template <class Match>
void cancelWhere(Match match)
{
   SimMutexLock guard(gEventMutex);
   for (SimEvent** link = &gEventQueue; *link;)
   {
      SimEvent* event = *link;
      if (match(event))
      {
         *link = event->nextEvent;
         delete event;
      }
      else
         link = &event->nextEvent;
   }
}
} // namespace

void Sim::initEvents()
{
   gCurrentTime = 0;
   gTargetTime = 0;
   gNextSequence = 1;
   gEventQueue = nullptr;
   if (!gEventMutex)
      gEventMutex = Platform::createMutex();
}

void Sim::shutdownEvents()
{
   if (!gEventMutex)
      return;
   {
      SimMutexLock guard(gEventMutex);
      while (SimEvent* event = gEventQueue)
      {
         gEventQueue = event->nextEvent;
         delete event;
      }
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
   event->sequenceCount = gNextSequence++;
   if (gNextSequence == 0) // 0 means "no event" to callers
      gNextSequence = 1;

   SimEvent** link = &gEventQueue;
   while (*link && (*link)->time <= time)
      link = &(*link)->nextEvent;
   event->nextEvent = *link;
   *link = event;
   return event->sequenceCount;
}

void Sim::cancelEvent(U32 sequenceNumber)
{
   cancelWhere([sequenceNumber](SimEvent* event) { return event->sequenceCount == sequenceNumber; });
}

void Sim::cancelPendingEvents(SimObject* object)
{
   if (!gEventMutex)
      return;
   cancelWhere([object](SimEvent* event) { return event->destObject == object; });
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
   while (gEventQueue && gEventQueue->time <= gTargetTime)
   {
      SimEvent* event = gEventQueue;
      gEventQueue = event->nextEvent;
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
