/*
 * Publishes the scene graph's settings to script as datablock fields. Each field ties a script
 * name to a member by type and offset, so a value written in a datablock goes straight into that
 * member, and an omitted field keeps its in-class default.
 */
#include "M2d/scene/m2dSceneGraphDatablock.h"

#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dSceneGraphDatablock);

void m2dSceneGraphDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("containerBinSize", TypeF32, Offset(mContainerBinSize, m2dSceneGraphDatablock));
   addField("containerBinCount", TypeS32, Offset(mContainerBinCount, m2dSceneGraphDatablock));
   addField("useLayerSorting", TypeBool, Offset(mUseLayerSorting, m2dSceneGraphDatablock));
   addField("lastInFrontSorting", TypeBool, Offset(mLastInFrontSorting, m2dSceneGraphDatablock));
   // The script names carry a "scene" prefix that the members lack.
   addField("scenePhysicsLimitFPS", TypeF32, Offset(mPhysicsLimitFPS, m2dSceneGraphDatablock));
   addField("scenePhysicsTargetFPS", TypeF32, Offset(mPhysicsTargetFPS, m2dSceneGraphDatablock));
   addField("scenePhysicsMaxIterations", TypeS32, Offset(mPhysicsMaxIterations, m2dSceneGraphDatablock));
   addField("scenePhysicsFPSActive", TypeBool, Offset(mPhysicsFPSActive, m2dSceneGraphDatablock));
}
