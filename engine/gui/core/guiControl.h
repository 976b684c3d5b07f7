#pragma once
// The base of every GUI control: a rectangle in its parent's coordinates that owns
// child controls, draws through a shared profile, takes mouse and key events from the
// canvas, keeps key focus, tab order and accelerators, resizes its children by
// per-axis rules and calls script at the moments of its life.
#include "gui/core/guiTypes.h"

class GuiCanvas;
struct InputEvent;

class GuiControl : public SimGroup
{
   typedef SimGroup Parent;

public:
   enum HorizSizing : S32
   {
      horizResizeRight = 0,
      horizResizeWidth = 1,
      horizResizeLeft = 2,
      horizResizeCenter = 3,
      horizResizeRelative = 4,
   };
   enum VertSizing : S32
   {
      vertResizeBottom = 0,
      vertResizeHeight = 1,
      vertResizeTop = 2,
      vertResizeCenter = 3,
      vertResizeRelative = 4,
   };

   GuiControl();
   ~GuiControl() override;
   static void initPersistFields();

   // ---- Object model ----
   bool processArguments(S32 argc, const char** argv) override;
   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* fieldName) override;
   void inspectPreApply() override;
   void inspectPostApply() override;
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   /// Deleted while the GUI is busy: freed when the walk, event or frame is over.
   void destroySelf() override;

   // ---- Virtual operations ----
   virtual void setVisible(bool value);
   virtual void getScrollLineSizes(U32* rowHeight, U32* columnWidth);
   virtual void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastGuiEvent);
   virtual void resize(const Point2I& newPosition, const Point2I& newExtent);
   virtual void childResized(GuiControl* child);
   virtual void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent);
   virtual void onRender(Point2I offset, const RectI& updateRect);
   virtual bool onWake();
   virtual void onSleep();
   virtual void onPreRender();
   virtual void onChildRemoved(GuiControl* child);
   virtual void onChildAdded(GuiControl* child);
   virtual const char* getScriptValue();
   virtual void setScriptValue(const char* value);
   virtual bool pointInControl(const Point2I& parentCoordPoint);
   virtual GuiControl* findHitControl(const Point2I& pt, S32 initialLayer = -1);
   virtual bool onInputEvent(const InputEvent& event);
   virtual void onMouseUp(const GuiEvent& event);
   virtual void onMouseDown(const GuiEvent& event);
   virtual void onMouseMove(const GuiEvent& event);
   virtual void onMouseDragged(const GuiEvent& event);
   virtual void onMouseEnter(const GuiEvent& event);
   virtual void onMouseLeave(const GuiEvent& event);
   virtual bool onMouseWheelUp(const GuiEvent& event);
   virtual bool onMouseWheelDown(const GuiEvent& event);
   virtual void onRightMouseDown(const GuiEvent& event);
   virtual void onRightMouseUp(const GuiEvent& event);
   virtual void onRightMouseDragged(const GuiEvent& event);
   virtual void onMiddleMouseDown(const GuiEvent& event);
   virtual void onMiddleMouseUp(const GuiEvent& event);
   virtual void onMiddleMouseDragged(const GuiEvent& event);
   virtual void onMouseDownEditor(const GuiEvent& event, Point2I offset);
   virtual void onRightMouseDownEditor(const GuiEvent& event, Point2I offset);
   virtual GuiControl* findFirstTabable();
   virtual GuiControl* findLastTabable(bool firstCall = true);
   virtual GuiControl* findPrevTabable(GuiControl* curResponder, bool firstCall = true);
   virtual GuiControl* findNextTabable(GuiControl* curResponder, bool firstCall = true);
   virtual bool controlIsChild(GuiControl* child);
   virtual void setFirstResponder(GuiControl* firstResponder);
   virtual void makeFirstResponder(bool value);
   virtual void onLoseFirstResponder();
   virtual void buildAcceleratorMap();
   virtual void acceleratorKeyPress(U32 index);
   virtual void acceleratorKeyRelease(U32 index);
   virtual bool onKeyDown(const GuiEvent& event);
   virtual bool onKeyUp(const GuiEvent& event);
   virtual bool onKeyRepeat(const GuiEvent& event);
   virtual void setControlProfile(GuiControlProfile* profile);
   virtual void onAction();
   virtual void onMessage(GuiControl* sender, S32 msg);
   virtual void onDialogPush();
   virtual void onDialogPop();

   // ---- Tree ----
   GuiControl* getParent() const;
   GuiCanvas* getRoot() const;
   Point2I localToGlobalCoord(const Point2I& src) const;
   Point2I globalToLocalCoord(const Point2I& src) const;
   void awaken();
   void sleep();
   void preRender();
   void messageSiblings(S32 message);

   // ---- Update regions, mouse and focus through the root ----
   void setUpdateRegion(Point2I pos, Point2I ext);
   void setUpdate();
   bool cursorInControl() const;
   bool isMouseLocked() const;
   void mouseLock();
   void mouseUnlock();
   bool isFirstResponder() const;
   void becomeFirstResponder();
   void clearFirstResponder();
   GuiControl* getFirstResponder() const { return mFirstResponder; }
   void registerAccelerator();

   // ---- Drawing ----
   void renderChildControls(Point2I offset, const RectI& updateRect);
   /// Text in the profile's font and colour table, justified in the extent.
   void renderJustifiedText(Point2I offset, Point2I extent, const char* text);

   // ---- State ----
   void setActive(bool value);
   bool isActive() const { return mActive; }
   bool isVisible() const { return mVisible; }
   bool isAwake() const { return mAwake; }
   S32 getLayer() const { return mLayer; }
   void setLayer(S32 layer) { mLayer = layer; }
   GuiControlProfile* getControlProfile() const { return mProfile; }
   const Point2I& getPosition() const { return mBounds.point; }
   const Point2I& getExtent() const { return mBounds.extent; }
   const Point2I& getMinExtent() const { return mMinExtent; }
   const RectI& getBounds() const { return mBounds; }
   void setSizing(S32 horz, S32 vert);
   void setCommand(const char* text);
   const char* getCommand() const { return mConsoleCommand; }

   // ---- Bound variable ----
   void setVariable(const char* value);
   void setIntVariable(S32 value);
   void setFloatVariable(F32 value);
   const char* getVariable() const;

   /// Sets a registered field by name from text through its console type; false when
   /// there is no such field.
   bool setStaticField(const char* fieldName, const char* value);

   DECLARE_CONOBJECT(GuiControl);

protected:
   /// The profile the pointer names is held, so deleting it cannot free it under us.
   void syncProfileHold();
   /// Tab order kept inside this control (windows, tab pages): the child control that
   /// follows (or precedes) current, wrapping around to the first (or last); it becomes
   /// this control's first responder. Null when current is not inside.
   GuiControl* findTabableWrapping(GuiControl* current, bool firstCall, bool forward);
   /// Runs the script callback with the event's modifier bits, pointer ("x y") and click count.
   void executeMouseCallback(const char* callback, const GuiEvent& event);

   const char* mClassName;
   const char* mSuperClassName;
   GuiControlProfile* mProfile;
   bool mVisible;
   bool mActive;
   bool mAwake;
   S32 mLayer;
   RectI mBounds;
   Point2I mMinExtent;
   SimObjectPtr<GuiControl> mFirstResponder;
   S32 mHorizSizing;
   S32 mVertSizing;
   const char* mConsoleVariable;
   const char* mConsoleCommand;
   const char* mAltConsoleCommand;
   const char* mAcceleratorKey;

private:
   GuiControlProfile* mHeldProfile;

   static GuiControl* smCurResponder;
   static GuiControl* smPrevResponder;
};
