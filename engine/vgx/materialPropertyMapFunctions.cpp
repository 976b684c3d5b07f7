// The material map's script function.
#include "vgx/materialPropertyMap.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"

ConsoleFunction(addMaterialMapping, bool, 2, 99,
                "(string matName, ...) Set up a material mapping. See MaterialPropertyMap for details.")
{
   // Only an object of this class will do: another object that took the name is no map.
   MaterialPropertyMap* map = nullptr;
   if (!Sim::findObject("MaterialPropertyMap", map))
   {
      Con::errorf("Error, cannot find the global material map object");
      return false;
   }
   return map->addMapping(argc - 1, argv + 1);
}
