// Script methods of SimObject and SimSet, and the Sim script functions (schedules among them).
#include "console/console.h"
#include "console/consoleArguments.h"
#include "console/consoleObject.h"
#include "platform/scriptConversions.h"
#include "console/objects/simBase.h"
#include "core/tVector.h"
#include "platform/platform.h"

namespace
{
// An unnamed object has a null name, which must not reach script or a string function.
const char* nameOrEmpty(SimObject* object) { return object->getName() ? object->getName() : ""; }

/// A delay text read as milliseconds, truncated towards zero.
U32 readDelay(const char* text) { return U32(scriptFloatToS32(Platform::atof(text))); }
} // namespace

//------------------------------------------------------------------------------
// SimObject

ConsoleMethod(SimObject, setName, void, 3, 3, "obj.setName(newName)") { object->assignName(argv[2]); }

// The argument counts include the method's name and the object, so a call without arguments has 2
// and the first script argument is argv[2].
ConsoleMethod(SimObject, getName, const char*, 2, 2, "obj.getName()") { return nameOrEmpty(object); }

ConsoleMethod(SimObject, getClassName, const char*, 2, 2, "obj.getClassName()") { return object->getClassName(); }

ConsoleNumberMethod(SimObject, getId, S32, 2, 2, "obj.getId()") { return S32(object->getId()); }

ConsoleMethod(SimObject, isMemberOfClass, bool, 3, 3,
              "obj.isMemberOfClass(className) - of that class or one derived from it")
{
   // A class name that is not found, or an object without a class rep, gives false.
   const AbstractClassRep* wanted = AbstractClassRep::findClassRep(argv[2]);
   const AbstractClassRep* own = object->getClassRep();
   return wanted && own && own->isClass(wanted);
}

ConsoleNumberMethod(SimObject, getGroup, S32, 2, 2, "obj.getGroup()")
{
   // An object outside any group gives -1, which script can tell from an id.
   SimGroup* group = object->getGroup();
   return group ? S32(group->getId()) : -1;
}

ConsoleMethod(SimObject, Delete, void, 2, 2, "obj.Delete()") { object->deleteObject(); }

ConsoleMethod(SimObject, dump, void, 2, 2, "obj.dump()") { object->dump(); }

ConsoleNumberMethod(SimObject, getType, S32, 2, 2, "obj.getType()") { return S32(object->getType()); }

// The maximum of 0 leaves the number of arguments open. The event is addressed to the object
// itself, so advanceToTime drops it unrun if the object is deleted by then.
ConsoleMethod(SimObject, schedule, S32, 4, 0, "object.schedule(time, command, <arg1...argN>);")
{
   // A delay of "250.9" becomes 250.
   const U32 delay = readDelay(argv[2]);
   // The event's arguments: command, the object's id in the object's place, the rest.
   Vector<const char*> eventArgs;
   // For schedule(100, foo, 7) on object 12 the event receives foo, 12, 7.
   eventArgs.push_back(argv[3]);
   eventArgs.push_back(object->getIdString());
   for (S32 i = 4; i < argc; i++)
      eventArgs.push_back(argv[i]);
   // The flag is true here and false in the schedule function, which puts no object id among the
   // arguments.
   SimConsoleEvent* event = new SimConsoleEvent(S32(eventArgs.size()), eventArgs.address(), true);
   // postEvent takes over the event, which is deleted once run or cancelled. The number returned
   // is what cancel and the event queries expect.
   return S32(Sim::postEvent(object, event, Sim::getCurrentTime() + delay));
}

//------------------------------------------------------------------------------
// SimSet

ConsoleMethod(SimSet, listObjects, void, 2, 2, "set.listObjects();")
{
   for (SimObject* member : *object)
   {
      // The mark goes to members that are themselves sets, whatever their exact class.
      const char* groupMark = dynamic_cast<SimSet*>(member) ? "(g)" : "";
      if (member->getName())
         Con::printf("   %d,\"%s\": %s %s", S32(member->getId()), member->getName(), member->getClassName(), groupMark);
      else
         Con::printf("   %d: %s %s", S32(member->getId()), member->getClassName(), groupMark);
   }
}

ConsoleMethod(SimSet, add, void, 3, 0, "set.add(obj1,...)")
{
   for (S32 i = 2; i < argc; i++)
   {
      // A name that finds nothing is reported and skipped; the remaining arguments are still
      // added.
      if (SimObject* member = Sim::findObject(argv[i]))
         object->addObject(member);
      else
         Con::printf("Set::add: Object \"%s\" doesn't exist", argv[i]);
   }
}

ConsoleMethod(SimSet, remove, void, 3, 0, "set.remove(obj1,...)")
{
   for (S32 i = 2; i < argc; i++)
   {
      SimObject* member = Sim::findObject(argv[i]);
      // Objects that exist but are not in this set get the same message as unknown ones.
      if (member && object->isMember(member))
         object->removeObject(member);
      else
         Con::printf("Set::remove: Object \"%s\" does not exist in set", argv[i]);
   }
}

ConsoleMethod(SimSet, clear, void, 2, 2, "set.clear()")
{
   // A group ignores the removal of an object it does not own (one pushed with
   // pushObject): stop when the list stops shrinking.
   while (object->size())
   {
      // If the first member stays, the loop ends with the members behind it still in the set.
      const U32 before = object->size();
      object->removeObject(object->first());
      if (object->size() >= before)
         break;
   }
}

ConsoleNumberMethod(SimSet, getCount, S32, 2, 2, "set.getCount()") { return S32(object->size()); }

ConsoleNumberMethod(SimSet, getObject, S32, 3, 3, "set.getObject(objIndex)")
{
   const S32 index = args.getInt(2);
   // Checked while still signed: a negative index cast to U32 would become a huge one. With 3
   // members, 0 to 2 pass.
   if (index < 0 || index >= S32(object->size()))
   {
      Con::printf("Set::getObject index out of range. (%d)", index);
      return -1;
   }
   return S32(object->at(U32(index))->getId());
}

ConsoleMethod(SimSet, isMember, bool, 3, 3, "set.isMember(object)")
{
   // The lookup comes first so that an unknown object is reported, not just answered with false
   // like a non-member.
   SimObject* member = Sim::findObject(argv[2]);
   if (!member)
   {
      Con::printf("SimSet::isMember: %s is not an object.", argv[2]);
      return false;
   }
   return object->isMember(member);
}

ConsoleMethod(SimSet, bringToFront, void, 3, 3, "set.bringToFront(object)")
{
   SimObject* member = Sim::findObject(argv[2]);
   // The size check keeps first() from being asked of an empty set.
   if (member && object->size())
      object->reOrder(member, object->first());
}

ConsoleMethod(SimSet, pushToBack, void, 3, 3, "set.pushToBack(object)")
{
   // An unknown object is passed over without a message here, as in bringToFront, whereas add and
   // remove print one.
   if (SimObject* member = Sim::findObject(argv[2]))
      object->reOrder(member, nullptr);
}

//------------------------------------------------------------------------------
// Sim functions

ConsoleFunctionGroupBegin(SimFunctions, "Functions relating to Sim.");

ConsoleFunction(nameToID, S32, 2, 2, "nameToID(object)")
{
   // Returns -1 when nothing is found, a value isObject in turn answers with false.
   SimObject* found = Sim::findObject(argv[1]);
   return found ? S32(found->getId()) : -1;
}

ConsoleFunction(isObject, bool, 2, 2, "isObject(object)")
{
   const char* name = argv[1];
   // These texts mean "no object" and are answered without a search: -1 is what nameToID, getGroup
   // and getObject return on failure.
   if (!*name || !Platform::strcmp(name, "0") || !Platform::strcmp(name, "-1"))
      return false;
   return Sim::findObject(name) != nullptr;
}

// Text that is not a number reads as 0, which is never a pending event, so nothing happens; the
// same goes for an event already run. Numbers above 2147483647 reach script as negative, and the
// cast to U32 restores them: -1 is 4294967295 again.
ConsoleFunction(Cancel, void, 2, 2, "cancel(eventId)") { Sim::cancelEvent(U32(Platform::atoi(argv[1]))); }

ConsoleFunction(isEventPending, bool, 2, 2, "isEventPending(%scheduleId);")
{
   // An event leaves the queue before it runs, so a command asking about its own event gets false.
   return Sim::isEventPending(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(getEventTimeLeft, S32, 2, 2,
                "getEventTimeLeft(scheduleId) Get the time left in ms until this event will trigger.")
{
   // Gives 0 both for an event due now and for one not pending; isEventPending tells the two
   // apart.
   return Sim::getEventTimeLeft(U32(Platform::atoi(argv[1])));
}

// The whole span from posting to due time, whatever has passed of it, or 0 when not pending. An
// event posted at 1000 with a delay of 250 gives 250 throughout.
ConsoleFunction(getScheduleDuration, S32, 2, 2, nullptr)
{
   return Sim::getScheduleDuration(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(getTimeSinceStart, S32, 2, 2, "getTimeSinceStart(%scheduleId);")
{
   // For that same event, at clock time 1100 this gives 100 while getEventTimeLeft gives 150.
   return Sim::getTimeSinceStart(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(schedule, S32, 4, 0, "schedule(time, refobject|0, command, <arg1...argN>)")
{
   const U32 delay = readDelay(argv[1]);
   SimObject* reference = Sim::findObject(argv[2]);
   if (!reference)
   {
      // Only the first character is tested. A reference that finds no object but starts with 0
      // means "none", and the root group stands in; any other, an empty one included, posts
      // nothing and returns 0, which is no event's number.
      if (argv[2][0] != '0')
         return 0;
      reference = Sim::getRootGroup();
   }
   // Skips the function's name, the time and the reference: schedule(100, 0, foo, 7) has argc 5,
   // and the event receives the 2 arguments foo and 7.
   SimConsoleEvent* event = new SimConsoleEvent(argc - 3, argv + 3, false);
   return S32(Sim::postEvent(reference, event, Sim::getCurrentTime() + delay));
}

ConsoleFunction(deleteDataBlocks, void, 1, 1,
                "Delete all the datablocks we've downloaded. This is usually done in preparation of downloading a "
                "new set of datablocks,  such as occurs on a mission change, but it's also good post-mission "
                "cleanup.")
{
   // Without a group the loop is skipped, but the reset below still runs.
   SimDataBlockGroup* group = Sim::getDataBlockGroup();
   // Each deletion takes the member out of the group; stop should one stay.
   while (group && group->size())
   {
      const U32 before = group->size();
      // last() is asked anew each round, so no position or iterator is held across a deletion that
      // changes the list.
      group->last()->deleteObject();
      if (group->size() >= before)
         break;
   }
   // Comes after the deletions, and also runs when the loop stopped early.
   SimDataBlock::resetIdsAndKeys();
}

ConsoleFunctionGroupEnd(SimFunctions);
