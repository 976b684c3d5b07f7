#pragma once
// m2dPoolSceneGraphDatablock: the configuration of a pool table's scene graph: the
// scene graph's own, and one flag that tables carry and nothing reads.
#include "M2d/scene/m2dSceneGraphDatablock.h"

class m2dPoolSceneGraphDatablock : public m2dSceneGraphDatablock
{
   typedef m2dSceneGraphDatablock Parent;

public:
   static void initPersistFields();

   bool mDummyPoolSceneGraphData = false;

   DECLARE_CONOBJECT(m2dPoolSceneGraphDatablock);
};
