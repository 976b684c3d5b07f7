/*
 * Acts as the root of the control tree: it turns raw keyboard and mouse events into calls on its
 * children, which are stacked as layers with the topmost last. The first responder sees an event
 * first; then a key tries tabbing and accelerators, while a mouse event goes to the captured
 * control or the one under the cursor. The handlers share mLastEvent, the cursor position and the
 * button flags. Handlers may delete or move controls, so pointers are tested again after such
 * calls. Layer changes end by resetting the update regions, accelerators and hovered control.
 */
#include "gui/core/guiCanvas.h"

#include "console/console.h"
#include "console/objects/simDeferredDelete.h"
#include "platform/event.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(GuiCanvas);

// The first canvas constructed while this is null; a later one does not replace it.
GuiCanvas* GuiCanvas::smCanvas = nullptr;

namespace
{
constexpr U32 DoubleClickMs = 500;
constexpr U32 OtherButtonRepeatMs = 50;
constexpr U32 TabKey = 2;
constexpr U8 ShiftKeys = 0x03;
constexpr U8 ControlKeys = 0x0C;
constexpr U8 AltKeys = 0x30;

/// Any key of a pair sets both, as accelerators are registered.
U32 widenModifiers(U8 modifier)
{
   // A modifier of 0x01 becomes 0x03 and 0x05 becomes 0x0F, so either key of a pair matches the
   // same accelerator entry.
   U32 widened = 0;
   if (modifier & ShiftKeys)
      widened |= ShiftKeys;
   if (modifier & ControlKeys)
      widened |= ControlKeys;
   if (modifier & AltKeys)
      widened |= AltKeys;
   return widened;
}

// Takes in controls that have just been removed from the canvas; without a GuiGroup it does
// nothing.
void moveToGuiGroup(GuiControl* control)
{
   SimGroup* guiGroup = nullptr;
   if (Sim::findObject("GuiGroup", guiGroup))
      guiGroup->addObject(control);
}
} // namespace

GuiCanvas::GuiCanvas()
   : mPixelsPerMickey(1.0f), mCursorEnabled(true), mShowCursor(true), mRenderFront(false), mCursorPt(0, 0),
     mLastCursorPt(0, 0), mLastCursorEnabled(false), mMouseButtonDown(false), mMouseRightButtonDown(false),
     mMouseMiddleButtonDown(false), mLastMouseClickCount(0), mLastMouseDownTime(0), mLeftMouseLast(false),
     mMiddleMouseLast(false)
{
   mBounds.set(0, 0, 640, 480);
   mAwake = true;
   if (!smCanvas)
      smCanvas = this;
}

GuiCanvas::~GuiCanvas()
{
   if (smCanvas == this)
      smCanvas = nullptr;
}

//------------------------------------------------------------------------------
// Cursor

void GuiCanvas::setCursorON(bool onOff)
{
   mCursorEnabled = onOff;
   // The hovered control is forgotten without an onMouseLeave, so once the cursor is back the next
   // lookup sends a fresh onMouseEnter.
   if (!mCursorEnabled)
      mMouseControl = nullptr;
}

void GuiCanvas::setCursorPos(const Point2I& pt)
{
   // Only the stored position changes; controls learn of it when the next event or
   // refreshMouseControl looks up what is under the cursor.
   mCursorPt.set(F32(pt.x), F32(pt.y));
}

Point2I GuiCanvas::getCursorPos()
{
   return Point2I(S32(mCursorPt.x), S32(mCursorPt.y));
}

GuiEvent GuiCanvas::cursorEvent() const
{
   // Modifiers and click count come from the last event, but the point is read from the cursor,
   // because setCursorPos does not update mLastEvent.
   GuiEvent event = mLastEvent;
   event.mousePoint.set(S32(mCursorPt.x), S32(mCursorPt.y));
   return event;
}

F32 GuiCanvas::moveAxis(F32 position, F32 movement, S32 limit)
{
   // Through a 64-bit integer: a huge movement must clamp, not overflow.
   const F64 moved = F64(position) + F64(movement);
   // The fraction is dropped and the result kept in 0 to limit - 1: with a limit of 640, 630 + 25
   // gives 639. The lower bound is applied last, so a limit of 0 gives 0 and not -1.
   S64 whole = moved > 4e18 ? S64(4e18) : moved < -4e18 ? S64(-4e18) : S64(moved);
   if (whole > limit - 1)
      whole = limit - 1;
   if (whole < 0)
      whole = 0;
   return F32(whole);
}

//------------------------------------------------------------------------------
// Input events

bool GuiCanvas::processInputEvent(const InputEvent* event)
{
   // Opened ahead of the first handler call and held until the return, so it spans all the script
   // that the handlers run.
   SimDeferredDelete::Scope deferFrees;
   // An event taken here leaves mLastEvent, the cursor and the button flags untouched.
   if (mFirstResponder && mFirstResponder->onInputEvent(*event))
      return true;

   if (event->deviceType == InputEvent::KeyboardDevice)
   {
      mLastEvent.ascii = event->ascii;
      mLastEvent.modifier = event->modifier;
      mLastEvent.keyCode = U8(event->objectCode);
      const U32 widened = widenModifiers(event->modifier);
      if (event->action == InputEvent::Make)
      {
         // For a press the focused control comes first, then tabbing, then the accelerators, so a
         // text field can keep keys that would otherwise trigger an accelerator.
         if (mFirstResponder && mFirstResponder->onKeyDown(mLastEvent))
            return true;
         if (mCursorEnabled && mLastEvent.keyCode == TabKey && size() > 0)
         {
            // Shift steps back even with other modifiers held, while stepping forward needs none
            // at all; Control with Tab therefore falls through to the accelerators.
            if (event->modifier & ShiftKeys)
            {
               tabPrev();
               return true;
            }
            if (event->modifier == 0)
            {
               tabNext();
               return true;
            }
         }
         const S32 index = findAccelerator(widened);
         if (index < 0)
            return false;
         // A matching entry uses up the key even when its control pointer is null. The map is not
         // read again after the call, since the handler may cause it to be rebuilt.
         if (GuiControl* control = mAcceleratorMap[index].ctrl)
            control->acceleratorKeyPress(mAcceleratorMap[index].index);
         return true;
      }
      if (event->action == InputEvent::Break)
      {
         if (mFirstResponder && mFirstResponder->onKeyUp(mLastEvent))
            return true;
         const S32 index = findAccelerator(widened);
         if (index < 0)
            return false;
         if (GuiControl* control = mAcceleratorMap[index].ctrl)
            control->acceleratorKeyRelease(mAcceleratorMap[index].index);
         return true;
      }
      if (event->action == InputEvent::Repeat)
      {
         // Repeats reverse the order of a press: accelerators come first and the first responder
         // gets what is left. Its answer is ignored and the repeat counts as handled either way.
         const S32 index = findAccelerator(widened);
         if (index >= 0)
         {
            if (GuiControl* control = mAcceleratorMap[index].ctrl)
               control->acceleratorKeyPress(mAcceleratorMap[index].index);
            return true;
         }
         if (mFirstResponder)
            mFirstResponder->onKeyRepeat(mLastEvent);
         return true;
      }
      return false;
   }

   // With the cursor off, mouse events are reported as unhandled; only the first responder has
   // seen them.
   if (event->deviceType != InputEvent::MouseDevice || !mCursorEnabled)
      return false;
   mLastEvent.modifier = event->modifier;
   switch (event->objectType)
   {
      case InputEvent::XAxisObject:
      case InputEvent::YAxisObject:
      {
         const Point2I old = getCursorPos();
         const F32 movement = mPixelsPerMickey * event->value;
         if (event->objectType == InputEvent::XAxisObject)
            mCursorPt.x = moveAxis(mCursorPt.x, movement, mBounds.extent.x);
         else
            mCursorPt.y = moveAxis(mCursorPt.y, movement, mBounds.extent.y);
         // Compared in whole pixels, so a cursor held at the edge of the canvas sends no further
         // moves.
         if (getCursorPos() != old)
         {
            mLastEvent.mousePoint = getCursorPos();
            dispatchCursorMove();
         }
         return true;
      }
      case InputEvent::ZAxisObject:
         mLastEvent.mousePoint = getCursorPos();
         // A value of 0 counts as up. The wheel is reported as unhandled even after a control
         // received it, unlike axis and button events.
         if (event->value < 0)
            rootMouseWheelDown(mLastEvent);
         else
            rootMouseWheelUp(mLastEvent);
         return false;
      case InputEvent::ButtonObject:
      {
         mLastEvent.mousePoint = getCursorPos();
         // Buttons count from 0: left, right, middle. Others are refused before any flag or click
         // count changes.
         const S32 button = S32(event->objectCode) - InputEvent::FirstButtonCode;
         if (button < 0 || button > 2)
            return false;
         if (event->action == InputEvent::Make)
         {
            // Counted before the handlers run, because they read the click count from the event
            // passed to them.
            countClick(U32(button));
            if (button == 0)
               rootMouseDown(mLastEvent);
            else if (button == 1)
               rootRightMouseDown(mLastEvent);
            else
               rootMiddleMouseDown(mLastEvent);
         }
         else if (event->action == InputEvent::Break)
         {
            if (button == 0)
               rootMouseUp(mLastEvent);
            else if (button == 1)
               rootRightMouseUp(mLastEvent);
            else
               rootMiddleMouseUp(mLastEvent);
         }
         return true;
      }
      default:
         return false;
   }
}

void GuiCanvas::processMouseMoveEvent(const MouseMoveEvent* event)
{
   if (!mCursorEnabled)
      return;
   SimDeferredDelete::Scope deferFrees;
   mLastEvent.modifier = event->modifier;
   // The scale applies to the distance from the current position: from 100 to a reported 110, a
   // scale of 1 gives 110 and 0.5 gives 105. Unlike the axis events, this dispatches even when the
   // cursor stays on the same pixel.
   mCursorPt.x = moveAxis(mCursorPt.x, (F32(event->x) - mCursorPt.x) * mPixelsPerMickey, mBounds.extent.x);
   mCursorPt.y = moveAxis(mCursorPt.y, (F32(event->y) - mCursorPt.y) * mPixelsPerMickey, mBounds.extent.y);
   mLastEvent.mousePoint = getCursorPos();
   dispatchCursorMove();
}

void GuiCanvas::dispatchCursorMove()
{
   // With several buttons down one drag is sent, chosen in the order left, right, middle.
   if (mMouseButtonDown)
      rootMouseDragged(mLastEvent);
   else if (mMouseRightButtonDown)
      rootRightMouseDragged(mLastEvent);
   else if (mMouseMiddleButtonDown)
      rootMiddleMouseDragged(mLastEvent);
   else
      rootMouseMove(mLastEvent);
}

void GuiCanvas::countClick(U32 button)
{
   const U32 now = Platform::getVirtualMilliseconds();
   // Measured from the last press of any button; the unsigned subtraction stays right when the
   // millisecond counter wraps.
   const U32 elapsed = now - mLastMouseDownTime;
   if (button == 0)
   {
      // Left presses at 1000, 1400 and 2000 ms count 1, 2 and 1, since the last gap of 600 is over
      // the limit. A gap of exactly 500 still continues the run.
      if (mLeftMouseLast)
         mLastMouseClickCount = elapsed > DoubleClickMs ? 1 : U8(mLastMouseClickCount + 1);
      else
      {
         mLeftMouseLast = true;
         mLastMouseClickCount = 1;
      }
   }
   else if (button == 1)
   {
      // The first right press after a left one starts again at 1, however quickly it follows.
      if (mLeftMouseLast)
      {
         mLeftMouseLast = false;
         mLastMouseClickCount = 1;
      }
      else
         mLastMouseClickCount = elapsed > OtherButtonRepeatMs ? 1 : U8(mLastMouseClickCount + 1);
   }
   else
   {
      if (mMiddleMouseLast)
      {
         mMiddleMouseLast = false;
         mLastMouseClickCount = 1;
      }
      else
         mLastMouseClickCount = elapsed > OtherButtonRepeatMs ? 1 : U8(mLastMouseClickCount + 1);
   }
   mLastMouseDownTime = now;
   mLastEvent.mouseClickCount = mLastMouseClickCount;
}

// The first match wins. As rebuildAccelerators starts with the topmost child, its entries go
// before those of the layers below. Modifiers must be equal, so entries have to hold both bits of
// a pair.
S32 GuiCanvas::findAccelerator(U32 widenedModifiers) const
{
   for (U32 i = 0; i < mAcceleratorMap.size(); i++)
   {
      const AccKeyMap& entry = mAcceleratorMap[i];
      if (entry.keyCode == mLastEvent.keyCode && entry.modifier == widenedModifiers)
         return S32(i);
   }
   return -1;
}

//------------------------------------------------------------------------------
// Root mouse handlers

void GuiCanvas::rootMouseDown(const GuiEvent& event)
{
   // Set before the capture test, so that later moves are sent as drags with or without a capture.
   mMouseButtonDown = true;
   if (GuiControl* locked = mMouseCapturedControl)
   {
      locked->onMouseDown(event);
      return;
   }
   // Handlers run script that may change the children: walk a weak snapshot.
   Vector<SimObjectPtr<GuiControl>> layers;
   for (SimObject* object : *this)
      layers.push_back(static_cast<GuiControl*>(object));
   for (U32 i = layers.size(); i-- > 0;)
   {
      GuiControl* layer = layers[i];
      // Passes over a layer that was deleted or has left the canvas since the snapshot was taken.
      if (!layer || layer->getGroup() != this)
         continue;
      GuiControl* hit = layer->findHitControl(event.mousePoint);
      // An inactive control with a modal profile still takes the press and so shields the layers
      // below; an inactive one that is not modal lets the search go on to the next layer down.
      if (hit->isActive() || (hit->getControlProfile() && hit->getControlProfile()->mModal))
      {
         hit->onMouseDown(event);
         return;
      }
   }
}

void GuiCanvas::rootMouseUp(const GuiEvent& event)
{
   mMouseButtonDown = false;
   if (GuiControl* locked = mMouseCapturedControl)
   {
      locked->onMouseUp(event);
      return;
   }
   // Without a capture the release goes to the control now under the cursor, which need not be the
   // one that was pressed.
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMouseUp(event);
}

void GuiCanvas::rootRightMouseDown(const GuiEvent& event)
{
   mMouseRightButtonDown = true;
   if (GuiControl* locked = mMouseCapturedControl)
      return locked->onRightMouseDown(event);
   // Unlike the left press, this one goes to the hovered control and does not search the layers.
   // The lookup can run leave and enter handlers, so mMouseControl is read only afterwards.
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onRightMouseDown(event);
}

void GuiCanvas::rootRightMouseUp(const GuiEvent& event)
{
   mMouseRightButtonDown = false;
   if (GuiControl* locked = mMouseCapturedControl)
      return locked->onRightMouseUp(event);
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onRightMouseUp(event);
}

void GuiCanvas::rootMiddleMouseDown(const GuiEvent& event)
{
   mMouseMiddleButtonDown = true;
   if (GuiControl* locked = mMouseCapturedControl)
      return locked->onMiddleMouseDown(event);
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMiddleMouseDown(event);
}

void GuiCanvas::rootMiddleMouseUp(const GuiEvent& event)
{
   mMouseMiddleButtonDown = false;
   if (GuiControl* locked = mMouseCapturedControl)
      return locked->onMiddleMouseUp(event);
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMiddleMouseUp(event);
}

void GuiCanvas::rootMouseMove(const GuiEvent& event)
{
   if (mMouseCapturedControl)
   {
      // The enter or leave sent here may end the capture, so the captured control is read again.
      // The move ends here in either case and is not passed to the control under the cursor.
      checkLockMouseMove(event);
      if (GuiControl* locked = mMouseCapturedControl)
         locked->onMouseMove(event);
      return;
   }
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMouseMove(event);
}

void GuiCanvas::rootMouseDragged(const GuiEvent& event)
{
   if (mMouseCapturedControl)
   {
      checkLockMouseMove(event);
      if (GuiControl* locked = mMouseCapturedControl)
         locked->onMouseDragged(event);
      return;
   }
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMouseDragged(event);
}

void GuiCanvas::rootRightMouseDragged(const GuiEvent& event)
{
   if (mMouseCapturedControl)
   {
      checkLockMouseMove(event);
      if (GuiControl* locked = mMouseCapturedControl)
         locked->onRightMouseDragged(event);
      return;
   }
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onRightMouseDragged(event);
}

void GuiCanvas::rootMiddleMouseDragged(const GuiEvent& event)
{
   if (mMouseCapturedControl)
   {
      checkLockMouseMove(event);
      if (GuiControl* locked = mMouseCapturedControl)
         locked->onMiddleMouseDragged(event);
      return;
   }
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMiddleMouseDragged(event);
}

void GuiCanvas::rootMouseWheelUp(const GuiEvent& event)
{
   // A capture takes the wheel wherever the cursor is, with no enter or leave check.
   if (GuiControl* locked = mMouseCapturedControl)
   {
      locked->onMouseWheelUp(event);
      return;
   }
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMouseWheelUp(event);
}

void GuiCanvas::rootMouseWheelDown(const GuiEvent& event)
{
   if (GuiControl* locked = mMouseCapturedControl)
   {
      locked->onMouseWheelDown(event);
      return;
   }
   findMouseControl(event);
   if (GuiControl* control = mMouseControl)
      control->onMouseWheelDown(event);
}

//------------------------------------------------------------------------------
// Enter, leave and capture

void GuiCanvas::findMouseControl(const GuiEvent& event)
{
   if (size() == 0)
   {
      mMouseControl = nullptr;
      return;
   }
   GuiControl* hit = findHitControl(event.mousePoint);
   if (hit == mMouseControl)
      return;
   // Held weakly because the leave handler may delete the control about to be entered;
   // mMouseControl then becomes null and no enter is sent. Until the leave handler returns,
   // mMouseControl still names the old control.
   SimObjectPtr<GuiControl> entered = hit;
   if (GuiControl* old = mMouseControl)
      old->onMouseLeave(event);
   mMouseControl = entered;
   if (GuiControl* control = mMouseControl)
      control->onMouseEnter(event);
}

void GuiCanvas::refreshMouseControl()
{
   // For changes beneath a resting cursor, such as a dialog that opens or closes, where no mouse
   // event would update the hovered control.
   findMouseControl(cursorEvent());
}

// Needs a capture to be in place. During one, only the captured control hears of enter and leave:
// going from it to a second control sends it a leave, going on to a third sends nothing, and
// coming back sends it an enter. mMouseControl follows the cursor throughout.
void GuiCanvas::checkLockMouseMove(const GuiEvent& event)
{
   GuiControl* hit = findHitControl(event.mousePoint);
   if (hit == mMouseControl)
      return;
   SimObjectPtr<GuiControl> newMouseControl = hit;
   GuiControl* locked = mMouseCapturedControl;
   if (mMouseControl == locked)
      locked->onMouseLeave(event);
   else if (hit == locked)
      locked->onMouseEnter(event);
   mMouseControl = newMouseControl;
}

void GuiCanvas::mouseLock(GuiControl* lockingControl)
{
   // The first capture holds until it is released; a second request is ignored, even from another
   // control.
   if (mMouseCapturedControl)
      return;
   mMouseCapturedControl = lockingControl;
   GuiControl* hovered = mMouseControl;
   // The control that loses the mouse is told, but mMouseControl keeps naming it; mouseUnlock
   // sends it an enter if the cursor is still over it then.
   if (hovered && hovered != lockingControl)
      hovered->onMouseLeave(cursorEvent());
}

void GuiCanvas::mouseUnlock(GuiControl* lockingControl)
{
   // Only the control that holds the capture can release it.
   if (mMouseCapturedControl != lockingControl)
      return;
   const GuiEvent event = cursorEvent();
   GuiControl* hit = findHitControl(event.mousePoint);
   if (hit != lockingControl)
   {
      mMouseControl = hit;
      hit->onMouseEnter(event);
   }
   // Tested again because the enter handler ran while the capture was still in place and may have
   // changed it.
   if (mMouseCapturedControl == lockingControl)
      mMouseCapturedControl = nullptr;
}

//------------------------------------------------------------------------------
// Focus and tabbing

void GuiCanvas::setFirstResponder(GuiControl* firstResponder)
{
   GuiControl* previous = mFirstResponder;
   Parent::setFirstResponder(firstResponder);
   // Compared after the parent has run, so a control that keeps the focus is not told that it lost
   // it.
   if (previous && previous != mFirstResponder)
      previous->onLoseFirstResponder();
}

// Writes the field directly, without the parent's handling and without telling the new control.
// Null is accepted and leaves no control with the focus.
void GuiCanvas::replaceFirstResponder(GuiControl* gui)
{
   SimObjectPtr<GuiControl> previous = mFirstResponder;
   mFirstResponder = gui;
   if (previous && previous != mFirstResponder)
      previous->onLoseFirstResponder();
}

void GuiCanvas::tabNext()
{
   GuiControl* top = static_cast<GuiControl*>(last());
   if (!top)
      return;
   SimObjectPtr<GuiControl> previous = mFirstResponder;
   // Tabbing stays within the topmost layer and wraps from its last control to its first. When
   // that leads back to the current control, nothing happens.
   GuiControl* found = top->findNextTabable(mFirstResponder);
   if (!found)
      found = top->findFirstTabable();
   if (!found || found == previous)
      return;
   found->becomeFirstResponder();
   if (previous)
      previous->onLoseFirstResponder();
}

void GuiCanvas::tabPrev()
{
   GuiControl* top = static_cast<GuiControl*>(last());
   if (!top)
      return;
   SimObjectPtr<GuiControl> previous = mFirstResponder;
   // Mirrors tabNext, wrapping from the first control to the last.
   GuiControl* found = top->findPrevTabable(mFirstResponder);
   if (!found)
      found = top->findLastTabable();
   if (!found || found == previous)
      return;
   found->becomeFirstResponder();
   if (previous)
      previous->onLoseFirstResponder();
}

void GuiCanvas::addAcceleratorKey(GuiControl* ctrl, U32 index, U32 keyCode, U32 modifier)
{
   // Key code 0 means that there is no key, so nothing is stored. Duplicates are stored, but
   // findAccelerator returns the earlier one.
   if (keyCode == 0 || !ctrl)
      return;
   AccKeyMap entry;
   entry.ctrl = ctrl;
   entry.index = index;
   entry.keyCode = keyCode;
   entry.modifier = modifier;
   mAcceleratorMap.push_back(entry);
}

void GuiCanvas::rebuildAccelerators(bool topChildOnly)
{
   mAcceleratorMap.clear();
   // Walks from the top down and stops after the first modal child, so a modal dialog turns off
   // the accelerators of everything beneath it. With topChildOnly the topmost child is the only
   // one asked.
   for (U32 i = size(); i-- > 0;)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      child->buildAcceleratorMap();
      if (topChildOnly || (child->getControlProfile() && child->getControlProfile()->mModal))
         break;
   }
}

//------------------------------------------------------------------------------
// Content and dialogs

GuiControl* GuiCanvas::getContentControl()
{
   return static_cast<GuiControl*>(first());
}

void GuiCanvas::setContentControl(GuiControl* gui)
{
   if (!gui)
      return;
   SimDeferredDelete::Scope deferFrees;
   SimObjectPtr<GuiControl> content = gui;
   // Collected first and removed afterwards, because removal changes the list being walked. Only
   // layer 0 is replaced; dialogs on other layers stay open.
   Vector<SimObjectPtr<GuiControl>> dropped;
   for (SimObject* object : *this)
   {
      GuiControl* child = static_cast<GuiControl*>(object);
      if (child != gui && child->getLayer() == 0)
         dropped.push_back(child);
   }
   for (GuiControl* child : dropped)
   {
      // Removing one child may have deleted or moved another.
      if (child && child->getGroup() == this)
      {
         removeObject(child);
         moveToGuiGroup(child);
      }
   }
   if (!content)
      return;
   // A dialog shown over the content (the console) keeps the keyboard.
   GuiControl* top = static_cast<GuiControl*>(last());
   SimObjectPtr<GuiControl> dialogResponder = top && top != content ? top->getFirstResponder() : nullptr;
   GuiControl* contentResponder = content->findFirstTabable();
   // The focus is settled before the content is added, and set again below if a dialog should keep
   // it.
   replaceFirstResponder(dialogResponder ? dialogResponder.getObject() : contentResponder);
   if (!content)
      return;
   if (first() != content)
   {
      addObject(content);
      // A failed wake deletes the control.
      if (!content || content->getGroup() != this)
         return;
      // Content belongs at the front of the list, beneath the dialogs; getContentControl relies on
      // that.
      reOrder(content, first());
      // Waking may have moved the keyboard into the content.
      if (dialogResponder)
         replaceFirstResponder(dialogResponder);
   }
   resetUpdateRegions();
   rebuildAccelerators(false);
   refreshMouseControl();
}

void GuiCanvas::pushDialogControl(GuiControl* gui, S32 layer)
{
   if (!gui)
      return;
   SimDeferredDelete::Scope deferFrees;
   SimObjectPtr<GuiControl> dialog = gui;
   gui->setLayer(layer);
   addObject(gui);
   if (!dialog || dialog->getGroup() != this)
      return;
   // Keeps the children in ascending layer order, the newest on top within its layer: pushing
   // layer 10 onto 0, 10, 99 gives 0, 10, 10, 99.
   for (SimObject* object : *this)
   {
      GuiControl* child = static_cast<GuiControl*>(object);
      if (child->getLayer() > layer)
      {
         reOrder(dialog, child);
         break;
      }
   }
   dialog->onDialogPush();
   // The push handler may already have deleted the dialog.
   if (!dialog)
      return;
   replaceFirstResponder(dialog->findFirstTabable());
   resetUpdateRegions();
   // Asks only the topmost child, which is another dialog when one on a higher layer covers this
   // one.
   rebuildAccelerators(true);
   refreshMouseControl();
}

void GuiCanvas::popDialogControl(GuiControl* gui)
{
   if (size() == 0)
      return;
   // Null stands for the topmost child; a control that is not on this canvas is ignored.
   if (!gui)
      gui = static_cast<GuiControl*>(last());
   else if (gui->getGroup() != this)
      return;
   SimDeferredDelete::Scope deferFrees;
   SimObjectPtr<GuiControl> dialog = gui;
   gui->onDialogPop();
   // The pop handler may have deleted the dialog or taken it off the canvas itself.
   if (dialog && dialog->getGroup() == this)
   {
      removeObject(dialog);
      moveToGuiGroup(dialog);
   }
   GuiControl* top = static_cast<GuiControl*>(last());
   // The layer now on top gets back its own first responder, or nobody has the focus when the
   // canvas is empty.
   replaceFirstResponder(top ? top->getFirstResponder() : nullptr);
   resetUpdateRegions();
   rebuildAccelerators(true);
   refreshMouseControl();
}

void GuiCanvas::popDialogLayer(S32 layer)
{
   for (U32 i = size(); i-- > 0;)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (child->getLayer() == layer)
      {
         popDialogControl(child);
         // Closes just the topmost dialog of the layer; the walk must end here because the list
         // has changed under the index.
         return;
      }
   }
}

//------------------------------------------------------------------------------
// Update regions

void GuiCanvas::addUpdateRegion(Point2I pos, Point2I ext)
{
   RectI& current = mUpdateRects[2];
   // A width of 0 marks the slot as empty. Otherwise it grows to the box around both areas: 20 x
   // 20 at (10, 10) joined with 10 x 10 at (50, 5) gives 50 x 25 at (10, 5).
   if (current.extent.x != 0)
   {
      const S32 left = pos.x < current.point.x ? pos.x : current.point.x;
      const S32 top = pos.y < current.point.y ? pos.y : current.point.y;
      const S32 rightA = current.point.x + current.extent.x, rightB = pos.x + ext.x;
      const S32 bottomA = current.point.y + current.extent.y, bottomB = pos.y + ext.y;
      const S32 right = rightA > rightB ? rightA : rightB;
      const S32 bottom = bottomA > bottomB ? bottomA : bottomB;
      current.set(left, top, right - left, bottom - top);
   }
   else
      current = RectI(pos, ext);
}

void GuiCanvas::resetUpdateRegions()
{
   // Filling all three slots makes the next three calls of buildUpdateUnion cover the whole
   // canvas.
   mUpdateRects[0] = mBounds;
   mUpdateRects[1] = mBounds;
   mUpdateRects[2] = mBounds;
}

void GuiCanvas::buildUpdateUnion(RectI* updateUnion)
{
   S32 left = mUpdateRects[0].point.x, top = mUpdateRects[0].point.y;
   S32 right = left + mUpdateRects[0].extent.x, bottom = top + mUpdateRects[0].extent.y;
   for (U32 i = 1; i < 3; i++)
   {
      const RectI& r = mUpdateRects[i];
      if (r.point.x < left)
         left = r.point.x;
      if (r.point.y < top)
         top = r.point.y;
      if (r.point.x + r.extent.x > right)
         right = r.point.x + r.extent.x;
      if (r.point.y + r.extent.y > bottom)
         bottom = r.point.y + r.extent.y;
   }
   updateUnion->set(left, top, right - left, bottom - top);
   // The slots move down one after the union is taken and the newest is emptied, so an added
   // region is part of three successive unions before it drops out.
   mUpdateRects[0] = mUpdateRects[1];
   mUpdateRects[1] = mUpdateRects[2];
   mUpdateRects[2].set(0, 0, 0, 0);
}
