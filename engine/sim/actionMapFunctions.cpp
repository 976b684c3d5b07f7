// Script methods of ActionMap.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "platform/platform.h"
#include "sim/actionMap.h"

namespace
{
constexpr U32 MaxFileNameLength = 1024;
}

ConsoleMethod(ActionMap, bind, void, 5, 10, "actionMap.bind( device, action, [modifier spec, mod...], command )")
{
   // Script arguments begin at argv[2], after the method name and the object, so processBind
   // receives only its own list. The limits of 5 and 10 leave 3 to 8 entries: device, action and
   // function name, with up to five flag entries before the name.
   object->processBind(argc - 2, argv + 2);
}

ConsoleMethod(ActionMap, bindCmd, void, 6, 6, "actionMap.bindCmd( device, action, makeCmd, breakCmd )")
{
   object->processBindCmd(argv[2], argv[3], argv[4], argv[5]);
}

ConsoleMethod(ActionMap, unbind, void, 4, 4, "actionMap.unbind( device, action )")
{
   object->processUnbind(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, save, void, 2, 4, "actionMap.save( [fileName], [append] )")
{
   // Without a file name argc is 2 and argv[2] must not be read; the null name makes writeBindings
   // print the list instead.
   if (argc < 3)
   {
      object->writeBindings(nullptr, false);
      return;
   }
   char fileName[MaxFileNameLength];
   // When the script path can't be expanded, the name is used as the caller wrote it.
   if (!Con::expandScriptFilename(fileName, sizeof(fileName), argv[2]))
      Platform::strcpyBounded(fileName, sizeof(fileName), argv[2]);
   // The count is tested first because argv[3] exists only when argc is 4; leaving it out means
   // replacing the file.
   const bool append = argc > 3 && Platform::strToBool(argv[3]);
   object->writeBindings(fileName, append);
}

ConsoleMethod(ActionMap, push, void, 2, 2, "actionMap.push()")
{
   SimSet* set = nullptr;
   if (Sim::findObject("ActiveActionMapSet", set))
      set->pushObject(object);
}

ConsoleMethod(ActionMap, pop, void, 2, 2, "actionMap.pop()")
{
   // Takes out this map wherever it stands in the set, not whichever was pushed last.
   SimSet* set = nullptr;
   if (Sim::findObject("ActiveActionMapSet", set))
      set->removeObject(object);
}

ConsoleMethod(ActionMap, getBinding, const char*, 3, 3, "actionMap.getBinding( command )")
{
   return object->getBinding(argv[2]);
}

ConsoleMethod(ActionMap, getCommand, const char*, 4, 4, "actionMap.getCommand( device, action )")
{
   return object->getCommand(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, isInverted, bool, 4, 4, "actionMap.isInverted( device, action )")
{
   return object->isInverted(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, getScale, F32, 4, 4, "actionMap.getScale( device, action )")
{
   return object->getScale(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, getDeadZone, const char*, 4, 4, "actionMap.getDeadZone( device, action )")
{
   return object->getDeadZone(argv[2], argv[3]);
}
