#pragma once
// The root control: stands for the game window, holds the content and the dialogs
// stacked above it in layers, turns the platform's input and mouse-move events into
// control events, keeps the software cursor and renders one frame per time event.
#include "gui/core/guiControl.h"
#include "math/mPoint.h"

struct InputEvent;
struct MouseMoveEvent;

class GuiCanvas : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiCanvas();
   ~GuiCanvas() override;

   void setFirstResponder(GuiControl* firstResponder) override;
   using GuiControl::mouseLock;
   using GuiControl::mouseUnlock;

   // ---- Mouse control ----
   virtual void findMouseControl(const GuiEvent& event);
   virtual void refreshMouseControl();

   // ---- Frames and update regions ----
   virtual void renderFrame(bool preRenderOnly, bool bufferSwap = true);
   virtual void paint();
   virtual void swapBuffers();
   virtual void addUpdateRegion(Point2I pos, Point2I ext);
   virtual void resetUpdateRegions();
   virtual void buildUpdateUnion(RectI* updateUnion);

   // ---- Content and dialogs ----
   virtual void setContentControl(GuiControl* gui);
   virtual GuiControl* getContentControl();
   virtual void pushDialogControl(GuiControl* gui, S32 layer = 0);
   virtual void popDialogControl(GuiControl* gui = nullptr);
   virtual void popDialogLayer(S32 layer = 0);

   // ---- Cursor ----
   virtual void setRenderFront(bool front) { mRenderFront = front; }
   virtual void setDefaultCursor(GuiCursor* cursor) { mDefaultCursor = cursor; }
   virtual bool isCursorON() { return mCursorEnabled; }
   virtual void setCursorON(bool onOff);
   virtual void setCursorPos(const Point2I& pt);
   virtual Point2I getCursorPos();
   virtual void setCursorSensitivity(F32 value) { mPixelsPerMickey = value; }
   virtual void showCursor(bool state) { mShowCursor = state; }
   virtual bool isCursorShown() { return mShowCursor; }

   // ---- Input ----
   virtual bool processInputEvent(const InputEvent* event);
   virtual void processMouseMoveEvent(const MouseMoveEvent* event);
   virtual void mouseLock(GuiControl* lockingControl);
   virtual void mouseUnlock(GuiControl* lockingControl);
   virtual GuiControl* getMouseControl() { return mMouseControl; }
   virtual GuiControl* getMouseLockedControl() { return mMouseCapturedControl; }
   virtual bool isMouseButtonDown() { return mMouseButtonDown; }
   virtual bool isMouseRightButtonDown() { return mMouseRightButtonDown; }
   virtual void checkLockMouseMove(const GuiEvent& event);
   virtual void rootMouseUp(const GuiEvent& event);
   virtual void rootMouseDown(const GuiEvent& event);
   virtual void rootMouseMove(const GuiEvent& event);
   virtual void rootMouseDragged(const GuiEvent& event);
   virtual void rootRightMouseDown(const GuiEvent& event);
   virtual void rootRightMouseUp(const GuiEvent& event);
   virtual void rootRightMouseDragged(const GuiEvent& event);
   virtual void rootMiddleMouseDown(const GuiEvent& event);
   virtual void rootMiddleMouseUp(const GuiEvent& event);
   virtual void rootMiddleMouseDragged(const GuiEvent& event);
   virtual void rootMouseWheelUp(const GuiEvent& event);
   virtual void rootMouseWheelDown(const GuiEvent& event);
   virtual void tabNext();
   virtual void tabPrev();
   virtual void addAcceleratorKey(GuiControl* ctrl, U32 index, U32 keyCode, U32 modifier);

   const GuiEvent& getLastEvent() const { return mLastEvent; }
   GuiCursor* getDefaultCursor() const { return mDefaultCursor; }
   /// The rectangle united from this frame's update requests.
   const RectI& getCurrentUpdateRect() const { return mUpdateRects[2]; }

   /// The one canvas, or null.
   static GuiCanvas* get() { return smCanvas; }

   /// What a frame hands to others: the display's buffer swap, and the online layer's
   /// login overlay (null while there is no online manager or its overlay is off).
   struct FrameHooks
   {
      bool (*swapBuffers)();
      void (*drawLoginOverlay)();
   };
   static FrameHooks& frameHooks();

   DECLARE_CONOBJECT(GuiCanvas);

private:
   struct AccKeyMap
   {
      SimObjectPtr<GuiControl> ctrl;
      U32 index;
      U32 keyCode;
      U32 modifier;
   };

   /// Empties the accelerator table and rebuilds it from the top child down, stopping
   /// after the first modal child (or after the top child alone).
   void rebuildAccelerators(bool topChildOnly);
   /// Makes gui the first responder, telling the previous one when it changed.
   void replaceFirstResponder(GuiControl* gui);
   /// Dispatches a cursor move to the mouse-locked or hovered control.
   void dispatchCursorMove();
   /// Counts clicks for a button press (0 left, 1 right, 2 middle).
   void countClick(U32 button);
   /// Moves one cursor axis by `movement` scaled, clamped to 0 .. limit - 1.
   static F32 moveAxis(F32 position, F32 movement, S32 limit);
   /// The first accelerator entry matching the last event's key, or -1.
   S32 findAccelerator(U32 widenedModifiers) const;
   /// The event record with its point at the cursor position.
   GuiEvent cursorEvent() const;

   RectI mUpdateRects[3]; ///< two previous frames, then the current one
   F32 mPixelsPerMickey;
   bool mCursorEnabled;
   bool mShowCursor;
   bool mRenderFront;
   Point2F mCursorPt;
   Point2I mLastCursorPt;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   SimObjectPtr<GuiCursor> mLastCursor;
   bool mLastCursorEnabled;
   SimObjectPtr<GuiControl> mMouseCapturedControl;
   SimObjectPtr<GuiControl> mMouseControl;
   bool mMouseButtonDown;
   bool mMouseRightButtonDown;
   bool mMouseMiddleButtonDown;
   GuiEvent mLastEvent;
   U8 mLastMouseClickCount;
   U32 mLastMouseDownTime;
   bool mLeftMouseLast;
   bool mMiddleMouseLast;
   Vector<AccKeyMap> mAcceleratorMap;

   static GuiCanvas* smCanvas;
};
