// Script calls on virtual time: the console event and the two schedule forms.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/scriptConversions.h"
#include "console/simBase.h"
#include "core/tVector.h"
#include "platform/platform.h"

namespace
{
/// A delay text read as milliseconds, truncated towards zero.
U32 readDelay(const char* text) { return U32(scriptFloatToS32(Platform::atof(text))); }
} // namespace

SimConsoleEvent::SimConsoleEvent(S32 argc, const char** argv, bool onObject)
    : mArgc(argc < 0 ? 0 : argc), mArgv(nullptr), mOnObject(onObject)
{
   // One block holds the pointer table followed by the copied texts, so the event does not depend
   // on the caller's strings and a single free releases everything. With 8-byte pointers, "ab" and
   // "c" need 16 + 3 + 2 = 21 bytes.
   dsize_t size = dsize_t(mArgc) * sizeof(char*);
   for (S32 i = 0; i < mArgc; i++)
      size += Platform::strlen(argv[i]) + 1;
   // With no arguments the size is 0; asking for one byte avoids a zero-size request, whose result
   // may be null.
   mArgv = static_cast<char**>(Platform::malloc(size ? size : 1));
   char* text = reinterpret_cast<char*>(mArgv + mArgc);
   for (S32 i = 0; i < mArgc; i++)
   {
      const dsize_t length = Platform::strlen(argv[i]) + 1;
      Platform::memcpy(text, argv[i], length);
      mArgv[i] = text;
      text += length;
   }
}

SimConsoleEvent::~SimConsoleEvent() { Platform::free(mArgv); }

void SimConsoleEvent::process(SimObject* object)
{
   // The object form hands over the object the event was posted to; the plain form ignores it, and
   // there the object only serves as the event's target.
   if (mOnObject)
      Con::execute(object, mArgc, const_cast<const char**>(mArgv));
   else
      Con::execute(mArgc, const_cast<const char**>(mArgv));
}

ConsoleMethod(SimObject, schedule, S32, 4, 0, "object.schedule(time, command, <arg1...argN>);")
{
   const U32 delay = readDelay(argv[2]);
   // The event's arguments: command, the object's id in the object's place, the rest.
   Vector<const char*> eventArgs;
   // On an object, schedule(100, "foo", "x") stores "foo", the id, "x". These are borrowed
   // pointers until the event's constructor copies them.
   eventArgs.push_back(argv[3]);
   eventArgs.push_back(object->getIdString());
   for (S32 i = 4; i < argc; i++)
      eventArgs.push_back(argv[i]);
   SimConsoleEvent* event = new SimConsoleEvent(S32(eventArgs.size()), eventArgs.address(), true);
   return S32(Sim::postEvent(object, event, Sim::getCurrentTime() + delay));
}

ConsoleFunction(schedule, S32, 4, 0, "schedule(time, refobject|0, command, <arg1...argN>)")
{
   const U32 delay = readDelay(argv[1]);
   SimObject* reference = Sim::findObject(argv[2]);
   if (!reference)
   {
      // Only a reference text starting with '0' falls back to the root group. Any other name that
      // is not found returns 0 and posts nothing.
      if (argv[2][0] != '0')
         return 0;
      reference = Sim::getRootGroup();
   }
   // Skips the function name, time and reference; the minimum of 4 arguments guarantees that a
   // command remains.
   SimConsoleEvent* event = new SimConsoleEvent(argc - 3, argv + 3, false);
   return S32(Sim::postEvent(reference, event, Sim::getCurrentTime() + delay));
}
