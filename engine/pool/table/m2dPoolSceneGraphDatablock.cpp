/*
 * Registers the table's scene graph configuration and adds its one flag after the inherited script
 * fields.
 */
#include "pool/table/m2dPoolSceneGraphDatablock.h"

#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dPoolSceneGraphDatablock);

void m2dPoolSceneGraphDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("dummyPoolSceneGraphData", TypeBool, Offset(mDummyPoolSceneGraphData, m2dPoolSceneGraphDatablock));
}
