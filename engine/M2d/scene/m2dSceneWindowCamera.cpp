// The scene window's camera: areas and zooms, moves with undo, following a mounted
// object, shakes and view limits.
#include "M2d/scene/m2dMath.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/console.h"
#include "math/mRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
// Holds a current and a target camera and changes the current one by setting, moving, mounting or
// shaking it. The setters refuse while mounted, stop a running move, then mark the view dirty and
// recalculate it. A move saves its start camera on the undo list and interpolates towards the
// target, step by step, until its progress reaches 1. While mounted, the current camera's corner
// follows a link point on the object instead, and the move methods only warn.
void setArea(m2dCameraView& camera, const RectF& area)
{
   camera.x = area.point.x;
   camera.y = area.point.y;
   camera.width = area.extent.x;
   camera.height = area.extent.y;
}

// Centre (0, 0) with size (100, 75) gives the corner (-50, -37.5).
RectF areaAround(const m2dVector& centre, const m2dVector& size)
{
   return RectF(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);
}
} // namespace

// True means refused, with the warning already printed under the given method name; the caller
// must then return without changing anything.
bool m2dSceneWindow::refusedWhileMounted(const char* method) const
{
   if (!mCameraMounted)
      return false;
   Con::warnf("m2dSceneWindow::%s - Cannot use this command when camera is mounted!", method);
   return true;
}

//------------------------------------------------------------------------------
// Setters

bool m2dSceneWindow::beginCameraChange(const char* method)
{
   if (refusedWhileMounted(method))
      return false;
   // A move left running would overwrite the new values at its next step. Stopping one also copies
   // the current camera to the target, so a target setter then changes its own fields on top of
   // the current view.
   stopCameraMove();
   return true;
}

// The target follows along, so that an earlier destination doesn't linger for the next move.
void m2dSceneWindow::currentCameraChanged()
{
   mTargetCamera = mCurrentCamera;
   mViewDirty = true;
   calculateView(mCurrentCamera);
}

void m2dSceneWindow::setCurrentCameraArea(const RectF& area)
{
   if (!beginCameraChange("setCurrentCameraArea"))
      return;
   setArea(mCurrentCamera, area);
   currentCameraChanged();
}

void m2dSceneWindow::setCurrentCameraPosition(const m2dVector& centre, const m2dVector& size)
{
   if (!beginCameraChange("setCurrentCameraPosition"))
      return;
   setArea(mCurrentCamera, areaAround(centre, size));
   currentCameraChanged();
}

void m2dSceneWindow::setCurrentCameraZoom(F32 zoom)
{
   if (!beginCameraChange("setCurrentCameraZoom"))
      return;
   mCurrentCamera.zoom = zoom;
   currentCameraChanged();
}

void m2dSceneWindow::targetCameraChanged()
{
   // One dirty flag serves both cameras: the current view takes a pending change first,
   // or the target's calculation would leave it stale.
   calculateCurrentView();
   mViewDirty = true;
   calculateView(mTargetCamera);
}

void m2dSceneWindow::setTargetCameraArea(const RectF& area)
{
   if (!beginCameraChange("setTargetCameraArea"))
      return;
   setArea(mTargetCamera, area);
   targetCameraChanged();
}

void m2dSceneWindow::setTargetCameraPosition(const m2dVector& centre, const m2dVector& size)
{
   if (!beginCameraChange("setTargetCameraPosition"))
      return;
   setArea(mTargetCamera, areaAround(centre, size));
   targetCameraChanged();
}

void m2dSceneWindow::setTargetCameraZoom(F32 zoom)
{
   if (!beginCameraChange("setTargetCameraZoom"))
      return;
   mTargetCamera.zoom = zoom;
   targetCameraChanged();
}

//------------------------------------------------------------------------------
// Moves

void m2dSceneWindow::startCameraMove(F32 seconds)
{
   if (refusedWhileMounted("startCameraMove"))
      return;
   // Nothing to travel: no undo entry is made, so undo doesn't spend a step on a move that changed
   // nothing.
   if (mCurrentCamera.sameCamera(mTargetCamera))
   {
      mCameraMoving = false;
      return;
   }
   mInterpolationTime = seconds;
   mMoveProgress = 0.0f;
   mStartCamera = mCurrentCamera;
   mUndoCameras.push_back(mCurrentCamera);
   // Index 0 is the oldest entry; dropping it keeps the list within MaxUndoCameras.
   if (mUndoCameras.size() > MaxUndoCameras)
      mUndoCameras.erase(U32(0));
   mCameraMoving = true;
   // Zero seconds jumps to the target at once. The undo entry is already stored, so the jump can
   // be undone too.
   if (seconds == 0.0f)
      completeCameraMove();
}

// Freezes the view where it is by making the current camera the target; completeCameraMove copies
// the other way and jumps to the end.
void m2dSceneWindow::stopCameraMove()
{
   if (refusedWhileMounted("stopCameraMove") || !mCameraMoving)
      return;
   mTargetCamera = mCurrentCamera;
   mCameraMoving = false;
   mViewDirty = true;
}

void m2dSceneWindow::completeCameraMove()
{
   if (refusedWhileMounted("completeCameraMove") || !mCameraMoving)
      return;
   mCurrentCamera = mTargetCamera;
   mCameraMoving = false;
   mViewDirty = true;
}

void m2dSceneWindow::undoCameraMove(F32 seconds)
{
   if (refusedWhileMounted("undoCameraMove") || mUndoCameras.empty())
      return;
   // Must come before the target is loaded from the undo list, because stopping a move overwrites
   // mTargetCamera. The undo itself adds no entry, so it can't be undone in turn.
   stopCameraMove();
   mInterpolationTime = seconds;
   mMoveProgress = 0.0f;
   mCameraMoving = true;
   mStartCamera = mCurrentCamera;
   mTargetCamera = mUndoCameras.last();
   mUndoCameras.pop_back();
   if (seconds == 0.0f)
      completeCameraMove();
}

void m2dSceneWindow::advanceCameraMove()
{
   const m2dSceneGraph* graph = mSceneGraph;
   const F32 frameTime = graph ? graph->getFrameTime() : 0.0f;
   // A time changed to 0 or less during the move would divide by it: the move ends.
   if (mInterpolationTime > 0.0f)
      mMoveProgress += frameTime / mInterpolationTime;
   else
      mMoveProgress = 1.0f;
   // With a time of 2 seconds and frames of 0.5, progress grows by 0.25 and the fourth call ends
   // the move. The end copies the target rather than interpolating, so the camera lands on it
   // exactly.
   if (mMoveProgress >= 1.0f)
   {
      completeCameraMove();
      return;
   }
   m2dInterpolateCamera(mInterpolationMode, mStartCamera, mTargetCamera, mMoveProgress, mCurrentCamera);
   mViewDirty = true;
   calculateCurrentView();
}

//------------------------------------------------------------------------------
// Mounting

void m2dSceneWindow::mount(m2dSceneObject* object, const m2dVector& offset, F32 force, bool sendToMount)
{
   // A move has to be stopped before mCameraMounted is set, since stopCameraMove refuses
   // afterwards. When already mounted, the old object's node is removed first.
   if (mCameraMounted)
      releaseMountedObject();
   else
      stopCameraMove();
   mMountOffset = offset;
   mMountForce = force;
   mMountLinkPoint = object->addLinkPoint(offset);
   mMountedObject = object;
   object->setCameraMountWindow(this);
   mCameraMounted = true;
   if (sendToMount)
   {
      // Centres the view on the node at once; otherwise followMount brings it there.
      const m2dVector& node = object->getMountNode(S32(mMountLinkPoint))->world;
      mCurrentCamera.x = node.x - mCurrentCamera.width * 0.5f;
      mCurrentCamera.y = node.y - mCurrentCamera.height * 0.5f;
      mViewDirty = true;
   }
}

void m2dSceneWindow::dismount()
{
   if (mCameraMounted)
      releaseMountedObject();
}

void m2dSceneWindow::dismountMe(m2dSceneObject* object)
{
   if (!mCameraMounted)
      return;
   if (mMountedObject != object)
   {
      Con::warnf("m2dSceneWindow::dismountMe() - Object is not mounted by the camera!");
      return;
   }
   releaseMountedObject();
}

void m2dSceneWindow::releaseMountedObject()
{
   if (m2dSceneObject* object = mMountedObject)
   {
      object->removeMountNode(S32(mMountLinkPoint));
      // Another window may have mounted the same object since, and its back pointer must then
      // stay.
      if (object->getCameraMountWindow() == this)
         object->setCameraMountWindow(nullptr);
   }
   mMountedObject = nullptr;
   mCameraMounted = false;
}

void m2dSceneWindow::followMount(F32 dt)
{
   m2dSceneObject* object = mMountedObject;
   const m2dLinkPoint* node = object ? object->getMountNode(S32(mMountLinkPoint)) : nullptr;
   if (!node)
   {
      // The object was deleted outside any scene: nothing told the camera.
      releaseMountedObject();
      return;
   }
   const m2dVector target(node->world.x - mCurrentCamera.width * 0.5f, node->world.y - mCurrentCamera.height * 0.5f);
   mViewDirty = true;
   // Without a positive force the camera is locked to the node.
   if (mMountForce <= 0.0f)
   {
      mCurrentCamera.x = target.x;
      mCurrentCamera.y = target.y;
      return;
   }
   const m2dVector corner(mCurrentCamera.x, mCurrentCamera.y);
   m2dVector step = target - corner;
   const F32 distance = step.len();
   // At distance 10, dt 0.1 and force 2 the step is 2, and the next one is taken from the
   // remaining 8, so the camera slows as it nears. Below the tolerance the step keeps its full
   // length, which spares rescaling a vector of almost no length.
   if (distance >= m2dTolerance)
      step.setLength(distance * dt * mMountForce);
   // When dt * force reaches 1 the step would meet or pass the target, so the target itself is
   // taken.
   const m2dVector next = step.len() < distance ? corner + step : target;
   mCurrentCamera.x = next.x;
   mCurrentCamera.y = next.y;
}

//------------------------------------------------------------------------------
// Shakes and limits

void m2dSceneWindow::startCameraShake(F32 magnitude, F32 seconds)
{
   if (!m2dIsNotZero(magnitude) && !m2dIsNotZero(seconds))
   {
      stopCameraShake();
      return;
   }
   mShakeTimeLeft = seconds;
   // The sign and the fraction are dropped: -5.7 becomes 5.
   mShakeMagnitude = std::trunc(std::fabs(magnitude));
   // Magnitude 10 over 2 seconds fades by 5 per second and so runs out together with the time.
   mShakeFadePerSecond = mShakeMagnitude / seconds;
   mShakeActive = true;
}

void m2dSceneWindow::stopCameraShake()
{
   mShakeActive = false;
   mShakeOffset.set(0.0f, 0.0f);
   mShakePixels.set(0.0f, 0.0f);
}

void m2dSceneWindow::drawShakeOffset(const RectI& updateRect)
{
   // The offset reaches half the magnitude each way: at magnitude 10, a random 0.75 gives (1.5 -
   // 1) * 5 = 2.5 pixels.
   const F32 halfRange = mShakeMagnitude * 0.5f;
   mShakePixels.x = (gSceneRandom.randF() * 2.0f - 1.0f) * halfRange;
   mShakePixels.y = (gSceneRandom.randF() * 2.0f - 1.0f) * halfRange;
   // Converts pixels to view units: 2.5 pixels in a view 100 wide on 800 pixels is 0.3125. The
   // minimum of 1 avoids dividing by an empty extent.
   mShakeOffset.x = mShakePixels.x * mCurrentCamera.viewWidth / F32(std::max(updateRect.extent.x, 1));
   mShakeOffset.y = mShakePixels.y * mCurrentCamera.viewHeight / F32(std::max(updateRect.extent.y, 1));
}

void m2dSceneWindow::decayShake(F32 dt)
{
   mShakeTimeLeft -= dt;
   if (mShakeTimeLeft > 0.0f)
      mShakeMagnitude = std::max(0.0f, mShakeMagnitude - dt * mShakeFadePerSecond);
   else
      stopCameraShake();
}

void m2dSceneWindow::setViewLimitOn(const m2dVector& min, const m2dVector& max)
{
   mViewLimits = m2dViewLimits{true, min.x, min.y, max.x, max.y};
   mViewDirty = true;
}

// Only the flag is cleared; the limits themselves stay stored.
void m2dSceneWindow::setViewLimitOff()
{
   mViewLimits.on = false;
   mViewDirty = true;
}
