// SimObject's save script method.
#include "console/objects/simObject.h"

#include "platform/platform.h"

ConsoleMethod(SimObject, save, bool, 3, 4, "obj.save(fileName, <selectedOnly>)")
{
   // argv[2] is the file name; without argv[3] objects are saved whether selected or not.
   const bool selectedOnly = argc > 3 && Platform::strToBool(argv[3]);
   return object->save(argv[2], selectedOnly);
}
