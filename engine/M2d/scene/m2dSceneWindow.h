#pragma once
// m2dSceneWindow: the GUI control through which a scene graph is seen. Its camera shows
// an area of the world with a zoom; it jumps, moves smoothly to a target (with undo),
// follows a scene object it is mounted on, shakes and stays inside view limits. Every
// frame it projects the camera's view onto the part of the screen being redrawn and
// runs the graph's render pass, with an optional statistics banner on top. Mouse
// events become script callbacks in world coordinates, on the window and on the scene
// objects under the mouse.
#include "M2d/scene/m2dCameraView.h"
#include "M2d/scene/m2dVector.h"
#include "core/color.h"
#include "core/resManager.h"
#include "gui/core/guiControl.h"

class GFont;
class m2dSceneGraph;
class m2dSceneObject;

class m2dSceneWindow : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum : U32
   {
      MaxUndoCameras = 64,
   };

   m2dSceneWindow();
   ~m2dSceneWindow() override;
   static void initPersistFields();

   bool onAdd() override;
   void onRemove() override;
   /// Marks the view for recalculation and tells script "onExtentChange".
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void onRightMouseDragged(const GuiEvent& event) override;

   // ---- The scene graph shown ------------------------------------------------------------
   m2dSceneGraph* getSceneGraph() const;
   /// Detaches from the current graph, forgets the objects under the mouse and shows
   /// this one.
   void setSceneGraph(m2dSceneGraph* graph);
   /// Shows no graph; a mounted camera lets go of its object.
   void resetSceneGraph();

   // ---- Coordinates (from the view as last calculated) ------------------------------------
   m2dVector windowToWorldPoint(const m2dVector& windowPoint) const;
   m2dVector worldToWindowPoint(const m2dVector& worldPoint) const;
   /// Recalculates the current view when the camera changed since.
   void calculateCurrentView();
   const m2dCameraView& getCurrentCamera() const { return mCurrentCamera; }
   /// The canvas rectangle of the last render, and the shake offset in window pixels.
   const RectI& getUpdateRect() const { return mUpdateRect; }
   const Point2F& getShakePixels() const { return mShakePixels; }

   // ---- Camera: each setter and move command refuses, with a warning, while mounted ------
   void setCurrentCameraArea(const RectF& area);
   void setCurrentCameraPosition(const m2dVector& centre, const m2dVector& size);
   void setCurrentCameraZoom(F32 zoom);
   void setTargetCameraArea(const RectF& area);
   void setTargetCameraPosition(const m2dVector& centre, const m2dVector& size);
   void setTargetCameraZoom(F32 zoom);
   void setCameraInterpolationTime(F32 seconds) { mInterpolationTime = seconds; }
   void setCameraInterpolationMode(m2dCameraInterpolation mode) { mInterpolationMode = mode; }
   F32 getCameraInterpolationTime() const { return mInterpolationTime; }
   /// From the current camera to the target over `seconds` of the scene's time (at once
   /// for 0); the current camera goes onto the undo stack. During a move, a new one
   /// starts from where the camera stands.
   void startCameraMove(F32 seconds);
   /// Stays where it is.
   void stopCameraMove();
   /// Jumps to the target.
   void completeCameraMove();
   /// Moves back to the camera before the last move.
   void undoCameraMove(F32 seconds);
   bool isCameraMoving() const { return mCameraMoving; }
   U32 getUndoCount() const { return mUndoCameras.size(); }

   /// Follows a link point at `offset` on the object: at once with a force of 0, else
   /// drawn towards it; with sendToMount the camera starts there.
   void mount(m2dSceneObject* object, const m2dVector& offset, F32 force, bool sendToMount);
   void dismount();
   /// Called when the object leaves its scene: dismounts when mounted on it.
   void dismountMe(m2dSceneObject* object);
   bool isCameraMounted() const { return mCameraMounted; }

   /// Shakes by up to ± magnitude / 2 pixels (whole pixels), fading to 0 over `seconds`.
   void startCameraShake(F32 magnitude, F32 seconds);
   void stopCameraShake();

   void setViewLimitOn(const m2dVector& min, const m2dVector& max);
   void setViewLimitOff();
   void setRenderMasks(U32 layerMask, U32 groupMask)
   {
      mRenderLayerMask = layerMask;
      mRenderGroupMask = groupMask;
   }
   /// The banner's font (the console font when it cannot be made) and colours.
   void setDebugBanner(const char* fontName, U32 fontSize, const ColorF& textColour, const ColorF& bannerColour);

   // ---- Mouse input -------------------------------------------------------------------------
   void setUseWindowMouseEvents(bool on);
   bool getUseWindowMouseEvents() const { return mUseWindowMouseEvents; }
   void setUseObjectMouseEvents(bool on);
   bool getUseObjectMouseEvents() const { return mUseObjectMouseEvents; }
   void setObjectMouseEventFilter(U32 groupMask, U32 layerMask, bool useInvisible);
   void setLockMouse(bool on) { mLockMouse = on; }
   bool getLockMouse() const { return mLockMouse; }
   /// The event as the window's callback and the objects' callbacks (as enabled).
   void dispatchMouseEvent(const char* callback, const GuiEvent& event);
   /// The cursor's place in world units (window pixels without a graph); (0, 0) when
   /// the window is on no canvas.
   m2dVector getMousePosition();
   /// The objects under the mouse at the last object event that are still there.
   U32 getObjectsUnderMouseCount() const;

   DECLARE_CONOBJECT(m2dSceneWindow);

private:
   /// Which cameras a setter calculates.
   enum class CameraSlot
   {
      Current,
      Target,
   };
   /// Warns (naming the method) and answers true while the camera is mounted.
   bool refusedWhileMounted(const char* method) const;
   /// The head of every camera setter: refused while mounted, else a move stops.
   bool beginCameraChange(const char* method);
   /// The common tail of the current setters: the target follows, the view is recalculated.
   void currentCameraChanged();
   /// The tail of the target setters: the target's view is recalculated.
   void targetCameraChanged();
   void calculateView(m2dCameraView& camera);
   void advanceCameraMove();
   void followMount(F32 dt);
   /// Draws the shake offset for this frame; decays the shake afterwards with decayShake.
   void drawShakeOffset(const RectI& updateRect);
   void decayShake(F32 dt);
   void releaseMountedObject();
   void renderDebugBanner(const RectI& updateRect);

   /// Locks or unlocks as asked, then dispatches.
   void handleMouse(const char* callback, const GuiEvent& event, bool objectsToo);
   void sendWindowMouseEvent(const char* callback, const GuiEvent& event);
   void sendObjectMouseEvent(const char* callback, const GuiEvent& event);
   m2dVector eventWorldPoint(const GuiEvent& event) const;

   // Script fields.
   bool mLockMouse = false;
   bool mUseWindowMouseEvents = true;
   bool mUseObjectMouseEvents = false;
   bool mRenderChildFirst = false;

   // Camera.
   m2dCameraView mCurrentCamera;
   m2dCameraView mStartCamera;
   m2dCameraView mTargetCamera;
   Vector<m2dCameraView> mUndoCameras;
   F32 mInterpolationTime = 2.0f;
   m2dCameraInterpolation mInterpolationMode = m2dCameraInterpolation::Slerp;
   F32 mMoveProgress = 0.0f;
   bool mCameraMoving = false;
   bool mViewDirty = true;
   m2dViewLimits mViewLimits;

   bool mCameraMounted = false;
   SimObjectPtr<m2dSceneObject> mMountedObject;
   U32 mMountLinkPoint = 0;
   m2dVector mMountOffset;
   F32 mMountForce = 0.0f;

   bool mShakeActive = false;
   F32 mShakeTimeLeft = 0.0f;
   F32 mShakeMagnitude = 0.0f;
   F32 mShakeFadePerSecond = 0.0f;
   Point2F mShakeOffset = {0.0f, 0.0f}; ///< world units
   Point2F mShakePixels = {0.0f, 0.0f};

   SimObjectPtr<m2dSceneGraph> mSceneGraph;
   U32 mLastRenderTime = 0;
   RectI mUpdateRect;
   U32 mRenderLayerMask = ~0u;
   U32 mRenderGroupMask = ~0u;

   // Debug banner.
   Resource<GFont> mDebugFont;
   ColorF mDebugTextColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   ColorF mDebugBannerColour = ColorF(0.0f, 0.0f, 1.0f, 0.5f);

   // Object mouse events.
   U32 mObjectMouseGroupMask = ~0u;
   U32 mObjectMouseLayerMask = ~0u;
   bool mObjectMouseUseInvisible = false;
   Vector<SimObjectPtr<m2dSceneObject>> mObjectsUnderMouse;
};
