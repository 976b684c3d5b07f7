#pragma once
// m2dSceneGraphDatablock: the configuration of a scene graph, applied when the graph
// registers: its container's bins, its sorting rules and the physics-FPS settings.
#include "M2d/scene/m2dBaseDatablock.h"

class m2dSceneGraphDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   m2dSceneGraphDatablock() : m2dBaseDatablock(true) {}

   static void initPersistFields();

   F32 mContainerBinSize = 20.0f;
   S32 mContainerBinCount = 256;
   bool mUseLayerSorting = true;
   bool mLastInFrontSorting = true;
   F32 mPhysicsLimitFPS = 20.0f;
   F32 mPhysicsTargetFPS = 80.0f;
   S32 mPhysicsMaxIterations = 3;
   bool mPhysicsFPSActive = false;

   DECLARE_CONOBJECT(m2dSceneGraphDatablock);
};
