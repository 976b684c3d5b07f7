// The scene graph's update: safe deletions, the fixed-step loop over its objects with
// their script callbacks after each step, the online pump once per full step, the
// statistics and the update's script callback.
#include "M2d/scene/m2dOnlinePump.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/objects/simDeferredDelete.h"

#include <algorithm>

namespace
{
/// Whether the object's applyForces may act: one that keeps the scene object's own acts
/// only on a body with a force on it.
bool mayApplyForces(const m2dSceneObject& object, bool sceneForce)
{
   const m2dPhysics& body = object.getPhysics();
   return !object.appliesBodyForcesOnly() || sceneForce || body.getConstantForceActive() || body.getForcePending();
}
} // namespace

void m2dSceneGraph::onUpdateScene(F32 elapsed)
{
   // Callbacks of the step may delete any object or this graph: they leave at once and
   // are freed when the update is over.
   SimDeferredDelete::Scope scope;
   mFrameTime = 0.0f;
   if (mScenePaused)
      return;
   processDeleteRequests(false);
   if (isRemoved())
      return;
   mStats.clear();
   const F32 fps = Con::getFloatVariable("$fps::real");
   if (m2dIsNotZero(fps))
   {
      mMinFPS = std::min(mMinFPS, fps);
      mMaxFPS = std::max(mMaxFPS, fps);
   }
   updatePhysics(elapsed, mStats);
   if (isRemoved())
      return;
   mFrameTime = elapsed;
   mStats.physicsIterations = 1;
   mStats.physicsIterationTime = elapsed;
   mStats.unfinishedPhysicsTime = 0.0f;
   mStats.overflowPhysicsTime = 0.0f;
   mStats.collisionHitPercent =
      mStats.potentialCollisions ? 100.0f / F32(mStats.potentialCollisions) * F32(mStats.actualCollisions) : 100.0f;
   mMaxBinRelocations = std::max(mMaxBinRelocations, mStats.binRelocations);
   mMaxBinCollisionTests = std::max(mMaxBinCollisionTests, mStats.binCollisionTests);
   Con::executef(this, 2, "onUpdateScene", Con::getFloatArg(elapsed));
}

void m2dSceneGraph::updatePhysics(F32 elapsed, m2dSceneStats& stats)
{
   F32 stepTime = mSceneTime;
   mSceneTime += elapsed;
   mStepAccumulator += elapsed;
   bool firstPass = true;
   // One record for every object's check: the step reads nothing of it, and clearing a
   // fresh one per object costs more than the check of a ball.
   m2dCollisionStatus status;
   // An object the step found idle (isIdleInStep) acts in none of the walks: until a
   // field it read changes, the walks pass it by on its note alone.
   auto notedIdle = [this](const m2dSceneObject* object) {
      return object->isNotedIdleInStep() && !mConstantForceActive;
   };
   for (;;)
   {
      const bool partial = mStepAccumulator < FixedStep;
      if (mObjectCount)
      {
         mStepCallbacks.open();
         // Every object's forces of the step come before any object of it moves. The
         // remainder after the first pass has no forces to apply: no walk for it. An
         // object without forces to apply (a still wall, a rolling ball) is passed by.
         if (firstPass || !partial)
            walkProcessList([&](m2dSceneObject* object) {
               if (notedIdle(object) || !object->isEnabled() || !mayApplyForces(*object, mConstantForceActive))
                  return;
               if (object->usesFixedTimeStep())
               {
                  if (!partial)
                     object->applyForces(stepTime, FixedStep, stats);
               }
               else if (firstPass)
                  object->applyForces(mSceneTime, elapsed, stats);
            });
         // An object a step leaves as it is (a still wall) is passed by; it only ever acts
         // in the first pass, as objects without fixed steps do.
         walkProcessList([&](m2dSceneObject* object) {
            if (notedIdle(object) || !object->isEnabled() || object->isDeleteRequested() ||
                (firstPass && object->noteIdleInStep()))
               return;
            const bool fixed = object->usesFixedTimeStep();
            if (fixed)
            {
               if (partial)
               {
                  object->interpolateRemainder(mSceneTime, mStepAccumulator, stats);
                  return;
               }
               object->updateObject(stepTime, FixedStep, stats);
            }
            else
            {
               if (!firstPass)
                  return;
               object->updateObject(mSceneTime, elapsed, stats);
            }
            if (object->isRemoved() || object->getSceneGraph() != this)
               return;
            if (object->checksCollisionsAfterUpdate() && allowCollisionCheck(object) && object->isEnabled() &&
                object->hasUpdated() && object->getCollisionActiveSend() && !object->getCollisionSuppress())
               object->checkCollisions(fixed ? FixedStep : elapsed, status, stats);
         });
         mStepCallbacks.deliver();
      }
      if (isRemoved())
         return;
      if (!partial)
      {
         m2dOnlinePump::run(*this);
         ++mStepCounter;
      }
      mStepAccumulator -= FixedStep;
      firstPass = false;
      stepTime += FixedStep;
      if (partial)
      {
         // The accumulator keeps the remainder, always below one step.
         mStepAccumulator += FixedStep;
         return;
      }
   }
}
