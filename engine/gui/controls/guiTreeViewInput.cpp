// Mouse, keys and drag and drop. In inspector mode every move of an item moves its
// object between sets too. Callbacks and object moves run script, so the handlers
// keep ids and find their items again after each call.
#include "gui/controls/guiTreeViewBase.h"

#include "platform/event.h"
#include "platformSDL/keyCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
bool isArrow(U8 keyCode)
{
   return keyCode == KEY_LEFT || keyCode == KEY_RIGHT || keyCode == KEY_UP || keyCode == KEY_DOWN;
}
} // namespace

//------------------------------------------------------------------------------
// Mouse-over marks

void GuiTreeViewBase::clearMouseOver(Item* item)
{
   if (item)
      item->set(Item::MouseOverBmp | Item::MouseOverText, false);
}

// Sets each mark from the hit flags, so a point on neither image nor text clears both. The row is
// used only to repaint; the item itself comes from the hit test.
void GuiTreeViewBase::markMouseOver(const GuiEvent& event, S32 row)
{
   Item* item;
   U32 flags;
   if (!hitTest(event.mousePoint, item, flags) || !item)
      return;
   item->set(Item::MouseOverBmp, (flags & OnImage) != 0);
   item->set(Item::MouseOverText, (flags & OnText) != 0);
   updateCell(Point2I(0, row));
}

void GuiTreeViewBase::onMouseMove(const GuiEvent& event)
{
   // The old row is read and unmarked before trackMouseOver moves mMouseOverCell, or its marks
   // would stay. The range check covers a list that has become shorter since the last move.
   const S32 old = mMouseOverCell.y;
   if (old >= 0 && old < S32(mVisibleItems.size()))
      clearMouseOver(mVisibleItems[old]);
   trackMouseOver(event);
   if (mMouseOverCell.y >= 0)
      markMouseOver(event, mMouseOverCell.y);
}

void GuiTreeViewBase::onMouseEnter(const GuiEvent& event)
{
   Parent::onMouseEnter(event);
   onMouseMove(event);
}

void GuiTreeViewBase::onMouseLeave(const GuiEvent&)
{
   const S32 row = mMouseOverCell.y;
   if (row >= 0 && row < S32(mVisibleItems.size()))
      clearMouseOver(mVisibleItems[row]);
   // The cell is repainted before it is set to -1, while it still names the row that lost its
   // marks.
   updateCell(mMouseOverCell);
   mMouseOverCell.set(-1, -1);
}

//------------------------------------------------------------------------------
// Buttons

void GuiTreeViewBase::onMouseDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
   {
      Parent::onMouseDown(event);
      return;
   }
   if (mProfile->mCanKeyFocus)
      becomeFirstResponder();
   mLastDropRow = 0;
   mDragMidPoint = DropNone;

   Item* item;
   U32 flags;
   if (!hitTest(event.mousePoint, item, flags) || !item)
      return;
   const S32 id = item->id;
   const S32 clickedRow = cellAt(event.mousePoint).y;

   if (event.modifier & ModControl)
   {
      // These are read before the selection changes: the calls below may run script that removes
      // the item, and the callback still needs the object id and the former state.
      const bool inspector = item->isInspectorData();
      const S32 objectId = S32(item->objectId);
      const bool wasSelected = item->has(Item::Selected);
      if (wasSelected)
         removeSelection(id);
      else
         addSelection(id);
      if (inspector)
      {
         char text[16];
         std::snprintf(text, sizeof(text), "%d", objectId);
         Con::executef(this, 2, wasSelected ? "onRemoveSelection" : "onAddSelection", text);
      }
   }
   else if (event.modifier & ModShift)
   {
      if (!mSelectedItems.empty())
      {
         // The list is newest first, so the range starts at the item selected last.
         const Item* anchor = mSelectedItems.front();
         S32 anchorRow = visibleRow(anchor);
         if (anchorRow < 0)
            anchorRow = 0;
         // An anchor with no row was given row 0 above, and this comparison then fails unless the
         // anchor really stands there. A hidden anchor therefore extends nothing.
         if (anchorRow < S32(mVisibleItems.size()) && mVisibleItems[anchorRow] == anchor)
         {
            // The rows between them, the anchor left out, taken as ids first: the
            // callbacks may change the list.
            const S32 from = clickedRow < anchorRow ? clickedRow : anchorRow + 1;
            // With the anchor in row 2 and a click in row 5 the range is 3 to 5; with the anchor
            // in row 5 and a click in row 2 it is 2 to 4.
            const S32 to = clickedRow < anchorRow ? anchorRow - 1 : clickedRow;
            std::vector<S32> ids;
            for (S32 row = std::max(from, 0); row <= to && row < S32(mVisibleItems.size()); ++row)
               ids.push_back(mVisibleItems[row]->id);
            for (S32 rowId : ids)
            {
               Item* rowItem = getItem(rowId);
               if (!rowItem || isInSelectedItems(rowItem))
                  continue;
               const bool inspector = rowItem->isInspectorData();
               const S32 objectId = S32(rowItem->objectId);
               addSelection(rowId);
               if (inspector)
               {
                  char text[16];
                  std::snprintf(text, sizeof(text), "%d", objectId);
                  Con::executef(this, 2, "onAddSelection", text);
               }
            }
         }
      }
   }
   else if (event.modifier & ModAlt)
   {
      // Alt makes the item's object the instant group and remembers the item's id. The selection
      // stays as it is, and script items or items whose object is gone are ignored.
      if (item->isInspectorData() && item->object)
      {
         setInstantGroup(item->object);
         mInstantGroupItem = id;
      }
   }
   else if (!(flags & OnImage) && !isInSelectedItems(item))
   {
      // A click on a selected item keeps the whole selection, so it can be dragged.
      clearSelection();
      setItemSelected(id, true);
   }

   if ((flags & OnText) && event.mouseClickCount >= 2 && mAltConsoleCommand && *mAltConsoleCommand)
      evaluateCommand(mAltConsoleCommand);

   // The selection callbacks and the console command may have removed the item, so it is looked up
   // again. The rest toggles a parent, on a click anywhere in the row with mFullRowSelect,
   // otherwise only on the image.
   item = getItem(id);
   if (!item || !isParent(item) || !(mFullRowSelect || (flags & OnImage)))
      return;
   setExpanded(item, !isExpanded(item));
   if (mPolicy.revealRunsExpandHook && !item->isInspectorData() && item->has(Item::VirtualParent))
      onVirtualParentExpand(item);
   scrollVisible(getItem(id));
}

// Script gets the item's id and the point in canvas coordinates as "x y"; inspector items add
// their object's id as a third argument. The selection is not changed here.
void GuiTreeViewBase::onRightMouseDown(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onRightMouseDown(event);
      return;
   }
   Item* item;
   U32 flags;
   if (!hitTest(event.mousePoint, item, flags) || !item)
      return;
   char id[16], point[32], objectId[16];
   std::snprintf(id, sizeof(id), "%d", item->id);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   if (item->isInspectorData())
   {
      std::snprintf(objectId, sizeof(objectId), "%d", S32(item->objectId));
      Con::executef(this, 4, "onRightMouseDown", id, point, objectId);
   }
   else
      Con::executef(this, 3, "onRightMouseDown", id, point);
}

//------------------------------------------------------------------------------
// Dragging and dropping

void GuiTreeViewBase::onMouseDragged(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake || mSelectedItems.empty())
      return;
   trackMouseOver(event);
   mouseLock();
   mCurrentDragCell = mMouseOverCell.y;
   // onMouseUp drops only when this is set, so a press and release without a drag moves nothing.
   mMouseDragged = true;
   if (mPreviousDragCell >= 0 && mPreviousDragCell < S32(mVisibleItems.size()))
      clearMouseOver(mVisibleItems[mPreviousDragCell]);

   const S32 localY = globalToLocalCoord(event.mousePoint).y;
   // Distance from the middle of the row. With mItemHeight 20 and cell 3 the middle is 70: y 76
   // gives 6, more than 20 / 5, so the drop goes below; y 64 gives -6 and goes above; y 72 gives 2
   // and means onto the item itself.
   const S32 d = localY - (mCurrentDragCell * mItemHeight + mItemHeight / 2);
   if (std::abs(d) > mItemHeight / 5)
   {
      mDragMidPoint = d >= 0 ? DropBelow : DropAbove;
      return;
   }
   mDragMidPoint = DropNone;
   // Remembers the row marked next, so that the following drag event can clear its marks. Drags
   // near a row's edge return earlier and mark nothing.
   mPreviousDragCell = mCurrentDragCell;
   if (mCurrentDragCell >= 0)
      markMouseOver(event, mCurrentDragCell);
}

void GuiTreeViewBase::onMouseUp(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return;
   mouseUnlock();
   if (mSelectedItems.empty())
   {
      mDragMidPoint = DropNone;
      return;
   }
   if (!mMouseDragged)
      return;
   mMouseDragged = false;
   if (mFlags & IsEditable)
   {
      // Brings mMouseOverCell to the release point before it is compared with the last drop row.
      trackMouseOver(event);
      // The last drop row is 0 after every press: a release over the first row drops nothing.
      if (mMouseOverCell.y != mLastDropRow)
      {
         mLastDropRow = mMouseOverCell.y;
         Item* target;
         U32 flags;
         if (hitTest(event.mousePoint, target, flags) && target)
            dropSelection(target);
      }
   }
   mDragMidPoint = DropNone;
}

bool GuiTreeViewBase::leavesEverySet(const Item* item, const Item* newParent) const
{
   // Moving an object's item where no set is would take the object out of its set
   // and put it nowhere: out of every group, never saved or deleted with one.
   return item->isInspectorData() && item->object && !getItemSet(newParent);
}

// With a new parent the object leaves its old set before it joins the new one; under the same
// parent only its order changes. Without a live object or a target set both sets stay untouched.
void GuiTreeViewBase::moveObject(Item* item, SimSet* oldSet, SimSet* newSet, bool parentChanged)
{
   SimObject* object = item->object;
   if (!object || !newSet)
      return;
   if (parentChanged)
   {
      if (oldSet)
         removeFromSet(oldSet, object);
      newSet->addObject(object);
   }
   newSet->reOrder(object, newSet->first());
}

void GuiTreeViewBase::dropSelection(Item* target)
{
   clearMouseOver(target);
   // Refuses a target that is selected or lies below a selected item. Linking an item under itself
   // would make a cycle and cut the branch off from the tree.
   for (const Item* selected : mSelectedItems)
      for (const Item* up = target; up; up = up->parent)
         if (up == selected)
         {
            mDragMidPoint = DropNone;
            return;
         }

   const S32 targetId = target->id;
   // Position and ids are copied because the loop runs script, which may change the drag state,
   // the selection or the items. An item listed twice in the selection is moved once.
   const S32 position = mDragMidPoint;
   const S32 revealId = position == DropAbove && target->previous ? target->previous->id : targetId;
   std::vector<S32> moving;
   for (const Item* selected : mSelectedItems)
      if (std::find(moving.begin(), moving.end(), selected->id) == moving.end())
         moving.push_back(selected->id);

   for (S32 id : moving)
   {
      Item* item = getItem(id);
      target = getItem(targetId);
      if (!item || !target)
         break;
      clearMouseOver(item);
      Item* oldParent = item->parent;
      Item* oldPrevious = item->previous;
      SimSet* oldSet = getItemSet(oldParent);
      // Unlinking comes first, so target->previous and target->next below cannot be the moved item
      // itself.
      unlinkItem(item);
      switch (position)
      {
      // Each item lands directly before the target, so A then B dropped above T gives A, B, T.
      // Below a target without open children each lands directly after it, which gives T, B, A.
      case DropAbove:
         if (target->previous)
            linkAfter(item, target->previous);
         else
            linkAsFirstChild(item, target->parent);
         break;
      case DropBelow:
         // The row under an expanded parent belongs to its first child, so the item takes that
         // place. Under a last child the item moves out one level, to follow the target's parent,
         // unless that parent is a top-level item; then it stays a sibling of the target.
         if (isParent(target) && isExpanded(target))
            linkAsFirstChild(item, target);
         else if (!target->next && target->parent && target->parent->parent)
            linkAfter(item, target->parent);
         else
            linkAfter(item, target);
         break;
      default:
         linkAsFirstChild(item, target);
         break;
      }
      if (leavesEverySet(item, item->parent))
      {
         // Back where it was: its object would belong to no set.
         unlinkItem(item);
         if (oldPrevious)
            linkAfter(item, oldPrevious);
         else
            linkAsFirstChild(item, oldParent);
         continue;
      }
      // Opens a closed new parent so that the moved item gets a row. Expanding may run script,
      // hence the second lookup by id.
      if (item->parent && !item->parent->has(Item::Expanded))
      {
         setItemExpanded(item->parent->id, true);
         if (!(item = getItem(id)))
            continue;
      }
      // The sets are compared only after the links are final: getItemSet climbs from the new
      // parent to the nearest inspector item. A script item has no object of its own, so the
      // objects of the items below it change sets instead.
      SimSet* newSet = getItemSet(item->parent);
      const bool parentChanged = item->parent != oldParent;
      if (item->isInspectorData())
         moveObject(item, oldSet, newSet, parentChanged);
      else if (item->child && newSet)
         moveObjectsToSet(item->child, item, oldSet, newSet);
   }
   scrollVisible(getItem(revealId));
}

//------------------------------------------------------------------------------
// Keys

void GuiTreeViewBase::moveSelectionTo(Item* from, Item* to)
{
   // Taken before the first call, since deselecting may run script that removes the target.
   const S32 toId = to->id;
   setItemSelected(from->id, false);
   setItemSelected(toId, true);
   scrollVisible(getItem(toId));
}

// Edits the tree with the arrows: left moves the item out to follow its parent, right makes it the
// last child of its previous sibling, up and down swap it with a neighbour. A move that isn't
// possible changes nothing, and the key counts as handled either way.
bool GuiTreeViewBase::moveWithArrow(Item* item, U8 keyCode)
{
   const S32 id = item->id;
   switch (keyCode)
   {
   case KEY_LEFT:
   {
      Item* parent = item->parent;
      // An item directly under a top-level item stays there, so this key never makes a new
      // top-level item.
      if (!parent || !parent->parent || leavesEverySet(item, parent->parent))
         break;
      SimSet* oldSet = getItemSet(parent);
      unlinkItem(item);
      linkAfter(item, parent);
      SimSet* newSet = getItemSet(item->parent);
      if (item->isInspectorData())
      {
         if (SimObject* object = item->object; object && newSet)
         {
            if (oldSet)
               removeFromSet(oldSet, object);
            newSet->addObject(object);
            SimObject* before = nullptr;
            // The object goes before that of the next inspector sibling with a live object. Script
            // items and items without object are passed over: if a script item and then B follow,
            // it goes before B's object. With no such sibling it stays where addObject put it.
            for (Item* follower = item->next; follower && !before; follower = follower->next)
               if (follower->isInspectorData())
                  before = follower->object;
            if (before)
               newSet->reOrder(object, before);
         }
      }
      else if (item->child)
         moveObjectsToSet(item->child, item, oldSet, newSet);
      // The links were changed directly, so the rows are rebuilt before scrolling looks for the
      // item's row.
      buildVisibleTree();
      scrollVisible(getItem(id));
      break;
   }
   case KEY_UP:
      if (item->previous)
      {
         moveItemUp(id);
         scrollVisible(getItem(id));
      }
      break;
   case KEY_RIGHT:
   {
      Item* previous = item->previous;
      if (!previous || leavesEverySet(item, previous))
         break;
      SimSet* oldSet = getItemSet(item->parent);
      unlinkItem(item);
      linkAsLastChild(item, previous);
      SimSet* newSet = getItemSet(previous);
      // Kept because the set changes below can run script; both items are then found again by id
      // before use.
      const S32 previousId = previous->id;
      if (item->isInspectorData())
      {
         if (SimObject* object = item->object; object && newSet)
         {
            if (oldSet)
               removeFromSet(oldSet, object);
            newSet->addObject(object);
         }
      }
      if ((previous = getItem(previousId)) && !previous->has(Item::Expanded))
         setItemExpanded(previousId, true);
      if ((item = getItem(id)) && !item->isInspectorData() && item->child)
         moveObjectsToSet(item->child, item, oldSet, newSet);
      scrollVisible(getItem(id));
      break;
   }
   case KEY_DOWN:
      if (item->next)
      {
         // Moving the next sibling up is the same as moving this item down: A, B becomes B, A.
         moveItemUp(item->next->id);
         scrollVisible(getItem(id));
      }
      break;
   }
   return true;
}

// Moves the single selection through the tree or opens and closes an item. It returns false when
// there is nowhere to go, so the caller can tell the key was not used.
bool GuiTreeViewBase::navigateWithArrow(Item* item, U8 keyCode)
{
   switch (keyCode)
   {
   case KEY_LEFT:
      if (isExpanded(item))
      {
         setItemExpanded(item->id, false);
         scrollVisible(item);
         return true;
      }
      if (!item->parent)
         return false;
      moveSelectionTo(item, item->parent);
      return true;
   case KEY_UP:
   {
      Item* to = item->previous;
      if (!to)
      {
         if (!item->parent)
            return false;
         to = item->parent;
      }
      else
         while (isParent(to) && isExpanded(to) && to->child)
         {
            to = to->child;
            while (to->next)
               to = to->next;
         }
      moveSelectionTo(item, to);
      return true;
   }
   case KEY_RIGHT:
      if (!isParent(item))
         return false;
      if (!isExpanded(item))
      {
         setItemExpanded(item->id, true);
         scrollVisible(item);
         return true;
      }
      // A virtual parent whose children are not built yet moves nothing.
      if (item->child)
         moveSelectionTo(item, item->child);
      return true;
   case KEY_DOWN:
   {
      Item* to = nullptr;
      if (isParent(item) && isExpanded(item))
      {
         if (!item->child)
            return true;
         to = item->child;
      }
      else
         for (const Item* up = item; up && !to; up = up->parent)
            to = up->next;
      if (!to)
         return false;
      moveSelectionTo(item, to);
      return true;
   }
   }
   return false;
}

// A tree that is hidden, inactive or asleep swallows keys. Return and Delete act only without
// modifiers and count as handled even when there is no command or deleting isn't allowed.
bool GuiTreeViewBase::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return true;
   if (!event.modifier)
   {
      if (event.keyCode == KEY_RETURN)
      {
         if (mAltConsoleCommand && *mAltConsoleCommand)
            evaluateCommand(mAltConsoleCommand);
         return true;
      }
      if (event.keyCode == KEY_DELETE)
      {
         if ((mFlags & IsDeletable) && !mSelectedItems.empty())
            deleteSelection();
         return true;
      }
   }
   // The remaining keys need exactly one selected item; with none or several they are swallowed
   // and do not reach the parent class.
   if (mSelectedItems.size() != 1)
      return true;
   Item* item = mSelectedItems.front();
   // Alt with an arrow edits only when IsEditable is set; otherwise it falls through and navigates
   // like a plain arrow.
   if ((mFlags & IsEditable) && (event.modifier & ModAlt) && isArrow(event.keyCode))
      return moveWithArrow(item, event.keyCode);
   if (isArrow(event.keyCode))
      return navigateWithArrow(item, event.keyCode);
   return Parent::onKeyDown(event);
}
