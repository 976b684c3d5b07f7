// Collision casting: what an object would meet if it moved for a while, without
// moving it or responding.
#include "M2d/scene/m2dSceneObject.h"

bool m2dSceneObject::castCollision(F32 elapsed, m2dCollisionStatus& status)
{
   m2dCollisionStatus probe;
   collectHits(elapsed, probe, CandidateTest::Cast, false);
   if (mCollisionList.empty())
      return false;
   status = earliestHit();
   mCollisionList.clear();
   return true;
}

bool m2dSceneObject::castCollisionList(F32 elapsed)
{
   m2dCollisionStatus probe;
   collectHits(elapsed, probe, CandidateTest::Cast, true);
   return !mCollisionList.empty();
}
