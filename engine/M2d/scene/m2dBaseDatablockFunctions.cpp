// m2dBaseDatablock's script method and the datablock set's function.
#include "M2d/scene/m2dBaseDatablock.h"

#include "console/objects/simSet.h"

ConsoleFunction(getM2DDatablockSet, S32, 1, 1, "Retrieves the datablock-set for M2D.")
{
   // 0 until the first 2D datablock registers the set; its id after that.
   const SimSet* set = m2dBaseDatablock::findDatablockSet();
   return set ? S32(set->getId()) : 0;
}

ConsoleMethod(m2dBaseDatablock, getDatablockClassName, const char*, 2, 2, "Gets datablocks unique classname.")
{
   return object->getClassName();
}
