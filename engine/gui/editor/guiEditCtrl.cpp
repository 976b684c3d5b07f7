/*
 * Lets a user edit a GUI layout in place: controls under a content control are picked, moved,
 * sized, aligned, reordered, deleted and copied through a file. Mouse down picks a state (sizing,
 * moving, marquee or idle), dragging acts on it and mouse up returns to idle; getCursor and
 * onRender read the same state. The selection holds weak references, and the add set is the
 * control whose children are being worked on and which receives new ones. Callbacks tell script of
 * changes and may delete controls or the editor, hence the weak references and the alive() checks
 * after them.
 */
#include "gui/editor/guiEditCtrl.h"

#include "console/console.h"
#include "console/objects/simDeferredDelete.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "platform/scriptConversions.h"
#include "platformSDL/keyCodes.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_CONOBJECT(GuiEditCtrl);

namespace
{
std::string idText(const SimObject* object)
{
   return std::to_string(S32(object->getId()));
}

bool shiftHeld(const GuiEvent& event)
{
   return (event.modifier & ModShift) != 0;
}

/// The knob corners and centres of a rectangle.
struct KnobPoints
{
   // The right and bottom edges are the last pixels inside the rectangle, hence the - 1. With x 10
   // and width 20, left is 10, right is 29 and cx is 39 >> 1 = 19.
   explicit KnobPoints(const RectI& rect)
      : left(rect.point.x), top(rect.point.y), right(rect.point.x + rect.extent.x - 1),
        bottom(rect.point.y + rect.extent.y - 1), cx((left + right) >> 1), cy((top + bottom) >> 1)
   {
   }
   S32 left, top, right, bottom, cx, cy;
};

/// One axis of sizing by an edge knob: the low edge moves the position and keeps the
/// far edge; the high edge changes only the size. Both stop at the minimum size.
void sizeAxis(bool lowEdge, bool highEdge, S32 mouse, S32 minimum, S32& position, S32& size)
{
   if (lowEdge)
   {
      // The size must be worked out before position is overwritten, since it needs the old one.
      // With position 100, size 50, minimum 8 and the mouse at 145, size becomes 5 and position
      // 145; the minimum then pulls position back to 142 with size 8, so the far edge stays at
      // 150.
      size = size + position - mouse;
      position = mouse;
      if (size < minimum)
      {
         position = mouse + size - minimum;
         size = minimum;
      }
   }
   else if (highEdge)
      size = std::max(mouse - position, minimum);
}
} // namespace

GuiEditCtrl::GuiEditCtrl()
   : mLastMousePos(0, 0), mSelectionAnchor(0, 0), mDragStart(-1, -1), mMouseState(Idle), mSizingKnob(NoKnob)
{
   mActive = true;
}

void GuiEditCtrl::onRemove()
{
   // An editor deleted while awake leaves no dangling global behind.
   if (gAwakeGuiEditor == this)
   {
      gGuiEditorAwake = false;
      gAwakeGuiEditor = nullptr;
   }
   Parent::onRemove();
}

//------------------------------------------------------------------------------
// Selection bookkeeping

void GuiEditCtrl::pruneSelection()
{
   // Walks from the end so that erasing an entry does not shift one still to be looked at.
   for (U32 i = mSelection.size(); i-- > 0;)
   {
      if (mSelection[i].control.isNull())
         mSelection.erase(i);
   }
}

// The result holds raw pointers, good only until something deletes a control. Callers that go on
// to run script copy them into weak references first, as justify does.
Vector<GuiControl*> GuiEditCtrl::getSelection()
{
   pruneSelection();
   Vector<GuiControl*> controls;
   for (const Selected& entry : mSelection)
      controls.push_back(entry.control);
   return controls;
}

bool GuiEditCtrl::isSelected(GuiControl* control)
{
   // Dead entries are not pruned here, and one would match a null control, so prune before asking
   // about a control that may be null.
   for (const Selected& entry : mSelection)
   {
      if (entry.control == control)
         return true;
   }
   return false;
}

void GuiEditCtrl::appendWithCallback(GuiControl* control)
{
   // The entry goes in before the callback, so script already finds the control selected. The
   // callback may delete the control or this editor, so callers check alive() before they add
   // more.
   mSelection.push_back({control, control->getPosition()});
   Con::executef(this, 2, "onAddSelected", idText(control).c_str());
}

void GuiEditCtrl::clearSelectionWithCallback()
{
   // Script is told first, while the old selection can still be read; the list is emptied
   // afterwards, which also drops entries the callback added.
   Con::executef(this, 1, "onClearSelected");
   mSelection.clear();
}

void GuiEditCtrl::reportSingleSelection()
{
   // Dead entries must go first, or one live control beside a deleted one would count as two and
   // onSelect would not be sent.
   pruneSelection();
   if (mSelection.size() == 1)
      Con::executef(this, 2, "onSelect", idText(mSelection[0].control).c_str());
}

GuiControl* GuiEditCtrl::addSetOrContent()
{
   // The add set is a weak reference, so it becomes null again when its control is deleted; work
   // then falls back to the content control. The result is still null when there is no content.
   if (mCurrentAddSet.isNull())
      mCurrentAddSet = mContentControl;
   return mCurrentAddSet;
}

GuiControl* GuiEditCtrl::getCurrentAddSet()
{
   return mCurrentAddSet;
}

void GuiEditCtrl::replaceSelection(GuiControl* control)
{
   // The old selection goes even when control is null or locked, so passing null simply deselects.
   // The content control is never selected here; choosing it makes it the add set instead.
   clearSelectionWithCallback();
   if (!control || !alive())
      return;
   if (control == mContentControl)
   {
      mCurrentAddSet = mContentControl;
      return;
   }
   if (!control->isLocked())
      appendWithCallback(control);
}

void GuiEditCtrl::setRoot(GuiControl* root)
{
   mContentControl = root;
   // Both references change before the callback, so script handling onClearSelected already sees
   // the new root as the add set.
   mCurrentAddSet = root;
   clearSelectionWithCallback();
}

void GuiEditCtrl::addNewCtrl(GuiControl* control)
{
   SimDeferredDelete::Scope deferFrees;
   // Adding the control and the clear callback can both run script, so a weak reference shows
   // whether the control still exists before it is selected.
   SimObjectPtr<GuiControl> added = control;
   GuiControl* addSet = addSetOrContent();
   if (!addSet)
      return;
   addSet->addObject(control);
   clearSelectionWithCallback();
   if (alive() && !added.isNull() && !added->isLocked())
      appendWithCallback(added);
}

// Adds without a callback and without checking for a lock or an existing entry, so adding one id
// twice gives two entries. An id that finds no control is ignored.
void GuiEditCtrl::addSelection(S32 id)
{
   GuiControl* control = nullptr;
   if (Sim::findObject(SimObjectId(id), control))
      mSelection.push_back({control, control->getPosition()});
}

void GuiEditCtrl::removeSelection(S32 id)
{
   GuiControl* control = nullptr;
   if (!Sim::findObject(SimObjectId(id), control))
      return;
   for (U32 i = 0; i < mSelection.size(); i++)
   {
      if (mSelection[i].control == control)
      {
         // Only the first matching entry goes, so a control entered twice stays selected once.
         mSelection.erase(i);
         return;
      }
   }
}

void GuiEditCtrl::clearSelection()
{
   mSelection.clear();
}

// Unlike replaceSelection, this also makes the chosen control's parent the add set, so later work
// happens among its siblings, and it sends no onAddSelected.
void GuiEditCtrl::select(GuiControl* control)
{
   if (!control)
      return;
   SimObjectPtr<GuiControl> chosen = control;
   if (control == mContentControl)
   {
      mCurrentAddSet = control;
      clearSelectionWithCallback();
      return;
   }
   clearSelectionWithCallback();
   if (!alive() || chosen.isNull())
      return;
   mCurrentAddSet = chosen->getParent();
   if (!chosen->isLocked())
      mSelection.push_back({chosen, chosen->getPosition()});
}

void GuiEditCtrl::setCurrentAddSet(GuiControl* control)
{
   // Choosing the current add set again leaves the selection alone; a real change clears it, since
   // the selection belongs to the set being left.
   if (control == mCurrentAddSet)
      return;
   SimObjectPtr<GuiControl> chosen = control;
   clearSelectionWithCallback();
   mCurrentAddSet = chosen;
}

void GuiEditCtrl::setEditorActive(bool on)
{
   mActive = on;
   clearSelectionWithCallback();
   // Dropping the add set makes editing start again from the content control, which
   // addSetOrContent fills in at the next use.
   if (mActive && mAwake)
      mCurrentAddSet = nullptr;
}

void GuiEditCtrl::selectAll()
{
   // Takes the direct children of the add set only, and does nothing without one rather than
   // falling back to the content control.
   GuiControl* addSet = mCurrentAddSet;
   if (!addSet)
      return;
   // Script run by the callbacks may delete objects, and addSet is still used as a raw pointer
   // after the first one, so frees are held back for the whole method.
   SimDeferredDelete::Scope deferFrees;
   clearSelectionWithCallback();
   // Callbacks may change the add set's children: walk a weak snapshot.
   Vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *addSet)
      children.push_back(static_cast<GuiControl*>(object));
   for (GuiControl* child : children)
   {
      if (!alive())
         return;
      if (child && !child->isLocked())
         appendWithCallback(child);
   }
}

std::string GuiEditCtrl::getSelectedText()
{
   pruneSelection();
   std::string text;
   for (const Selected& entry : mSelection)
   {
      // Each id is followed by a blank, the last one too: controls 12 and 15 give "12 15 ", and no
      // selection gives an empty text.
      text += idText(entry.control);
      text += ' ';
   }
   return text;
}

//------------------------------------------------------------------------------
// Moving, sizing, alignment and order

void GuiEditCtrl::moveSelection(Point2I delta)
{
   SimDeferredDelete::Scope deferFrees;
   pruneSelection();
   // Resizing can run script that changes the selection, so the loop walks its own weak copy
   // instead of mSelection.
   Vector<SimObjectPtr<GuiControl>> controls;
   for (const Selected& entry : mSelection)
      controls.push_back(entry.control);
   for (GuiControl* control : controls)
   {
      if (control)
         control->resize(control->getPosition() + delta, control->getExtent());
   }
   if (alive())
      reportSingleSelection();
}

void GuiEditCtrl::justify(S32 mode)
{
   const Vector<GuiControl*> controls = getSelection();
   if (controls.size() < 2)
      return;
   // The extremes are seeded so that the first control replaces them all. Positions are relative
   // to a control's parent, so the shared bounds only make sense for controls with the same
   // parent.
   S32 left = S32_MAX, right = S32_MIN, top = S32_MAX, bottom = S32_MIN, totalWidth = 0, totalHeight = 0;
   for (GuiControl* control : controls)
   {
      const RectI& r = control->getBounds();
      left = std::min(left, r.point.x);
      right = std::max(right, r.point.x + r.extent.x);
      top = std::min(top, r.point.y);
      bottom = std::max(bottom, r.point.y + r.extent.y);
      totalWidth += r.extent.x;
      totalHeight += r.extent.y;
   }
   const S32 boundsWidth = right - left;
   const S32 boundsHeight = bottom - top;
   SimDeferredDelete::Scope deferFrees;
   // Resizing may run script that deletes a control: move through weak references.
   Vector<SimObjectPtr<GuiControl>> order;
   for (GuiControl* control : controls)
      order.push_back(control);
   auto place = [](GuiControl* control, S32 x, S32 y) {
      if (control)
         control->resize(Point2I(x, y), control->getExtent());
   };

   if (mode == SpaceVertical || mode == SpaceHorizontal)
   {
      const bool vertical = mode == SpaceVertical;
      // Sorting comes before any move, while the references are still known to be live. Being
      // stable, it keeps selection order for controls at the same position.
      std::stable_sort(order.begin(), order.end(), [vertical](const SimObjectPtr<GuiControl>& a,
                                                             const SimObjectPtr<GuiControl>& b) {
         return vertical ? a->getPosition().y < b->getPosition().y : a->getPosition().x < b->getPosition().x;
      });
      // The first and last controls stay in place and the free room is shared between them. Widths
      // 20, 30 and 10 across 100 pixels leave 40, a gap of 20, and positions 0, 40 and 90.
      // Overlapping controls give a negative gap, so the division must stay signed; a remainder is
      // left before the last control.
      const S32 gap = ((vertical ? boundsHeight - totalHeight : boundsWidth - totalWidth)) / S32(order.size() - 1);
      S32 at = vertical ? top : left;
      for (const SimObjectPtr<GuiControl>& entry : order)
      {
         GuiControl* control = entry;
         if (!control)
            continue;
         // Copied before the move, because script run by the resize may delete the control while
         // its extent is still needed to advance. A control already gone is skipped and takes up
         // no room.
         const Point2I extent = control->getExtent();
         if (vertical)
            place(control, control->getPosition().x, at);
         else
            place(control, at, control->getPosition().y);
         at += (vertical ? extent.y : extent.x) + gap;
      }
      return;
   }
   for (const SimObjectPtr<GuiControl>& entry : order)
   {
      GuiControl* control = entry;
      if (!control)
         continue;
      const Point2I p = control->getPosition();
      const Point2I e = control->getExtent();
      switch (mode)
      {
      case JustifyLeft: place(control, left, p.y); break;
      // Half the spare width goes on the left, rounded down: with left 10, bounds 100 wide and a
      // control of 31, x is 10 + (69 >> 1) = 44.
      case JustifyCenter: place(control, left + ((boundsWidth - e.x) >> 1), p.y); break;
      case JustifyRight: place(control, right - e.x, p.y); break;
      case JustifyTop: place(control, p.x, top); break;
      case JustifyBottom: place(control, p.x, bottom - e.y); break;
      // An unknown mode leaves at the first control, before anything has moved.
      default: return;
      }
   }
}

void GuiEditCtrl::bringToFront()
{
   pruneSelection();
   // Child order is drawing order: with no target the control goes to the end of the set and is
   // drawn over its siblings. pushToBack puts it ahead of the first child instead.
   if (mSelection.size() == 1 && mCurrentAddSet)
      mCurrentAddSet->reOrder(mSelection[0].control);
}

void GuiEditCtrl::pushToBack()
{
   pruneSelection();
   if (mSelection.size() == 1 && mCurrentAddSet && mCurrentAddSet->size())
      mCurrentAddSet->reOrder(mSelection[0].control, mCurrentAddSet->first());
}

void GuiEditCtrl::deleteSelection()
{
   // Each control once: duplicates and children of a deleted parent are gone by the
   // time their entry comes up, which the weak references show.
   Vector<Selected> doomed = mSelection;
   // Emptied before the first delete, so script run by a deletion does not find a half-deleted
   // selection. No onClearSelected is sent.
   mSelection.clear();
   SimDeferredDelete::Scope deferFrees;
   for (const Selected& entry : doomed)
   {
      // While frees are held back, a deleted control may still be reachable through its reference,
      // so isDeleted is asked as well to avoid deleting it twice.
      if (GuiControl* control = entry.control; control && !control->isDeleted())
         control->deleteObject();
   }
}

//------------------------------------------------------------------------------
// Clipboard files

void GuiEditCtrl::saveSelection(const char* fileName)
{
   const Vector<GuiControl*> controls = getSelection();
   if (controls.empty() || !gResourceManager)
      return;
   // A set only refers to its members, so the controls keep their parent while they are being
   // saved and outlive the set's deletion below.
   SimSet* clipboard = new SimSet;
   if (!clipboard->registerObject())
   {
      delete clipboard;
      return;
   }
   Sim::getRootGroup()->addObject(clipboard);
   // The name is written to the file with the set, and loadSelection finds the set by it after
   // running the file.
   clipboard->assignName("guiClipboard");
   for (GuiControl* control : controls)
      clipboard->addObject(control);
   FileStream stream;
   // The depth check comes first, so a selection that is refused never opens the file and leaves
   // an earlier clipboard file as it was.
   if (!clipboard->refuseTooDeepToSave("GuiEditCtrl::saveSelection", 0) &&
       gResourceManager->openFileForWrite(stream, fileName, File::Write))
      clipboard->write(stream, 0);
   clipboard->deleteObject();
}

void GuiEditCtrl::loadSelection(const char* fileName)
{
   if (!addSetOrContent())
      return;
   SimDeferredDelete::Scope deferFrees;
   // Running the file builds the saved controls again inside a new guiClipboard set. Script in it
   // may do anything, so the editor is checked before the set is looked up.
   Con::executef(2, "exec", fileName);
   SimSet* clipboard = nullptr;
   if (!alive() || !Sim::findObject("guiClipboard", clipboard))
      return;
   SimObjectPtr<SimSet> set = clipboard;
   if (clipboard->size())
   {
      clearSelectionWithCallback();
      // Adding controls and the callbacks can change the clipboard set, so its members are listed
      // first. Objects that are not GUI controls are left out.
      Vector<SimObjectPtr<GuiControl>> members;
      for (SimObject* object : *clipboard)
      {
         if (GuiControl* control = dynamic_cast<GuiControl*>(object))
            members.push_back(control);
      }
      for (GuiControl* control : members)
      {
         // Read again for each control, because a callback may have changed or deleted the add set
         // since the last one.
         GuiControl* addSet = mCurrentAddSet;
         if (!alive() || !addSet)
            break;
         if (!control)
            continue;
         SimObjectPtr<GuiControl> copy = control;
         addSet->addObject(control);
         if (!copy.isNull())
            appendWithCallback(copy);
      }
   }
   // Deleted even when it was empty or the loop stopped early, so no old set keeps the clipboard
   // name for the next load.
   if (!set.isNull())
      set->deleteObject();
}

//------------------------------------------------------------------------------
// Waking, activation and cursors

bool GuiEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   gGuiEditorAwake = true;
   gAwakeGuiEditor = this;
   setEditorActive(true);
   return true;
}

void GuiEditCtrl::onSleep()
{
   // Only the registered editor clears the globals; if another editor has woken since, they belong
   // to it and must stay.
   if (gAwakeGuiEditor == this)
   {
      gGuiEditorAwake = false;
      gAwakeGuiEditor = nullptr;
   }
   Parent::onSleep();
}

void GuiEditCtrl::onPreRender()
{
   // Knobs, guide lines and the marquee can change without a child control asking for a redraw, so
   // the editor asks each time.
   setUpdate();
}

bool GuiEditCtrl::loadEditorCursors()
{
   // The two arrays pair up by index, so they must keep the same order and the count used by the
   // loop below.
   SimObjectPtr<GuiCursor>* slots[] = {&mDefaultCursor, &mLeftRightCursor, &mUpDownCursor,
                                       &mNWSECursor,    &mNESWCursor,      &mMoveCursor};
   const char* names[] = {"DefaultCursor", "LeftRightCursor", "UpDownCursor",
                          "NWSECursor",    "NESWCursor",      "MoveCursor"};
   bool all = true;
   for (U32 i = 0; i < 6; i++)
   {
      // Found cursors are kept and missing ones are looked up again at the next call, as is one
      // deleted since. The result is true only with all six present.
      if (slots[i]->isNull())
      {
         GuiCursor* cursor = nullptr;
         Sim::findObject(names[i], cursor);
         *slots[i] = cursor;
      }
      all = all && !slots[i]->isNull();
   }
   return all;
}

RectI GuiEditCtrl::editorRectOf(GuiControl* control) const
{
   // Goes through canvas coordinates, so it works however deeply the control is nested.
   return RectI(globalToLocalCoord(control->localToGlobalCoord(Point2I(0, 0))), control->getExtent());
}

void GuiEditCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastGuiEvent)
{
   showCursor = true;
   pruneSelection();
   if (mSelection.size() == 1 && loadEditorCursors())
   {
      // During a sizing drag the grabbed knob decides the cursor, because the mouse can leave the
      // knob once the control stops at its minimum size.
      S32 knob = mMouseState == SizingSelection
                    ? mSizingKnob
                    : getSizingKnob(globalToLocalCoord(lastGuiEvent.mousePoint), editorRectOf(mSelection[0].control));
      switch (knob)
      {
      case LeftKnob | TopKnob:
      case RightKnob | BottomKnob: cursor = mNWSECursor; break;
      case RightKnob | TopKnob:
      case LeftKnob | BottomKnob: cursor = mNESWCursor; break;
      case LeftKnob:
      case RightKnob: cursor = mLeftRightCursor; break;
      case TopKnob:
      case BottomKnob: cursor = mUpDownCursor; break;
      default: cursor = nullptr; break;
      }
   }
   // A knob's cursor chosen above wins over the move cursor. With several controls selected the
   // switch is skipped, so cursor still holds what the caller passed in.
   if (mMouseState == MovingSelection && !cursor)
      cursor = mMoveCursor;
}

S32 GuiEditCtrl::getSizingKnob(Point2I point, const RectI& rect)
{
   const KnobPoints k(rect);
   // The first match wins, which matters when knobs overlap on a small control. With left 0, cx 2
   // and right 4, a point at x 2 on the top edge is within reach of three knobs and takes the
   // upper-left one.
   const struct
   {
      S32 x, y, knob;
   } knobs[] = {
      {k.left, k.top, LeftKnob | TopKnob},      {k.cx, k.top, TopKnob},        {k.right, k.top, RightKnob | TopKnob},
      {k.left, k.bottom, LeftKnob | BottomKnob}, {k.cx, k.bottom, BottomKnob}, {k.right, k.bottom, RightKnob | BottomKnob},
      {k.left, k.cy, LeftKnob},                 {k.right, k.cy, RightKnob},
   };
   for (const auto& knob : knobs)
   {
      // A reach of 3 pixels each way is a 7 by 7 box, the same size as the outline drawSizingKnobs
      // draws.
      if (std::abs(point.x - knob.x) <= 3 && std::abs(point.y - knob.y) <= 3)
         return knob.knob;
   }
   return NoKnob;
}

//------------------------------------------------------------------------------
// Mouse and keys

void GuiEditCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onMouseDown(event);
      return;
   }
   if (mContentControl.isNull())
      return;
   SimDeferredDelete::Scope deferFrees;
   becomeFirstResponder();
   // The lock brings the drag and the release here even when the mouse leaves the editor;
   // onMouseUp gives it back.
   mouseLock();
   mLastMousePos = globalToLocalCoord(event.mousePoint);
   pruneSelection();

   // Knobs are tested before controls because they reach past the control's edges, where a hit
   // test would find something else.
   if (mSelection.size() == 1)
   {
      const S32 knob = getSizingKnob(mLastMousePos, editorRectOf(mSelection[0].control));
      if (knob != NoKnob)
      {
         mSizingKnob = knob;
         mMouseState = SizingSelection;
         return;
      }
   }
   GuiControl* addSet = addSetOrContent();
   SimObjectPtr<GuiControl> hit = mContentControl->findHitControl(mLastMousePos, addSet->getLayer());
   const bool shift = shiftHeld(event);

   if (isSelected(hit))
   {
      if (shift)
      {
         Con::executef(this, 2, "onRemoveSelected", idText(hit).c_str());
         if (!alive())
            return;
         // The entry is searched for only after the callback, which may itself have changed the
         // selection and so moved or removed it.
         for (U32 i = 0; i < mSelection.size(); i++)
         {
            if (mSelection[i].control == hit)
            {
               mSelection.erase(i);
               break;
            }
         }
         mMouseState = Idle;
      }
      else
      {
         // Kept in canvas coordinates, unlike mLastMousePos. Together with each control's starting
         // position it is what dragSelection measures against while Shift is held.
         mDragStart = event.mousePoint;
         for (Selected& entry : mSelection)
            entry.dragStart = entry.control->getPosition();
         mMouseState = MovingSelection;
      }
   }
   else if (hit == mCurrentAddSet)
   {
      // Pressing on the add set's own background starts a marquee; with Shift the present
      // selection stays and the marquee adds to it.
      if (!shift)
         clearSelectionWithCallback();
      mSelectionAnchor = mLastMousePos;
      mMouseState = DragSelecting;
   }
   else
   {
      // Shift extends the selection only among the add set's children, so controls picked by mouse
      // share a parent. A hit elsewhere makes that control's parent the add set and starts a new
      // selection.
      if (shift && hit->getParent() == mCurrentAddSet)
      {
         if (!hit->isLocked())
            appendWithCallback(hit);
      }
      else if (hit != mContentControl)
      {
         mCurrentAddSet = hit->getParent();
         clearSelectionWithCallback();
         if (alive() && !hit.isNull() && !hit->isLocked())
            appendWithCallback(hit);
      }
      mMouseState = Idle;
   }
   if (!alive() || hit.isNull())
      return;
   // The control gets the mouse position in the editor's coordinates, with the editor's canvas
   // origin passed beside it.
   GuiEvent editorEvent = event;
   editorEvent.mousePoint = mLastMousePos;
   hit->onMouseDownEditor(editorEvent, localToGlobalCoord(Point2I(0, 0)));
}

void GuiEditCtrl::sizeSelection(const GuiEvent& event)
{
   GuiControl* addSet = mCurrentAddSet;
   if (mSelection.empty() || !addSet)
      return;
   GuiControl* control = mSelection[0].control;
   // A control's position is relative to its parent, so the mouse is converted to the add set's
   // coordinates rather than the editor's.
   const Point2I p = addSet->globalToLocalCoord(event.mousePoint);
   Point2I position = control->getPosition();
   Point2I extent = control->getExtent();
   const Point2I minimum = control->getMinExtent();
   // The knob is a set of edge bits, so a corner sizes both axes, while an edge knob leaves the
   // other axis with both flags false and unchanged.
   sizeAxis(mSizingKnob & LeftKnob, mSizingKnob & RightKnob, p.x, minimum.x, position.x, extent.x);
   sizeAxis(mSizingKnob & TopKnob, mSizingKnob & BottomKnob, p.y, minimum.y, position.y, extent.y);
   SimObjectPtr<GuiControl> sized = control;
   control->resize(position, extent);
   if (!sized.isNull() && mCurrentAddSet)
      mCurrentAddSet->childResized(sized);
   if (alive() && !sized.isNull())
      Con::executef(this, 2, "onSelect", idText(sized).c_str());
}

void GuiEditCtrl::dragSelection(const GuiEvent& event, Point2I mousePoint)
{
   if (mSelection.empty())
      return;
   Point2I delta = mousePoint - mLastMousePos;
   if (shiftHeld(event))
   {
      // Shift keeps a moved group on its starting row or column until the mouse
      // leaves a band of 9 pixels on either side of where the move began.
      const Point2I d = event.mousePoint - mDragStart;
      // Resizing may run script that changes the selection, so the loops walk a copy that also
      // keeps the starting positions.
      Vector<Selected> entries = mSelection;
      if (d.y > -10 && d.y < 10)
      {
         for (const Selected& entry : entries)
         {
            GuiControl* control = entry.control;
            if (control && control->getPosition().y != entry.dragStart.y)
               control->resize(Point2I(control->getPosition().x, entry.dragStart.y), control->getExtent());
         }
         delta.y = 0;
      }
      if (d.x > -10 && d.x < 10)
      {
         for (const Selected& entry : entries)
         {
            GuiControl* control = entry.control;
            if (control && control->getPosition().x != entry.dragStart.x)
               control->resize(Point2I(entry.dragStart.x, control->getPosition().y), control->getExtent());
         }
         delta.x = 0;
      }
   }
   moveSelection(delta);
   // Advances by the movement applied, not to the mouse, so movement held back by the band is made
   // up later. Press at y 100 and hold Shift: at 105 delta.y is 0 and the last position stays 100;
   // at 112 the band is left and the group moves the full 12.
   mLastMousePos += delta;
}

void GuiEditCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!mActive)
      return;
   SimDeferredDelete::Scope deferFrees;
   // Called for its effect: a deleted add set is replaced by the content control before
   // sizeSelection needs it.
   addSetOrContent();
   const Point2I mousePoint = globalToLocalCoord(event.mousePoint);
   pruneSelection();
   // Sizing leaves mLastMousePos alone, moving advances it by the movement applied, and otherwise
   // it follows the mouse, which stretches the marquee from its anchor.
   if (mMouseState == SizingSelection)
      sizeSelection(event);
   else if (mMouseState == MovingSelection)
      dragSelection(event, mousePoint);
   else
      mLastMousePos = mousePoint;
}

RectI GuiEditCtrl::getMarqueeRect() const
{
   const S32 x0 = std::min(mSelectionAnchor.x, mLastMousePos.x), x1 = std::max(mSelectionAnchor.x, mLastMousePos.x);
   const S32 y0 = std::min(mSelectionAnchor.y, mLastMousePos.y), y1 = std::max(mSelectionAnchor.y, mLastMousePos.y);
   // Both corners belong to the marquee, hence the + 1: x from 4 to 10 is 7 wide, and a press
   // without a drag gives a single pixel.
   return RectI(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void GuiEditCtrl::onMouseUp(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onMouseUp(event);
      return;
   }
   SimDeferredDelete::Scope deferFrees;
   mouseUnlock();
   mDragStart.set(-1, -1);
   mLastMousePos = globalToLocalCoord(event.mousePoint);

   if (mMouseState == DragSelecting && mCurrentAddSet)
   {
      const RectI marquee = getMarqueeRect();
      Vector<SimObjectPtr<GuiControl>> children;
      for (SimObject* object : *mCurrentAddSet)
         children.push_back(static_cast<GuiControl*>(object));
      for (GuiControl* child : children)
      {
         if (!alive())
            return;
         if (!child)
            continue;
         const Point2I upperLeft = globalToLocalCoord(child->localToGlobalCoord(Point2I(0, 0)));
         // The last pixel inside the child, so a child must lie wholly within the marquee to be
         // taken. Those already selected are passed over to avoid second entries.
         const Point2I lowerRight = upperLeft + child->getExtent() - Point2I(1, 1);
         if (marquee.contains(upperLeft) && marquee.contains(lowerRight) && !isSelected(child) && !child->isLocked())
            appendWithCallback(child);
      }
   }
   if (!alive())
      return;
   // Runs after plain clicks and moves too, so script gets onSelect on release whenever exactly
   // one control is selected.
   reportSingleSelection();
   if (!alive())
      return;
   becomeFirstResponder();
   mMouseState = Idle;
}

void GuiEditCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onRightMouseDown(event);
      return;
   }
   if (mContentControl.isNull())
      return;
   SimDeferredDelete::Scope deferFrees;
   becomeFirstResponder();
   SimObjectPtr<GuiControl> hit = mContentControl->findHitControl(globalToLocalCoord(event.mousePoint), getLayer() - 1);
   // A right click makes the hit control itself the add set, where a left click would select it
   // and use its parent.
   if (hit != mCurrentAddSet)
   {
      clearSelectionWithCallback();
      mCurrentAddSet = hit;
   }
   if (alive() && !hit.isNull())
      hit->onRightMouseDownEditor(event, localToGlobalCoord(Point2I(0, 0)));
}

bool GuiEditCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mActive)
      return Parent::onKeyDown(event);
   // Returning false leaves keys held with Control, and those other than Backspace and Delete, for
   // something else to handle.
   if (event.modifier & ModControl)
      return false;
   if (event.keyCode != KEY_BACKSPACE && event.keyCode != KEY_DELETE)
      return false;
   SimDeferredDelete::Scope deferFrees;
   // Sent before anything is deleted, so script can still read the doomed selection or change it.
   Con::executef(this, 1, "onDelete");
   if (alive())
      deleteSelection();
   return true;
}

//------------------------------------------------------------------------------
// Drawing

void GuiEditCtrl::drawSizingKnobs(const RectI& rect, const ColorI& outline, const ColorI& fill)
{
   const KnobPoints k(rect);
   // The editor's lower-right corner in canvas coordinates, the space rect is given in as well;
   // the fainter lines end there.
   const Point2I e = localToGlobalCoord(getExtent());
   const ColorI strong = ColorF(0, 1, 0, 0.6f).toColorI();
   const ColorI weak = ColorF(0, 1, 0, 0.3f).toColorI();
   // Guide lines run from the knobs to the canvas's top and left edges, and fainter
   // ones to the editor's lower-right corner.
   if (k.left > 0 && k.top > 0)
   {
      vgxDrawLine(0, k.top, k.left, k.top, strong);
      vgxDrawLine(k.left, 0, k.left, k.top, strong);
   }
   if (k.left > 0 && k.bottom > 0)
      vgxDrawLine(0, k.bottom, k.left, k.bottom, strong);
   if (k.right > 0 && k.top > 0)
      vgxDrawLine(k.right, 0, k.right, k.top, strong);
   if (k.left < e.x && k.bottom < e.y)
      vgxDrawLine(k.left, k.bottom, k.left, e.y, weak);
   if (k.right < e.x)
   {
      if (k.bottom < e.y)
      {
         vgxDrawLine(k.right, k.bottom, k.right, e.y, weak);
         vgxDrawLine(k.right, k.bottom, e.x, k.bottom, weak);
      }
      if (k.top < e.y)
         vgxDrawLine(k.right, k.top, e.x, k.top, weak);
   }
   const Point2I knobs[] = {{k.left, k.top},  {k.left, k.cy},  {k.left, k.bottom}, {k.right, k.top},
                            {k.right, k.cy}, {k.right, k.bottom}, {k.cx, k.top},   {k.cx, k.bottom}};
   for (const Point2I& at : knobs)
   {
      // A 5 by 5 fill inside a 7 by 7 outline, both centred on the knob point.
      vgxDrawRectFill(RectI(at.x - 2, at.y - 2, 5, 5), fill);
      vgxDrawRect(RectI(at.x - 3, at.y - 3, 7, 7), outline);
   }
}

void GuiEditCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (mActive)
   {
      if (GuiControl* addSet = mCurrentAddSet)
      {
         const Point2I at = addSet->localToGlobalCoord(Point2I(0, 0));
         const Point2I size = addSet->getExtent();
         const ColorI outer(0, 0, 128, 140), middle(0, 255, 0, 140), inner(255, 255, 0, 140);
         // Five nested one-pixel frames: two outside the add set, one on its edge and two inside,
         // each a pixel further in.
         vgxDrawRect(RectI(at.x - 2, at.y - 2, size.x + 4, size.y + 4), outer);
         vgxDrawRect(RectI(at.x - 1, at.y - 1, size.x + 2, size.y + 2), outer);
         vgxDrawRect(RectI(at.x, at.y, size.x, size.y), middle);
         vgxDrawRect(RectI(at.x + 1, at.y + 1, size.x - 2, size.y - 2), inner);
         vgxDrawRect(RectI(at.x + 2, at.y + 2, size.x - 4, size.y - 4), inner);
      }
      pruneSelection();
      const ColorI black(0, 0, 0, 255), white(255, 255, 255, 255), grey(128, 128, 128, 255);
      const bool single = mSelection.size() == 1;
      const bool focused = isFirstResponder();
      for (const Selected& entry : mSelection)
      {
         GuiControl* control = entry.control;
         const ColorI outline = single ? white : black;
         // A single selection has black knobs outlined in white and a group the reverse; the fill
         // turns grey while the editor lacks the keyboard focus.
         const ColorI fill = focused ? (single ? black : white) : grey;
         drawSizingKnobs(RectI(control->localToGlobalCoord(Point2I(0, 0)), control->getExtent()), outline, fill);
      }
      if (mMouseState == DragSelecting)
      {
         RectI marquee = getMarqueeRect();
         // The marquee is kept in the editor's coordinates and needs the offset to land in the
         // right place on the canvas.
         marquee.point += offset;
         vgxDrawRect(marquee, white);
      }
   }
   // Runs whether or not editing is on, and after the marks above, so the editor's own children
   // are drawn over them.
   renderChildControls(offset, updateRect);
}
