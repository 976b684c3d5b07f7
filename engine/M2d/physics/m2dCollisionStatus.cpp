/*
 * Reduces a collision record's contacts to one point per side and builds the same collision as the
 * target sees it.
 */
#include "M2d/physics/m2dCollisionStatus.h"

void m2dCollisionStatus::mergeContacts()
{
   if (contactCount != 2)
      return;
   sourceContacts[0] = (sourceContacts[0] + sourceContacts[1]) * 0.5f;
   targetContacts[0] = (targetContacts[0] + targetContacts[1]) * 0.5f;
   contactCount = 1;
}

void m2dCollisionStatus::swapView(const m2dCollisionStatus& from, m2dCollisionStatus& to)
{
   // The two records must be distinct: sourceObject is overwritten here before it would be read
   // for targetObject.
   to.collided = from.collided;
   to.sourceObject = from.targetObject;
   to.targetObject = from.sourceObject;
   to.sourcePhysics = from.targetPhysics;
   to.targetPhysics = from.sourcePhysics;
   to.normal = from.normal;
   to.time = from.time;
   to.contactCount = from.contactCount;
   for (U32 i = 0; i < MaxContacts; ++i)
   {
      to.sourceContacts[i] = from.targetContacts[i];
      to.targetContacts[i] = from.sourceContacts[i];
   }
}
