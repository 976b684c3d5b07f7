// Mounting: an object follows a link point of another object of its scene, rigidly or
// drawn by a force, optionally taking over its rotation and attributes.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/objects/simDeferredDelete.h"

#include <cmath>

namespace
{
// Works out the cosine and sine once, so that a whole list of link points can be turned with one
// matrix. For 90 degrees, c is about 0 and s is 1, giving {0, 1, -1, 0}.
m2dRotationMatrix linkRotation(F32 degrees)
{
   const F32 radians = m2dDegreesToRadians(degrees);
   const F32 c = std::cos(radians);
   const F32 s = std::sin(radians);
   return {c, s, -s, c};
}
} // namespace

// Returns the index of the parent's link point, or -1 when refused. The parent must not be null,
// as it is dereferenced without a test. Mounting again to the same parent at the same offset is
// fine: dismount() lowers the counts of the link point and the child entry, and both are then
// found again and raised.
S32 m2dSceneObject::mount(m2dSceneObject* parent, const m2dVector& offset, F32 force, bool trackRotation,
                          bool sendToMount, bool ownedByMount, bool inheritAttributes)
{
   if (!mSceneGraph)
   {
      Con::warnf("m2dSceneObject::mount - Object '%s' is not in a SceneGraph!", getIdString());
      return -1;
   }
   if (parent == this)
   {
      Con::warnf("m2dSceneObject::mount - Cannot mount to myself! ('%s')", getIdString());
      return -1;
   }
   if (!parent->mSceneGraph)
   {
      Con::warnf("m2dSceneObject::mount - Object '%s' is not in a SceneGraph!", parent->getIdString());
      return -1;
   }
   if (parent->mSceneGraph != mSceneGraph)
   {
      Con::warnf("m2dSceneObject::mount - Object '%s' is not in the same SceneGraph!", parent->getIdString());
      return -1;
   }
   // Every check comes before the old mount is let go: a refused mount changes nothing.
   for (m2dSceneObject* ancestor = parent->mMountParent; ancestor; ancestor = ancestor->mMountParent)
   {
      if (ancestor == this)
      {
         Con::warnf("m2dSceneObject::mount - Cannot mount to object that's mounted to me! ('%s')", getIdString());
         return -1;
      }
   }
   if (isMounted())
      dismount();

   mSceneGraph->moveAfter(this, parent);
   mMountForce = force;
   mMountOffset = offset;
   mMountTrackRotation = trackRotation;
   mMountOwned = ownedByMount;
   mMountInheritAttributes = inheritAttributes;
   mMountParent = parent;
   wake();
   // The node is kept as an index, not a pointer, because the parent's list can move in memory as
   // it grows.
   mMountNode = parent->addLinkPoint(offset);

   bool counted = false;
   for (m2dMountedChild& entry : parent->mMountedChildren)
   {
      // An entry whose count fell to zero on an earlier dismount is still in the list and is taken
      // up again here, so a child has one entry per parent.
      if (entry.child == this)
      {
         ++entry.references;
         counted = true;
         break;
      }
   }
   if (!counted)
      parent->mMountedChildren.push_back(m2dMountedChild{this, 1});

   // Jumps to the node at once. Without it, a force mount starts from where the object stands and
   // is drawn in by updateMount().
   if (sendToMount)
      setPosition(parent->mLinkPoints[mMountNode].world);
   return S32(mMountNode);
}

// Gives back the two counts that mount() took, one on the link point and one on the child entry,
// and returns false if there was nothing to undo. The child entry is not erased, so a parent
// looping over its children in releaseMountedChildren() does not have the list shrink under it.
bool m2dSceneObject::dismount()
{
   if (!mSceneGraph)
   {
      Con::warnf("m2dSceneObject::dismount - Object '%s' is not in a SceneGraph!.", getIdString());
      return false;
   }
   m2dSceneObject* parent = mMountParent;
   if (!parent)
      return false;
   parent->removeMountNode(S32(mMountNode));
   for (m2dMountedChild& entry : parent->mMountedChildren)
   {
      if (entry.child == this)
      {
         if (entry.references)
            --entry.references;
         break;
      }
   }
   mMountParent = nullptr;
   return true;
}

// Called by the parent for each child that still counts as mounted. The ownership flag is read
// after dismount(), which works because dismount() leaves mMountOwned alone.
void m2dSceneObject::onMountParentRemoved(m2dSceneObject* parent)
{
   if (mMountParent == parent)
      dismount();
   if (mMountOwned)
      safeDelete();
}

void m2dSceneObject::releaseMountedChildren()
{
   // The scope spans the whole loop, so the safeDelete() calls reached through
   // onMountParentRemoved() are made inside it.
   SimDeferredDelete::Scope scope;
   while (!mMountedChildren.empty())
   {
      m2dSceneObject* child = mMountedChildren.first().child;
      // A zero count marks a child that has already dismounted. Its pointer must not be followed,
      // as the object may be gone by now.
      if (child && mMountedChildren.first().references)
         child->onMountParentRemoved(this);
      // The child's callbacks run in between, so the list is tested again before its first entry
      // is dropped. One entry goes per pass, which is what ends the loop.
      if (!mMountedChildren.empty())
         mMountedChildren.erase(U32(0));
   }
}

// Moves a mounted object to its node for one time step. It reads the world position stored in the
// parent's link point, so the result is only as fresh as the parent's last placeLinkPoints().
void m2dSceneObject::updateMount(F32 elapsed)
{
   m2dSceneObject* parent = mMountParent;
   if (!parent)
      return;
   const m2dLinkPoint* node = parent->getMountNode(S32(mMountNode));
   if (!node)
      return;
   // A force of zero means a rigid mount: the object sits exactly on the node.
   if (!m2dIsNotZero(mMountForce))
      mPhysics.setPosition(node->world);
   else
   {
      const m2dVector position = mPhysics.getPosition();
      m2dVector step = node->world - position;
      const F32 distance = step.len();
      // The step is a share of the remaining distance: 10 units away with force 2 and 0.1 elapsed
      // gives a step of 2. Below the tolerance the step keeps its full length, so the test below
      // puts the object right on the node.
      if (distance >= m2dTolerance)
         step.setLength(distance * mMountForce * elapsed);
      // Drawn towards the node, never past it.
      mPhysics.setPosition(step.len() < distance ? position + step : node->world);
   }
   mPhysics.markSpatialDirty();
   if (mMountTrackRotation)
      mPhysics.setRotation(parent->mPhysics.getRotation());
   if (mMountInheritAttributes)
   {
      setEnabled(parent->isEnabled());
      setVisible(parent->isVisible());
      setFlip(parent->mFlipX, parent->mFlipY);
   }
   // Copied whether or not attributes are inherited.
   mRenderScale = parent->mRenderScale;
   updateSpatialConfig(false);
}

//------------------------------------------------------------------------------
// Link points

U32 m2dSceneObject::addLinkPoint(const m2dVector& offset)
{
   for (U32 i = 0; i < mLinkPoints.size(); ++i)
   {
      if (mLinkPoints[i].offset == offset)
      {
         ++mLinkPoints[i].references;
         return i;
      }
   }
   const m2dVector& half = mPhysics.getHalfSize();
   // Offsets are in half sizes, so (1, 0) is the middle of the right edge of an unrotated object.
   // The rotation is the one left by the last placeLinkPoints().
   const m2dVector arm = m2dVector(offset.x * half.x, offset.y * half.y).rotate(mLinkRotation);
   mLinkPoints.push_back(m2dLinkPoint{1, offset, mPhysics.getPosition() + arm});
   wake();
   return mLinkPoints.size() - 1;
}

// The pointer leads into the list and must not be held across addLinkPoint(), which may move the
// elements.
m2dLinkPoint* m2dSceneObject::getMountNode(S32 index)
{
   // The sign is tested before the cast, since -1 as U32 would become a huge index.
   if (index < 0 || U32(index) >= mLinkPoints.size())
   {
      Con::warnf("m2dSceneObject::getMountNode - Invalid Mount Node (%d)!", index);
      return nullptr;
   }
   return &mLinkPoints[U32(index)];
}

// Drops one reference but leaves the point in place even at zero, because erasing it would shift
// the indices that other mounted objects hold in mMountNode.
void m2dSceneObject::removeMountNode(S32 index)
{
   m2dLinkPoint* node = getMountNode(index);
   if (!node)
      return;
   if (!node->references)
   {
      Con::warnf("m2dSceneObject::removeMountNode() - Mount-Node references shows it doesn't exist!");
      return;
   }
   --node->references;
}

// Recomputes the world position of all link points from the object's rotation, render position,
// size and flips. It has to run after these change and before mounted children read the points in
// updateMount().
void m2dSceneObject::placeLinkPoints()
{
   mLinkRotation = linkRotation(mPhysics.getRotation() + mMountRotation);
   const m2dVector origin = getRenderPosition();
   const m2dVector& half = mPhysics.getHalfSize();
   const F32 signX = mFlipX ? -1.0f : 1.0f;
   const F32 signY = mFlipY ? -1.0f : 1.0f;
   for (m2dLinkPoint& point : mLinkPoints)
   {
      // The flip is applied before the rotation, so it mirrors in the object's own axes. With half
      // size (10, 4) and offset (0.5, -1) the arm is (5, -4), or (-5, -4) when flipped in X.
      const m2dVector arm(signX * point.offset.x * half.x, signY * point.offset.y * half.y);
      point.world = origin + arm.rotate(mLinkRotation);
   }
}

// Turns this object's link points around it, not the object itself, and shows at the next
// placeLinkPoints(). fmod keeps the sign: 725 becomes 5 and -450 becomes -90.
void m2dSceneObject::setMountRotation(F32 degrees)
{
   mMountRotation = std::fmod(degrees, 360.0f);
}
