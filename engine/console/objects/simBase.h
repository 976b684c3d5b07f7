#pragma once
// The object model: objects, sets and groups, datablocks, and the Sim manager
// that keeps objects findable by id and name and runs events on virtual time.
#include "console/objects/simDatablock.h"
#include "console/objects/simObject.h"
#include "console/objects/simSet.h"

/// Something that runs on an object at a virtual time. The queue owns posted
/// events and destroys each after it ran or was cancelled.
class SimEvent
{
public:
   SimEvent() : startTime(0), time(0), sequenceCount(0), destObject(nullptr) {}
   virtual ~SimEvent() {}
   SimEvent(const SimEvent&) = delete;
   SimEvent& operator=(const SimEvent&) = delete;

   virtual void process(SimObject* object) = 0;

   U32 startTime;     ///< virtual time of posting
   U32 time;          ///< virtual time to run at
   U32 sequenceCount; ///< the event's number, returned by Sim::postEvent
   SimObject* destObject;
};

/// A script call: a global function, or a method of the destination object
/// (argv[1] then receives the object's id).
class SimConsoleEvent : public SimEvent
{
public:
   SimConsoleEvent(S32 argc, const char** argv, bool onObject);
   ~SimConsoleEvent() override;
   void process(SimObject* object) override;

private:
   S32 mArgc;
   char** mArgv; ///< one block: argc pointers, then the texts
   bool mOnObject;
};

namespace Sim
{
/// Ids below this one are reserved: 3 to 1026 for datablocks.
static constexpr SimObjectId DataBlockObjectIdFirst = 3;
static constexpr SimObjectId DataBlockObjectIdLast = 1026;
static constexpr SimObjectId DynamicObjectIdFirst = 1027;
static constexpr SimObjectId RootGroupId = 0xFFFFFFFF;

/// Starts the clock and the queue, the dictionaries, the root group and the
/// named sets and groups.
void init();
/// Deletes every object, frees the dictionaries and drops pending events.
void shutdown();
void initManager();
void initEvents();
void shutdownEvents();
bool isInitialized();

SimGroup* getRootGroup();
SimDataBlockGroup* getDataBlockGroup();

/// By "/path", id, "id/path", name or "name/path". Never interns the text.
SimObject* findObject(const char* path);
SimObject* findObject(SimObjectId id);
/// findObject(path) for the interpreter (main thread only): plain names and ids are
/// remembered until the next change of the object tables.
SimObject* findObjectRemembered(const char* text);
/// The same for a text whose length is known.
SimObject* findObjectRemembered(const char* text, U32 length);
/// Called on every change of the object tables (ids and names) but one:
void noteObjectTablesChanged();
/// an object registered without a name, which changes only lookups that found nothing.
void noteUnnamedObjectAdded();
/// findObjectRemembered that also says how long the answer holds: until
/// objectTablesEpoch() differs from *epoch (0: not at all; paths depend on groups too). A
/// null answer holds only until the next object is registered, which the epoch does not
/// follow: remember only objects found.
SimObject* findObjectRemembered(const char* text, U32 length, U64* epoch);
/// Grows with every change of the object tables; never wraps in practice.
extern U64 gObjectTablesEpoch;
/// Inline: every remembered object is checked against it.
inline U64 objectTablesEpoch()
{
   return gObjectTablesEpoch;
}
/// Typed lookup (a set, a group, ...): true when an object of class T exists at
/// that path or id; out receives it or null.
template <class T>
inline bool findObject(const char* path, T*& out)
{
   out = dynamic_cast<T*>(findObject(path));
   return out != nullptr;
}
template <class T>
inline bool findObject(SimObjectId id, T*& out)
{
   out = dynamic_cast<T*>(findObject(id));
   return out != nullptr;
}

/// The next dynamic id, consumed.
SimObjectId takeNextObjectId();

// Dictionary entry points used by SimObject.
void insertObject(SimObject* object);
void removeObject(SimObject* object);
void insertName(SimObject* object);
void removeName(SimObject* object);

/// Queues the event for the absolute virtual time; returns its number, or 0
/// when there is no destination (the event is then destroyed).
U32 postEvent(SimObject* destination, SimEvent* event, U32 time);
void cancelEvent(U32 sequenceNumber);
void cancelPendingEvents(SimObject* object);
bool isEventPending(U32 sequenceNumber);
S32 getEventTimeLeft(U32 sequenceNumber);
S32 getScheduleDuration(U32 sequenceNumber);
S32 getTimeSinceStart(U32 sequenceNumber);

/// Runs every event due up to the time, in time order.
void advanceToTime(U32 time);
void advanceTime(U32 delta);
U32 getCurrentTime();
U32 getTargetTime();
/// The time of the earliest queued event; false when none is queued.
bool getNextEventTime(U32* time);
} // namespace Sim
