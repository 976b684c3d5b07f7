// One step of a scene object: forces, the move through its collisions, the collision
// check against the other objects and the response; its script callbacks wait for the
// end of the step.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneStats.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace
{
/// $pref::Game::deterministic: candidates are tested in the order of their names, so
/// a scene steps the same whatever order its objects were made in.
bool gDeterministic = false;

/// Collision iterations of one step at the most, whatever the body's maximum: a
/// maximum of 0 would loop for ever on an overlap that does not clear.
constexpr U32 MaxCollisionIterations = 64;

// The void pointer must be a Vector of m2dSceneObject pointers, which is what findCandidates
// passes along with this function.
void collectCandidate(m2dSceneObject* object, void* candidates)
{
   static_cast<Vector<m2dSceneObject*>*>(candidates)->push_back(object);
}

// Never null, so names can be compared and read without a test. Unnamed objects all compare equal
// and keep the order they were found in.
const char* nameOf(const m2dSceneObject* object)
{
   return object->getName() ? object->getName() : "";
}

/// Whether a comes before b in the order of their names, case folded.
bool precedesByName(const m2dSceneObject* a, const m2dSceneObject* b)
{
   // The first eight folded bytes settle the order as one integer comparison. Only a tie needs the
   // full strings: "platform1" and "platform2" share their first eight bytes.
   const U64 orderA = a->getNameOrder();
   const U64 orderB = b->getNameOrder();
   if (orderA != orderB)
      return orderA < orderB;
   return Platform::stricmp(nameOf(a), nameOf(b)) < 0;
}

/// Candidates in the order of their names (equal names keep their order): a stable
/// insertion sort, as a search meets few candidates.
void sortByName(Vector<m2dSceneObject*>& candidates)
{
   for (U32 i = 1; i < candidates.size(); ++i)
   {
      m2dSceneObject* moving = candidates[i];
      U32 at = i;
      // Moves past a neighbour only when strictly before it, which is what keeps equal names in
      // their order.
      for (; at > 0 && precedesByName(moving, candidates[at - 1]); --at)
         candidates[at] = candidates[at - 1];
      candidates[at] = moving;
   }
}
} // namespace

// Packs the start of the name into an integer whose numeric order is the folded alphabetical one,
// the first letter being the highest byte. The result is kept with the name's address, not its
// text: while the pointer stays the same the stored number is returned.
U64 m2dSceneObject::getNameOrder() const
{
   const char* name = nameOf(this);
   if (name != mOrderedName)
   {
      // Folded as the case-insensitive comparison folds: ASCII letters to lower case,
      // bytes compared unsigned; a shorter name is padded with zeros, as its end is.
      U64 order = 0;
      U32 i = 0;
      for (; i < 8 && name[i]; ++i)
      {
         const U8 byte = U8(name[i]);
         order = (order << 8) | (byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      }
      // Moves a short name up to the top byte: "Ab" gives 0x6162, shifted by 48 bits to
      // 0x6162000000000000. An empty name is handled apart, since shifting a 64-bit value by 64 is
      // undefined.
      mNameOrder = i ? order << (8 * (8 - i)) : 0;
      mOrderedName = name;
   }
   return mNameOrder;
}

// Binds the static flag itself, so one value serves all objects, and testCandidates reads it
// afresh on each check.
void m2dSceneObject::consoleInit()
{
   Con::addVariable("pref::Game::deterministic", TypeBool, &gDeterministic);
}

// The spatial update comes last so that the derived figures match the new position before
// integrateWithCollisions sweeps again.
void m2dSceneObject::moveFor(F32 dt)
{
   mPhysics.applyDamping(dt);
   mPhysics.integrate(dt);
   updateSpatialConfig(false);
}

//------------------------------------------------------------------------------
// Forces and update

void m2dSceneObject::applyForces(F32, F32 elapsed, m2dSceneStats&)
{
   // Returns before applyPendingForces too, so forces already added to a rigidly mounted body stay
   // pending here.
   if (isRigidlyMounted())
      return;
   const bool sceneForce = mSceneGraph && mSceneGraph->getConstantForceActive();
   if ((mPhysics.getConstantForceActive() || sceneForce) && mPhysics.isOwnerAllowed() && !mPhysics.getImmovable() &&
       m2dIsNotZero(mPhysics.getMass()) && !mPhysics.getPhysicsSuppress())
   {
      const F32 mass = mPhysics.getMass();
      m2dVector force;
      // A gravitic force is multiplied by the mass, so it accelerates light and heavy bodies
      // alike: (0, 10) on a mass of 3 becomes (0, 30).
      if (mSceneGraph)
         force = mSceneGraph->getConstantForce() * (mSceneGraph->getConstantForceGravitic() ? mass : 1.0f);
      force += mPhysics.getConstantForce() * (mPhysics.getConstantForceGravitic() ? mass : 1.0f);
      mPhysics.addForce(force);
   }
   // Outside the condition above, because forces added elsewhere have to be applied even when no
   // constant force acts.
   mPhysics.applyPendingForces(elapsed);
}

void m2dSceneObject::interpolateRemainder(F32, F32 leftover, m2dSceneStats&)
{
   mLeftoverTime = leftover;
   updateLinkPoints();
}

void m2dSceneObject::updateObject(F32, F32 elapsed, m2dSceneStats& stats)
{
   // The first update only sets the object up; mHasUpdated is set further down, so movement starts
   // with the second.
   if (mHasUpdated)
      integrateWithCollisions(elapsed, stats);
   // The turn comes before updateMount, which then works with the new angle. The rate is
   // subtracted: 90 with a rate of 30 over 0.5 becomes 75.
   if (mAutoMountRotationActive)
      setMountRotation(mMountRotation - elapsed * mAutoMountRotation);
   if (isMounted())
      updateMount(elapsed);
   // After both the move and the mount, as either may have changed the position being checked.
   if (mWorldLimitMode != m2dWorldLimitMode::Off)
      checkWorldLimits(elapsed);
   mHasUpdated = true;
   // This may call safeDelete, and the lines below still use the object, so they rely on it not
   // being freed at once.
   if (mLifetimeActive)
      stepLifetime(elapsed);
   if (!mAttachedGui.isNull())
      updateAttachedGui(false);
   updateSpatialConfig(true);
}

// Work added to either of those methods needs a matching test here, or an object could be reported
// idle while it still has something to do.
bool m2dSceneObject::isPlainObjectIdle() const
{
   // Each test stands for a part of applyForces and updateObject that would act.
   if (!mHasUpdated)
      return false;
   // Only sending counts: an object that merely receives makes no sweep of its own.
   if (getCollisionActiveSend() && !getCollisionSuppress())
      return false;
   const m2dPhysics& body = mPhysics;
   if (body.getConstantForceActive() || body.getForcePending() ||
       (mSceneGraph && mSceneGraph->getConstantForceActive()))
      return false;
   if (body.isLinearMoving() || body.isAngularMoving() || body.getAutoRotationActive() || body.isSpatialDirty())
      return false;
   // interpolateRemainder refreshes link points, so an object that has any is not idle. A GUI
   // counts only while both the control and its window exist.
   return !mAutoMountRotationActive && !isMounted() && mWorldLimitMode == m2dWorldLimitMode::Off &&
          !mLifetimeActive && (mAttachedGui.isNull() || mAttachedWindow.isNull()) && mLinkPoints.empty();
}

void m2dSceneObject::stepLifetime(F32 elapsed)
{
   mLifetime -= elapsed;
   // Goes on only while the time left is positive and m2dIsNotZero accepts it: 0.5 less 0.1
   // continues, 0.1 less 0.2 expires.
   if (m2dIsNotZero(mLifetime) && mLifetime > 0.0f)
      return;
   setLifetime(0.0f);
   safeDelete();
}

// Spends the step in pieces: find the earliest hit, let it be resolved, move up to it, then sweep
// again with the time that is left. An object that sends no collisions, or has them suppressed,
// moves in one piece.
void m2dSceneObject::integrateWithCollisions(F32 elapsed, m2dSceneStats& stats)
{
   // The sweep starts from the derived figures, so they have to be current first.
   updateSpatialConfig(false);
   if (!getCollisionActiveSend() || getCollisionSuppress())
   {
      moveFor(elapsed);
      return;
   }
   const U32 maxIterations = mPhysics.getCollisionMaxIterations();
   F32 remaining = elapsed;
   m2dCollisionStatus status;
   for (U32 iteration = 1;; ++iteration)
   {
      checkCollisions(remaining, status, stats);
      const F32 time = status.time;
      // No handled hit, a body that cannot respond, or an impact time of about zero ends the loop
      // with one last move. With 0.03 remaining and a hit at 0.01, a body already advanced moves
      // for 0.02, any other for the full 0.03.
      if (!status.handled || !mPhysics.isOwnerAllowed() || mPhysics.getImmovable() ||
          !m2dIsNotZero(mPhysics.getMass()) || !m2dIsNotZero(time))
      {
         // A response that advanced the body to the impact has used that much time.
         moveFor(status.sourceAdvanced ? remaining - time : remaining);
         return;
      }
      // A negative time uses up none of the step: the object stays where it is and the loop sweeps
      // again with the same remainder, which is why the iteration limit matters.
      if (time > 0.0f)
      {
         remaining -= time;
         moveFor(time);
      }
      // At the limit the rest of the step is dropped, not moved through. A body maximum of 0
      // leaves only the fixed limit.
      if ((maxIterations != 0 && iteration >= maxIterations) || iteration >= MaxCollisionIterations)
         return;
      if (!m2dIsNotZero(remaining) || remaining <= 0.0f)
         return;
   }
}

//------------------------------------------------------------------------------
// Collision tests

U32 m2dSceneObject::findCandidates(F32 elapsed, RectF& swept)
{
   // Both lists are members reused from sweep to sweep, so what the last one left must go first,
   // even if there is no scene to search.
   mCandidates.clear();
   mCollisionList.clear();
   if (!mSceneGraph)
      return 0;
   return mSceneGraph->getContainer().findPotentialCollisions(this, elapsed, collectCandidate, &mCandidates, swept);
}

// Runs the exact test on each body of each candidate and gathers the hits in mCollisionList, in
// the order found or, with byTime, by rising time. swept must be the rectangle findCandidates
// filled for the same elapsed time.
void m2dSceneObject::testCandidates(F32 elapsed, const RectF& swept, m2dCollisionStatus& status, CandidateTest test,
                                    bool byTime)
{
   // The order matters because earliestHit settles equal times by position in the list.
   if (test == CandidateTest::Check && gDeterministic)
      sortByName(mCandidates);
   status.sourceObject = this;
   status.sourcePhysics = &mPhysics;
   for (m2dSceneObject* candidate : mCandidates)
   {
      if (candidate->getCollisionSuppress())
         continue;
      // Receiving and pending deletion are looked at for Check alone; with another test such
      // candidates are still tried.
      if (test == CandidateTest::Check &&
          (!candidate->getCollisionActiveReceive() || candidate->isDeleteRequested()))
         continue;
      for (m2dPhysics* body : candidate->getCollisionPhysicsList(swept))
      {
         status.targetObject = candidate;
         status.targetPhysics = body;
         if (!m2dPhysics::processCollision(elapsed, status))
            continue;
         if (!byTime || mCollisionList.empty() || status.time >= mCollisionList.last().time)
         {
            mCollisionList.push_back(status);
            continue;
         }
         // Needs no bounds test: the last entry is known to be later than this hit, so the loop
         // stops there at the latest. A hit at 0.2 among 0.1 and 0.3 goes in at index 1.
         U32 at = 0;
         while (mCollisionList[at].time < status.time)
            ++at;
         mCollisionList.insert(at, status);
      }
   }
   mCandidates.clear();
}

// The return value counts candidates, not hits; the hits stay in mCollisionList for the caller.
U32 m2dSceneObject::collectHits(F32 elapsed, m2dCollisionStatus& status, CandidateTest test, bool byTime)
{
   RectF swept;
   const U32 candidates = findCandidates(elapsed, swept);
   // Most sweeps meet nothing: no candidate, nothing to test.
   if (candidates)
      testCandidates(elapsed, swept, status, test, byTime);
   return candidates;
}

// The list must not be empty. The reference points into it, so it has to be copied before the list
// is cleared.
const m2dCollisionStatus& m2dSceneObject::earliestHit() const
{
   U32 earliest = 0;
   for (U32 i = 1; i < mCollisionList.size(); ++i)
      if (mCollisionList[i].time <= mCollisionList[earliest].time)
         earliest = i;
   return mCollisionList[earliest];
}

bool m2dSceneObject::checkCollisions(F32 elapsed, m2dCollisionStatus& status, m2dSceneStats& stats)
{
   // integrateWithCollisions passes the same status on each round, so the flags of the previous
   // hit must be cleared.
   status.handled = false;
   status.collided = false;
   status.sourceAdvanced = false;
   stats.potentialCollisions += collectHits(elapsed, status, CandidateTest::Check, false);
   return resolveEarliestHit(status, stats);
}

// True means the sweep met no candidate and the object has moved for dt. False means there were
// candidates, even if none was hit, and the object was not moved by moveFor here; the caller goes
// on from status.
bool m2dSceneObject::moveUnlessMet(F32 dt, m2dCollisionStatus& status, m2dSceneStats& stats)
{
   status.handled = false;
   status.collided = false;
   status.sourceAdvanced = false;
   RectF swept;
   const U32 candidates = findCandidates(dt, swept);
   if (!candidates)
   {
      moveFor(dt);
      return true;
   }
   stats.potentialCollisions += candidates;
   testCandidates(dt, swept, status, CandidateTest::Check, false);
   resolveEarliestHit(status, stats);
   return false;
}

bool m2dSceneObject::resolveEarliestHit(m2dCollisionStatus& status, m2dSceneStats& stats)
{
   if (mCollisionList.empty())
      return false;
   // Copied out first, as clearing the list ends the life of the entry.
   status = earliestHit();
   mCollisionList.clear();
   resolveCollision(status, stats);
   return true;
}

//------------------------------------------------------------------------------
// Response

void m2dSceneObject::resolveCollision(m2dCollisionStatus& status, m2dSceneStats& stats)
{
   ++stats.actualCollisions;
   stats.contacts += status.contactCount;
   m2dSceneObject* source = status.sourceObject;
   m2dSceneObject* target = status.targetObject;
   // Both callbacks are posted before the response, so their arguments describe the hit as it was
   // found.
   if (source->getCollisionCallback())
      source->onCollision(status);
   if (target->getCollisionCallback())
   {
      // onCollision takes its own side to be the source, so the target gets a status with the two
      // sides exchanged.
      m2dCollisionStatus mirrored;
      m2dCollisionStatus::swapView(status, mirrored);
      target->onCollision(mirrored);
   }
   auto responds = [](const m2dSceneObject* object, bool physicsFlag) {
      return physicsFlag && !object->mPhysics.getPhysicsSuppress() && !object->isRigidlyMounted();
   };
   // The source answers to its send flag and the target to its receive flag. If neither responds
   // the physics is left out, though the hit has been counted and the callbacks posted.
   status.sourceReceives = responds(source, source->getCollisionPhysicsSend());
   status.targetReceives = responds(target, target->getCollisionPhysicsReceive());
   if (status.sourceReceives || status.targetReceives)
      m2dPhysics::resolveCollision(status, true);
}

void m2dSceneObject::onCollision(const m2dCollisionStatus& status)
{
   if (mSceneGraph && !mSceneGraph->allowCollisionCallback(this))
      return;
   const m2dPhysics& other = *status.targetPhysics;
   char* normal = Con::getArgBuffer(64);
   Platform::sprintf(normal, 64, "%f %f", status.normal.x, status.normal.y);
   char* contacts = Con::getArgBuffer(128);
   // Stays an empty string unless there are one or two contacts; two give four numbers, x and y of
   // each in turn.
   contacts[0] = 0;
   if (status.contactCount == 1)
      Platform::sprintf(contacts, 128, "%f %f", status.sourceContacts[0].x, status.sourceContacts[0].y);
   else if (status.contactCount == 2)
      Platform::sprintf(contacts, 128, "%f %f %f %f", status.sourceContacts[0].x, status.sourceContacts[0].y,
                        status.sourceContacts[1].x, status.sourceContacts[1].y);
   // The script gets the other owner's id, both owner names with this object's first, then time,
   // normal, contact count and contacts.
   postStepCallback("onCollision", {Con::getIntArg(S32(other.getOwnerId())), mPhysics.getOwnerName(), other.getOwnerName(),
                                    Con::getFloatArg(status.time), normal, Con::getIntArg(S32(status.contactCount)), contacts});
}

m2dStepCallbacks& m2dSceneObject::getStepCallbacks()
{
   // Never opened, so it holds nothing back.
   static m2dStepCallbacks immediate;
   return mSceneGraph ? mSceneGraph->getStepCallbacks() : immediate;
}

// Picks the list at the time of the call: the scene's for an object in one, otherwise the shared
// list that holds nothing back.
void m2dSceneObject::postStepCallback(const char* method, std::initializer_list<const char*> args)
{
   getStepCallbacks().post(this, method, args);
}
