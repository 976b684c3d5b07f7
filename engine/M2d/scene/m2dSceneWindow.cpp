// The scene window's life, the graph it shows, its coordinates and its frame.
#include "M2d/scene/m2dSceneWindow.h"

#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/core/guiEventModifiers.h"
#include "platform/platform.h"
#include "platformSDL/glBinding.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(m2dSceneWindow);

m2dSceneWindow::m2dSceneWindow() = default;

m2dSceneWindow::~m2dSceneWindow() = default;

void m2dSceneWindow::initPersistFields()
{
   Parent::initPersistFields();
   addField("lockMouse", TypeBool, Offset(mLockMouse, m2dSceneWindow));
   addField("useWindowMouseEvents", TypeBool, Offset(mUseWindowMouseEvents, m2dSceneWindow));
   addField("useObjectMouseEvents", TypeBool, Offset(mUseObjectMouseEvents, m2dSceneWindow));
   addField("renderChildFirst", TypeBool, Offset(mRenderChildFirst, m2dSceneWindow));
   publishEventModifierVariables();
}

bool m2dSceneWindow::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The starting area is 100 by 75 world units centred on the origin: -50 is half of 100, -37.5
   // half of 75.
   mCurrentCamera.x = -50.0f;
   mCurrentCamera.y = -37.5f;
   mCurrentCamera.width = 100.0f;
   mCurrentCamera.height = 75.0f;
   mCurrentCamera.zoom = 1.0f;
   mTargetCamera = mCurrentCamera;
   mViewDirty = true;
   mLastRenderTime = Platform::getVirtualMilliseconds();
   setDebugBanner(nullptr, 12, mDebugTextColour, mDebugBannerColour);
   return true;
}

void m2dSceneWindow::onRemove()
{
   // Detaching comes first, while the window is still a registered object.
   resetSceneGraph();
   Parent::onRemove();
}

void m2dSceneWindow::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   mViewDirty = true;
   Parent::resize(newPosition, newExtent);
   char text[64];
   // Taken from mBounds after the parent's resize, so script receives the bounds actually adopted
   // and not merely those requested.
   Platform::sprintf(text, sizeof(text), "%d %d %d %d", mBounds.point.x, mBounds.point.y, mBounds.extent.x,
                     mBounds.extent.y);
   Con::executef(this, 2, "onExtentChange", text);
}

//------------------------------------------------------------------------------
// The scene graph shown

m2dSceneGraph* m2dSceneWindow::getSceneGraph() const
{
   return mSceneGraph;
}

// The graph must not be null, as it is used without a test; resetSceneGraph is the way to show
// none.
void m2dSceneWindow::setSceneGraph(m2dSceneGraph* graph)
{
   resetSceneGraph();
   // These objects were recorded under the former graph and have no place in the new one.
   mObjectsUnderMouse.clear();
   graph->attachSceneWindow(this);
   mSceneGraph = graph;
   mViewDirty = true;
}

// Also works with no graph, or with one already deleted: then only the camera's mount is released.
void m2dSceneWindow::resetSceneGraph()
{
   if (m2dSceneGraph* graph = mSceneGraph)
      graph->detachSceneWindow(this);
   if (mCameraMounted)
      releaseMountedObject();
   mSceneGraph = nullptr;
}

//------------------------------------------------------------------------------
// Coordinates

m2dVector m2dSceneWindow::windowToWorldPoint(const m2dVector& windowPoint) const
{
   // The scale is world units per pixel. With 0.125 and a left edge at -50, pixel 400 lies at
   // world x 0; worldToWindowPoint reverses this, (0 + 50) / 0.125 = 400.
   return m2dVector(windowPoint.x * mCurrentCamera.scaleX + mCurrentCamera.viewMinX,
                    windowPoint.y * mCurrentCamera.scaleY + mCurrentCamera.viewMinY);
}

m2dVector m2dSceneWindow::worldToWindowPoint(const m2dVector& worldPoint) const
{
   return m2dVector((worldPoint.x - mCurrentCamera.viewMinX) / mCurrentCamera.scaleX,
                    (worldPoint.y - mCurrentCamera.viewMinY) / mCurrentCamera.scaleY);
}

void m2dSceneWindow::calculateCurrentView()
{
   calculateView(mCurrentCamera);
}

// One dirty flag serves every camera passed in, and calculating one clears it. Whoever changes a
// camera must set the flag first, or this returns with the old view.
void m2dSceneWindow::calculateView(m2dCameraView& camera)
{
   if (!mViewDirty)
      return;
   m2dCalculateCameraView(camera, mViewLimits, getExtent());
   mViewDirty = false;
}

//------------------------------------------------------------------------------
// The frame

void m2dSceneWindow::onRender(Point2I offset, const RectI& updateRect)
{
   m2dSceneGraph* graph = mSceneGraph;
   if (!graph)
      return;
   mUpdateRect = updateRect;
   if (mRenderChildFirst)
   {
      graph->setCurrentRenderWindow(nullptr);
      renderChildControls(offset, updateRect);
      // Drawing the children may have changed the clip rectangle, so the window's own is set
      // again.
      vgxSetClipRect(updateRect);
      // A child's drawing may have run script that took the graph away.
      graph = mSceneGraph;
      if (!graph)
         return;
   }
   graph->setCurrentRenderWindow(this);

   const U32 now = Platform::getVirtualMilliseconds();
   // Milliseconds to seconds. The unsigned difference stays right when the clock wraps around.
   const F32 dt = F32(now - mLastRenderTime) * 0.001f;
   mLastRenderTime = now;
   // A running move takes precedence over following a mount. Either one changes the camera before
   // the view is calculated, so this frame already shows the result.
   if (mCameraMoving)
      advanceCameraMove();
   else if (mCameraMounted)
      followMount(dt);
   calculateCurrentView();

   if (mShakeActive)
      drawShakeOffset(updateRect);
   const m2dCameraView& view = mCurrentCamera;
   // The edges belong to the part being redrawn, not to the whole control. If that part begins 80
   // pixels inside the window, with scale 0.125 and view edge -50, left is -50 + 10 = -40 plus the
   // shake.
   const F32 left = view.viewMinX + F32(updateRect.point.x - offset.x) * view.scaleX + mShakeOffset.x;
   const F32 right = view.viewMinX + F32(updateRect.point.x + updateRect.extent.x - offset.x) * view.scaleX +
                     mShakeOffset.x;
   const F32 top = view.viewMinY + F32(updateRect.point.y - offset.y) * view.scaleY + mShakeOffset.y;
   const F32 bottom = view.viewMinY + F32(updateRect.point.y + updateRect.extent.y - offset.y) * view.scaleY +
                      mShakeOffset.y;
   // Decays after the edges have used the offset, so the change counts from the next frame.
   if (mShakeActive)
      decayShake(dt);

   RectI savedViewport;
   vgxGetViewport(&savedViewport);
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   // The bottom edge has the larger world y, so y grows down the screen as in window coordinates.
   glOrtho(left, right, bottom, top, 0.0, 32.0);
   vgxSetViewport(updateRect);
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   // Drops fragments with an alpha of 0 during the scene pass; switched off again before the
   // banner and the children are drawn.
   glEnable(GL_ALPHA_TEST);
   glAlphaFunc(GL_GREATER, 0.0f);

   // The graph is given the camera's full view, even when only part of the window is being
   // redrawn.
   graph->renderScene(RectF(view.viewX, view.viewY, view.viewWidth, view.viewHeight), mRenderLayerMask,
                      mRenderGroupMask, graph->getStats());

   glDisable(GL_ALPHA_TEST);
   // Each pop acts on the current matrix mode, so the modelview matrix goes first, then the
   // projection; the mode ends on modelview.
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);

   if (graph->getDebugMask() & 1)
      renderDebugBanner(updateRect);
   if (!mRenderChildFirst)
   {
      graph->setCurrentRenderWindow(nullptr);
      renderChildControls(offset, updateRect);
   }
   setUpdate();
   // Comes last, after the banner and the children, so the caller gets back the viewport it had.
   vgxSetViewport(savedViewport);
}
