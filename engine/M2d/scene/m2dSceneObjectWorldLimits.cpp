// World limits: four invisible boundaries just outside a rectangle, tested in every
// update, with a reaction per mode and an optional script callback.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"

// Both checks come before the first assignment, so a refused call leaves mode, rectangle, callback
// flag and boundaries unchanged.
void m2dSceneObject::setWorldLimit(m2dWorldLimitMode mode, const m2dVector& min, const m2dVector& max,
                                   bool callback)
{
   // The unsigned comparison also catches negative values: -1 becomes 4294967295 and is refused.
   if (U32(mode) >= U32(m2dWorldLimitMode::Invalid))
   {
      Con::warnf("m2dSceneObject::setWorldLimit - Invalid World Limit!");
      return;
   }
   const F32 size = m2dWorldLimitBoundaries::Size;
   // The size does not matter for Off, so limits can be switched off with whatever rectangle is
   // passed.
   if (mode != m2dWorldLimitMode::Off && (std::fabs(max.x - min.x) > size || std::fabs(max.y - min.y) > size))
   {
      Con::warnf("m2dSceneObject::setWorldLimit - World Limit Area is too large!  Maximum width/height is %f!", size);
      return;
   }
   mWorldLimitMode = mode;
   wake();
   mWorldLimitMin = min;
   mWorldLimitMax = max;
   mWorldLimitCallback = callback;
   // Made when a mode other than Off is first set, so an object that never had limits costs
   // checkWorldLimits one null test.
   if (!mWorldLimitBoundaries && mode != m2dWorldLimitMode::Off)
      mWorldLimitBoundaries = std::make_unique<m2dWorldLimitBoundaries>(mPhysics, this, getId());
   if (mWorldLimitBoundaries)
      mWorldLimitBoundaries->place(min, max);
}

void m2dSceneObject::checkWorldLimits(F32 elapsed)
{
   if (!mWorldLimitBoundaries)
      return;
   // A cheap test of the bounds picks the sides worth a collision test. The order must match
   // statuses and SideNames: with x limits -50 to 50 and bounds from 45 to 55, only entry 1 is
   // set.
   const bool outside[4] = {
      m2dGreaterThan(mWorldLimitMin.x, mWorldMinX),
      m2dGreaterThan(mWorldMaxX, mWorldLimitMax.x),
      m2dGreaterThan(mWorldLimitMin.y, mWorldMinY),
      m2dGreaterThan(mWorldMaxY, mWorldLimitMax.y),
   };
   bool hit = false;
   for (U32 side = 0; side < 4; ++side)
   {
      if (!outside[side])
         continue;
      m2dCollisionStatus& status = mWorldLimitBoundaries->statuses[side];
      if (!m2dPhysics::processCollision(elapsed, status))
         continue;
      hit = true;
      reactToWorldLimit(status, m2dWorldLimitBoundaries::SideNames[side]);
   }
   // Done once after the loop, since an object in a corner can react to two sides in one update.
   if (hit)
      updateSpatialConfig(false);
}

// A time of 0.01 with Bounce returns before the callback and -0.01 goes on, while Rigid goes on
// with either.
void m2dSceneObject::reactToWorldLimit(m2dCollisionStatus& status, const char* side)
{
   // After the move the object overlaps the boundary, and the time is negative.
   if ((!m2dIsNotZero(status.time) || status.time > 0.0f) && mWorldLimitMode != m2dWorldLimitMode::Rigid)
      return;
   if (mWorldLimitCallback)
      postStepCallback("onWorldLimit", {m2dWorldLimitModeToName(mWorldLimitMode), side});
   status.mergeContacts();
   switch (mWorldLimitMode)
   {
   case m2dWorldLimitMode::Rigid:
   case m2dWorldLimitMode::Bounce:
   case m2dWorldLimitMode::Clamp:
   {
      const m2dCollisionResponse own = mPhysics.getCollisionResponse();
      const m2dCollisionResponse response = mWorldLimitMode == m2dWorldLimitMode::Rigid    ? m2dCollisionResponse::Rigid
                                            : mWorldLimitMode == m2dWorldLimitMode::Bounce ? m2dCollisionResponse::Bounce
                                                                                           : m2dCollisionResponse::Clamp;
      // applyResponse takes no response argument, so the body's own setting is exchanged for the
      // limit's and put back afterwards. Leaving between the two calls would make the limit's
      // response permanent.
      mPhysics.setCollisionResponse(response);
      m2dPhysics::resolveOverlap(status, true);
      m2dPhysics::applyResponse(status);
      mPhysics.setCollisionResponse(own);
      break;
   }
   // The object is moved out of the boundary first and then stopped; no collision response is
   // applied.
   case m2dWorldLimitMode::Sticky:
      m2dPhysics::resolveOverlap(status, true);
      setAtRest();
      break;
   // checkWorldLimits goes on using the object after this returns, so it must not be freed on the
   // spot.
   case m2dWorldLimitMode::Kill: safeDelete(); break;
   default: break;
   }
}
