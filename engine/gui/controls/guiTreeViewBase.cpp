/*
 * Keeps a tree of items linked by parent, child and sibling pointers, and flattens its expanded
 * part into a list of rows. An item holds either script text or a reference to a sim object, which
 * then supplies the text and the expanded state. Items sit in a table at id minus one; released
 * ones wait on a free list and keep their id for reuse. buildVisibleTree walks the links to refill
 * the rows, the cell size and the selection, while a plain insert may add its single row directly.
 * Hooks and scripts can change the tree midway, so items are looked up again by id after such
 * calls.
 */
#include "gui/controls/guiTreeViewBase.h"

#include "console/objects/simDeferredDelete.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "gui/containers/guiScrollCtrl.h"
#include "vgx/gFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GuiTreeViewBase::GuiTreeViewBase(const GuiTreeViewPolicy& policy)
   : mPolicy(policy), mItemCount(0), mFreeList(nullptr), mRoot(nullptr), mLastLinked(nullptr), mInstantGroupItem(0), mWidestRow(0),
     mSelectedItemId(0), mFlags(IsDeletable | ShowTreeLines), mBuildingVisible(false), mTabSize(16), mTextOffset(2),
     mFullRowSelect(false), mItemHeight(20), mDestroyTreeOnSleep(true), mMouseDragging(true),
     mMultipleSelections(true), mLastDropRow(0), mCurrentDragCell(0), mPreviousDragCell(0), mDragMidPoint(DropNone),
     mMouseDragged(false), mImages(nullptr)
{
   // One column and no rows; buildVisibleTree later passes the real row count to setSize.
   mSize.set(1, 0);
   mActive = true;
}

GuiTreeViewBase::~GuiTreeViewBase()
{
   destroyTree();
}

void GuiTreeViewBase::reportError(const char* what) const
{
   Con::errorf("%s::%s", mPolicy.className, what);
}

//------------------------------------------------------------------------------
// Items and their links

GuiTreeViewBase::Item* GuiTreeViewBase::getItem(S32 id) const
{
   // Ids start at 1, so id 3 is read from mItems[2]. Id 0, an id out of range and the slot of a
   // released item all give null, and the loops that climb through parent ids rely on 0 to end
   // them.
   return id >= 1 && id <= S32(mItems.size()) ? mItems[id - 1] : nullptr;
}

bool GuiTreeViewBase::isParent(const Item* item) const
{
   // A virtual parent may have its children made on demand, so it can count as a parent before any
   // child item exists: a script item if the policy says so, an object item if its set is not
   // empty.
   if (item->has(Item::VirtualParent))
   {
      if (!item->isInspectorData())
      {
         if (mPolicy.scriptVirtualParentIsParent)
            return true;
      }
      else if (const SimSet* set = dynamic_cast<const SimSet*>(item->object.getObject()); set && !set->empty())
         return true;
   }
   return item->child != nullptr;
}

bool GuiTreeViewBase::isExpanded(const Item* item) const
{
   // An object keeps its expanded state itself, so every tree showing it agrees.
   if (item->isInspectorData())
      return item->object && item->object->isExpanded();
   return item->has(Item::Expanded);
}

// Writes to the place isExpanded reads. For an object item whose object is gone there is nowhere
// to store the state, and the call only marks the rows as changed.
void GuiTreeViewBase::setExpanded(Item* item, bool expanded)
{
   rowsChanged();
   if (!item->isInspectorData())
      item->set(Item::Expanded, expanded);
   else if (item->object)
      item->object->setExpanded(expanded);
}

void GuiTreeViewBase::linkAsLastChild(Item* item, Item* parent)
{
   // A reference to the pointer that heads the sibling list, so assigning to head updates the
   // parent or mRoot itself.
   Item*& head = parent ? parent->child : mRoot;
   item->parent = parent;
   item->next = nullptr;
   item->previous = nullptr;
   if (!head)
   {
      head = item;
      mLastLinked = item;
      return;
   }
   // Rows stay current: the caller gives a new last child its row. Filling a tree
   // appends after the item appended last, found without walking the siblings.
   Item* last = mLastLinked;
   // The remembered item is used only if it is still the end of this very list. A released item is
   // still allocated but its slot no longer points to it, so the getItem test rejects it. At root
   // level a null parent proves little, as an unlinked item has one too; a previous sibling or
   // being mRoot shows that it is really linked.
   const bool hint = last && last != item && getItem(last->id) == last && last->parent == parent && !last->next &&
                     (parent || last->previous || mRoot == last);
   if (!hint)
      for (last = head; last->next;)
         last = last->next;
   last->next = item;
   item->previous = last;
   mLastLinked = item;
}

void GuiTreeViewBase::linkAsFirstChild(Item* item, Item* parent)
{
   rowsChanged();
   Item*& head = parent ? parent->child : mRoot;
   if (head)
   {
      // The old head has no previous sibling, so linkBefore also moves the head pointer to the new
      // item.
      linkBefore(item, head);
      return;
   }
   item->parent = parent;
   item->next = item->previous = nullptr;
   head = item;
}

void GuiTreeViewBase::linkBefore(Item* item, Item* next)
{
   rowsChanged();
   item->parent = next->parent;
   item->next = next;
   item->previous = next->previous;
   // Exactly one pointer led to next: its previous sibling's, its parent's child pointer, or
   // mRoot. That one must now lead to the item.
   if (next->previous)
      next->previous->next = item;
   else if (next->parent)
      next->parent->child = item;
   else
      mRoot = item;
   next->previous = item;
}

// Needs no change to the parent or mRoot, since an item with a previous sibling is never the head
// of its list.
void GuiTreeViewBase::linkAfter(Item* item, Item* previous)
{
   rowsChanged();
   item->parent = previous->parent;
   item->previous = previous;
   item->next = previous->next;
   if (previous->next)
      previous->next->previous = item;
   previous->next = item;
}

// Takes the item out of its sibling list but leaves its own children attached, so moveItemUp can
// link the whole subtree in again.
void GuiTreeViewBase::unlinkItem(Item* item)
{
   rowsChanged();
   // An item that is not linked has neither previous nor parent, just like the first root item;
   // comparing with mRoot keeps such an item from replacing the root list.
   if (item->previous)
      item->previous->next = item->next;
   else if (item->parent)
      item->parent->child = item->next;
   else if (mRoot == item)
      mRoot = item->next;
   if (item->next)
      item->next->previous = item->previous;
   item->parent = item->next = item->previous = nullptr;
}

void GuiTreeViewBase::indexObject(Item* item)
{
   mItemsByObject.emplace(item->objectId, item);
}

// Searches by the id stored in the item, because the object itself may be gone by now. Several
// items can share that id, so only the entry pointing to this item is erased.
void GuiTreeViewBase::unindexObject(Item* item)
{
   auto [first, last] = mItemsByObject.equal_range(item->objectId);
   for (auto it = first; it != last; ++it)
      if (it->second == item)
      {
         mItemsByObject.erase(it);
         return;
      }
}

// When several items show the same object, the one with the lowest item id is returned, whatever
// the order of the index. Items whose object is gone are passed over.
GuiTreeViewBase::Item* GuiTreeViewBase::findInspectorItem(S32 objectId) const
{
   Item* found = nullptr;
   auto [first, last] = mItemsByObject.equal_range(SimObjectId(objectId));
   for (auto it = first; it != last; ++it)
      if (it->second->object && (!found || it->second->id < found->id))
         found = it->second;
   return found;
}

bool GuiTreeViewBase::hasItemBelow(const Item* ancestor, const SimObject* object) const
{
   // Through the object's own items and up their parents: the cost does not grow
   // with the size of the ancestor's subtree.
   auto [first, last] = mItemsByObject.equal_range(object->getId());
   for (auto it = first; it != last; ++it)
   {
      // An index entry can outlast its object, so the pointer is compared as well as the id.
      if (it->second->object != object)
         continue;
      // The climb starts at the parent, so an item does not count as being below itself.
      for (const Item* up = it->second->parent; up; up = up->parent)
         if (up == ancestor)
            return true;
   }
   return false;
}

// Returns an item that is counted and has an id but is not linked yet, or null when the ids have
// run out. The caller must link it.
GuiTreeViewBase::Item* GuiTreeViewBase::createItem(S32 icon)
{
   Item* item;
   if (mFreeList)
   {
      // A reused item keeps its old id and goes back to its old slot: id 5 returns to mItems[4].
      item = mFreeList;
      mFreeList = item->next;
      mItems[item->id - 1] = item;
   }
   else
   {
      // Ids are 16-bit: refuse rather than wrap onto ids in use.
      if (S32(mItems.size()) >= MaxItemId)
      {
         Con::errorf("%s::createItem: no item id left, a tree holds at most %d items!", mPolicy.className,
                     MaxItemId);
         return nullptr;
      }
      item = new Item;
      mItems.push_back(item);
      // Taken after the push, so the first item gets id 1 and its slot is always id minus one.
      item->id = S16(mItems.size());
   }
   // A reused item still carries state from its last use, and its next pointer was the free list
   // link, so the fields are reset. The id is left alone.
   item->state = 0;
   item->tabLevel = 0;
   item->parent = item->child = item->next = item->previous = nullptr;
   item->icon = icon ? icon : DefaultIcon;
   item->normalImage = item->expandedImage = 0;
   item->text.clear();
   item->value.clear();
   item->object = nullptr;
   item->objectId = 0;
   ++mItemCount;
   return item;
}

// Retires one item to the free list without freeing its memory. Its children must have been
// released before, because the child pointer is simply dropped. With doomed given, the object is
// noted there for later deletion; with null, the object is left alone.
void GuiTreeViewBase::releaseItem(Item* item, std::vector<SimObjectPtr<SimObject>>* doomed)
{
   if (item->isInspectorData())
   {
      unindexObject(item);
      // The object has to be noted before the item's reference to it is cleared below.
      if (doomed && item->object)
         doomed->push_back(item->object);
      item->object = nullptr;
   }
   item->text.clear();
   item->value.clear();
   // Must come before the item joins the free list, which reuses the next pointer that unlinking
   // reads.
   unlinkItem(item);
   item->child = nullptr;
   removeFromSelectedItems(item, true);
   if (mInstantGroupItem == item->id)
      mInstantGroupItem = 0;
   mItems[item->id - 1] = nullptr;
   item->state = 0;
   item->next = mFreeList;
   mFreeList = item;
   --mItemCount;
}

void GuiTreeViewBase::releaseSubtree(Item* item, std::vector<SimObjectPtr<SimObject>>* doomed)
{
   for (Item* child = item->child; child;)
   {
      // Read before the release, which overwrites the child's next pointer with the free list
      // link.
      Item* next = child->next;
      releaseSubtree(child, doomed);
      child = next;
   }
   // Children go before their parent, so an item 1 with children 2 and 3 is released, and its
   // objects listed, in the order 2, 3, 1.
   releaseItem(item, doomed);
}

void GuiTreeViewBase::deleteObjects(std::vector<SimObjectPtr<SimObject>>& doomed)
{
   // Deleting one object may take others on the list with it, so each pointer is tested just
   // before its use.
   for (SimObjectPtr<SimObject>& object : doomed)
      if (SimObject* alive = object)
         alive->deleteObject();
   doomed.clear();
}

void GuiTreeViewBase::dropDeadItem(Item* item)
{
   // The object is gone; what was shown below it may live on elsewhere in the model.
   releaseSubtree(item, nullptr);
}

void GuiTreeViewBase::destroyTree()
{
   // Live items are found in the table and released ones on the free list. A released item's slot
   // is null, so no item is deleted twice. The objects that items refer to are not deleted here.
   for (Item* item : mItems)
      delete item;
   while (mFreeList)
   {
      Item* next = mFreeList->next;
      delete mFreeList;
      mFreeList = next;
   }
   mItems.clear();
   mVisibleItems.clear();
   mSelectedItems.clear();
   mItemsByObject.clear();
   rowsChanged();
   mRoot = nullptr;
   mLastLinked = nullptr;
   mItemCount = 0;
   mSelectedItemId = 0;
   mInstantGroupItem = 0;
}

//------------------------------------------------------------------------------
// Script-level item operations

S32 GuiTreeViewBase::insertItem(S32 parentId, const char* text, const char* value, const char* iconClass,
                                S32 normalImage, S32 expandedImage)
{
   // Parent id 0 is valid and means the root level.
   if (parentId < 0 || parentId > S32(mItems.size()))
   {
      reportError("insertItem: invalid parent id!");
      return 0;
   }
   Item* parent = nullptr;
   if (parentId)
   {
      parent = mItems[parentId - 1];
      if (!parent)
      {
         reportError("insertItem: parent item invalid!");
         return 0;
      }
   }
   Item* item = createItem(getClassIcon(iconClass));
   if (!item)
      return 0;
   item->text = text ? text : "";
   item->value = value ? value : "";
   // Image numbers are stored in a signed byte, so only -128 to 127 survive the cast.
   item->normalImage = S8(normalImage);
   item->expandedImage = S8(expandedImage);
   linkAsLastChild(item, parent);
   // Under a collapsed parent the new item has no row, so the insert itself asks for no rebuild.
   if (!parent || isExpanded(parent))
      mFlags |= RebuildVisible;
   // Kept before the rebuild, whose hooks may change the tree and release the item.
   const S32 id = item->id;
   // Each insert would rebuild every row: a new last child takes its row directly
   // when nothing else changed, so filling a tree stays linear.
   if ((mFlags & RebuildVisible) && !addRowOfNewItem(item))
      buildVisibleTree();
   return id;
}

bool GuiTreeViewBase::removeItem(S32 id)
{
   // Id 0 empties the whole tree but deletes no objects, unlike the removal of a single item.
   if (id == 0)
   {
      destroyTree();
      return true;
   }
   Item* item = getItem(id);
   if (!item)
   {
      if (mPolicy.removeItemReportsInvalidId)
         reportError("removeItem: invalid item id!");
      return false;
   }
   // Every item leaves the tree before any object is deleted: deletion runs script
   // that may change the tree again, or delete it (then freed after this call).
   SimDeferredDelete::Scope keepAlive;
   std::vector<SimObjectPtr<SimObject>> doomed;
   releaseSubtree(item, &doomed);
   deleteObjects(doomed);
   buildVisibleTree();
   return true;
}

bool GuiTreeViewBase::editItem(S32 id, const char* text, const char* value)
{
   Item* item = getItem(id);
   if (!item)
   {
      reportError("editItem: invalid item id!");
      return false;
   }
   if (item->isInspectorData())
   {
      Con::errorf("%s::editItem: item %d is inspector data and may not be modified!", mPolicy.className, id);
      return false;
   }
   item->text = text ? text : "";
   item->value = value ? value : "";
   // The text decides the row's width, so the widest row and the cell size have to be worked out
   // again.
   buildVisibleTree();
   return true;
}

void GuiTreeViewBase::moveItemUp(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      reportError("moveItemUp: invalid item id!");
      return;
   }
   // Kept because unlinkItem clears the item's own pointer to it. Moving C up in A, B, C unlinks
   // it and links it before B, giving A, C, B.
   Item* previous = item->previous;
   if (!previous)
   {
      reportError("moveItemUp: no previous sibling - how'd this get called?");
      return;
   }
   unlinkItem(item);
   linkBefore(item, previous);
   if (item->isInspectorData() && item->object)
   {
      if (SimSet* set = getItemSet(item->parent))
      {
         SimObject* before = nullptr;
         // The set must follow the order shown. The first later sibling with a live object marks
         // the new place, skipping script items; with C moved before B, C is reordered before B's
         // object. If there is none, before stays null.
         for (Item* follower = item->next; follower && !before; follower = follower->next)
            if (follower->isInspectorData())
               before = follower->object;
         set->reOrder(item->object, before);
      }
   }
   buildVisibleTree();
}

// Collapsing affects this item alone, while expanding also opens every ancestor. The rows are not
// rebuilt here; the next buildVisibleTree, at the latest from onPreRender, brings them up to date.
bool GuiTreeViewBase::setItemExpanded(S32 id, bool expand)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorf("%s::%s: invalid item id!", mPolicy.className, mPolicy.expandErrorName);
      return false;
   }
   // Already in the wanted state: no hook runs, and the ancestors are not touched.
   if (isExpanded(item) == expand)
      return true;
   if (!expand)
   {
      if (item->has(Item::VirtualParent))
         onVirtualParentCollapse(item);
      // The hook may have released the item, so it is fetched again before its state is set.
      if ((item = getItem(id)))
         setExpanded(item, false);
      return true;
   }
   // Up through every ancestor; the hooks may change the tree, so each step finds
   // its item again.
   for (S32 at = id; Item* step = getItem(at);)
   {
      if (step->has(Item::VirtualParent))
      {
         onVirtualParentExpand(step);
         if (!(step = getItem(at)))
            break;
      }
      setExpanded(step, true);
      // At the top this becomes 0, for which getItem returns null, ending the loop.
      at = step->parent ? step->parent->id : 0;
   }
   return true;
}

// Does nothing by default. The callers in this class ignore the result and look the item up again,
// since an override may add or remove items.
bool GuiTreeViewBase::onVirtualParentExpand(Item*)
{
   return true;
}

bool GuiTreeViewBase::onVirtualParentCollapse(Item*)
{
   return true;
}

// A linear search that returns -1 for an item with no row. Null also gives -1, because the row
// list holds no null, so scrollVisible can pass on a failed lookup.
S32 GuiTreeViewBase::visibleRow(const Item* item) const
{
   auto it = std::find(mVisibleItems.begin(), mVisibleItems.end(), item);
   return it == mVisibleItems.end() ? -1 : S32(it - mVisibleItems.begin());
}

bool GuiTreeViewBase::scrollVisible(Item* item)
{
   if (!item)
      return false;
   const S32 id = item->id;
   const bool hook = mPolicy.revealRunsExpandHook;
   if (hook && !item->isInspectorData() && item->has(Item::VirtualParent))
   {
      onVirtualParentExpand(item);
      if (!(item = getItem(id)))
         return false;
   }
   // Opens the ancestors but not the item itself, since a row needs only the levels above it. This
   // happens before the check for a scroll view, so they stay open even if that check fails.
   for (S32 at = item->parent ? item->parent->id : 0; Item* ancestor = getItem(at);)
   {
      setExpanded(ancestor, true);
      if (hook && !ancestor->isInspectorData() && ancestor->has(Item::VirtualParent))
      {
         onVirtualParentExpand(ancestor);
         if (!(ancestor = getItem(at)))
            break;
      }
      at = ancestor->parent ? ancestor->parent->id : 0;
   }
   GuiScrollCtrl* view = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!view)
   {
      Con::warnf("%s::scrollVisible - parent control is not a GuiScrollCtrl!", mPolicy.className);
      return false;
   }
   // The row number and mWidestRow are only right after the newly opened levels have been laid
   // out.
   buildVisibleTree();
   const S32 row = visibleRow(getItem(id));
   if (row < 0)
   {
      Con::errorf("%s::scrollVisible - was unable to find specified item in visible list!", mPolicy.className);
      return false;
   }
   // With rows 20 pixels high, row 5 covers y from 100 to 120.
   view->scrollRectIntoView(0, row * mItemHeight, mWidestRow, mItemHeight);
   return true;
}

//------------------------------------------------------------------------------
// The visible list

void GuiTreeViewBase::buildVisibleTree()
{
   // A build that finds dead objects removes their items: it must not start another.
   if (mBuildingVisible)
   {
      mFlags |= RebuildVisible;
      return;
   }
   mBuildingVisible = true;
   mWidestRow = 0;
   mVisibleItems.clear();
   // Cleared before the walk, so a rebuild requested during it leaves the flag set afterwards.
   mFlags &= ~RebuildVisible;
   mBuiltRows.sawOnDemandItems = false;
   for (Item* item = mRoot; item;)
   {
      // Read first, because building the item may release it and reuse its next pointer.
      Item* next = item->next;
      buildVisibleItem(item, 0);
      item = next;
   }
   mBuildingVisible = false;
   // Rows count as current only for a tree without virtual parents or object items, whose content
   // can change without an insert. The values stored below record what the rows were laid out
   // with, and addRowOfNewItem compares them before taking its shortcut.
   mBuiltRows.current = !mBuiltRows.sawOnDemandItems && mItemsByObject.empty();
   mBuiltRows.font = mFont;
   mBuiltRows.images = mImages;
   mBuiltRows.tabSize = mTabSize;
   mBuiltRows.itemHeight = mItemHeight;
   mCellSize.set(mWidestRow + 1, mItemHeight);
   setSize(Point2I(1, S32(mVisibleItems.size())));
   syncSelection();
}

// Adds the item's row and then those of its children, depth first, so a row is followed directly
// by its visible subtree. Depth is 0 at the root level and grows by one per level.
void GuiTreeViewBase::buildVisibleItem(Item* item, S32 depth)
{
   // An item whose object has been deleted leaves the tree here, together with everything below
   // it.
   if (item->isInspectorData() && !item->object)
   {
      dropDeadItem(item);
      return;
   }
   if (item->isInspectorData() || item->has(Item::VirtualParent))
      mBuiltRows.sawOnDemandItems = true;
   // A hook that returns false hides the item and its whole subtree for this build.
   if (item->has(Item::VirtualParent) && !onVirtualParentBuild(item))
      return;
   item->tabLevel = U16(depth);
   mVisibleItems.push_back(item);
   if (mFont)
      mWidestRow = std::max(mWidestRow, rowWidth(item, depth));
   if (!isExpanded(item))
      return;
   for (Item* child = item->child; child;)
   {
      // Read before the call, as a child with a dead object is released during it.
      Item* next = child->next;
      buildVisibleItem(child, depth + 1);
      child = next;
   }
}

// Text width, plus one tab more than the depth, plus the first image's width if there is one. Text
// of 50 pixels at depth 2 with tabs of 16 and a 16 pixel image gives 50 + 48 + 16 = 114. The font
// must not be null.
S32 GuiTreeViewBase::rowWidth(const Item* item, S32 depth) const
{
   // Gives back the frame memory getDisplayText takes for an object item when this method returns.
   FrameAllocatorMarker scratch;
   S32 width = S32(mFont->getStrWidth(getDisplayText(item))) + (depth + 1) * mTabSize;
   if (mImages && mImages->size())
      width += (*mImages)[0].extent.x;
   return width;
}

// Returns true when the rows are right again, including when the new item needs no row, and false
// when the caller must do a full rebuild. The item has to be linked as a last child already.
bool GuiTreeViewBase::addRowOfNewItem(Item* item)
{
   const BuiltRows& built = mBuiltRows;
   if (!built.current || mBuildingVisible || item->isInspectorData() || item->has(Item::VirtualParent) ||
       built.font != mFont || built.images != mImages || built.tabSize != mTabSize ||
       built.itemHeight != mItemHeight)
      return false;
   // A last child's row comes right before the next sibling of its nearest ancestor
   // that has one, or at the end; under a collapsed ancestor it has none.
   mFlags &= ~RebuildVisible;
   S32 depth = 0;
   const Item* following = nullptr;
   // If A has an expanded child A1 and a next sibling B, a new child of A1 finds no sibling after
   // A1, then B after A, and gets its row before B at depth 2. The climb goes on after a sibling
   // is found, to count the depth and to notice a collapsed ancestor.
   for (const Item* up = item->parent; up; up = up->parent, ++depth)
   {
      if (!isExpanded(up))
         return true;
      if (!following)
         following = up->next;
   }
   auto at = following ? std::find(mVisibleItems.begin(), mVisibleItems.end(), following) : mVisibleItems.end();
   item->tabLevel = U16(depth);
   mVisibleItems.insert(at, item);
   // One added row can only widen the widest, so the others need no measuring.
   if (mFont)
      mWidestRow = std::max(mWidestRow, rowWidth(item, depth));
   mCellSize.set(mWidestRow + 1, mItemHeight);
   setSize(Point2I(1, S32(mVisibleItems.size())));
   // The other rows were in step with the selection already.
   if (std::find(mSelected.begin(), mSelected.end(), item->id) != mSelected.end())
   {
      // mSelected holds ids, so it can already name the id this item was given.
      item->set(Item::Selected, true);
      mSelectedItems.insert(mSelectedItems.begin(), item);
   }
   return true;
}

// A script item's text points into the item. An object item's text lies in frame memory and lasts
// only as long as the caller's FrameAllocatorMarker, so copy it if it is needed longer.
const char* GuiTreeViewBase::getDisplayText(const Item* item) const
{
   if (!item->isInspectorData())
      return item->text.c_str();
   SimObject* object = item->object;
   if (!object)
      return "";
   const char* name = object->getName() ? object->getName() : "";
   const char* className = object->getClassName();
   // The 36 spare bytes cover the id with its sign (at most 11), the separators (5) and the
   // terminator (1), 17 in all.
   const U32 size = U32(std::strlen(name) + std::strlen(className) + 36);
   char* text = static_cast<char*>(FrameAllocator::alloc(size));
   std::snprintf(text, size, "%s%d: %s - %s", "", S32(object->getId()), name, className);
   return text;
}

//------------------------------------------------------------------------------
// Text and icons

const char* GuiTreeViewBase::getTextToRoot(S32 id, const char* delimiter)
{
   Item* item = getItem(id);
   if (!item)
   {
      reportError("getTextToRoot: invalid start item id!");
      return "";
   }
   if (item->isInspectorData())
   {
      reportError("getTextToRoot: cannot get text to root of inspector data items");
      return "";
   }
   constexpr U32 MaxItemText = 127;
   constexpr U32 MaxResult = 1023;
   auto itemText = [&](const Item* at) {
      if (at->isInspectorData())
      {
         Con::errorf("Tried to get the text for item %d, which is InspectorData!", at->id);
         return std::string();
      }
      return at->text.substr(0, utf8CutLength(at->text.c_str(), MaxItemText));
   };
   std::string result = itemText(item);
   // Puts each ancestor's text in front. For c below b below a and the delimiter "/", the result
   // is "a/b/c", or "ab/c" when the policy joins the top text without a delimiter.
   for (const Item* up = item->parent; up; up = up->parent)
   {
      const bool top = !up->parent;
      result = itemText(up) + (top && mPolicy.topTextJoinsWithoutDelimiter ? "" : delimiter) + result;
   }
   result.resize(utf8CutLength(result.c_str(), MaxResult));
   // The string table keeps its own copy, so the returned pointer outlives the local string.
   return StringTable->insert(result.c_str());
}

// Goes through the items in id order, so among equal texts the lowest id wins. The comparison is
// exact, object items are skipped with an error, and 0 means not found.
S32 GuiTreeViewBase::findItemByName(const char* text)
{
   for (Item* item : mItems)
   {
      if (!item)
         continue;
      if (item->isInspectorData())
      {
         Con::errorf("Tried to get the text for item %d, which is InspectorData!", item->id);
         continue;
      }
      if (item->text == text)
         return item->id;
   }
   return 0;
}

namespace
{
const char* const DefaultIconList = "common/ui/default:common/ui/simgroup:common/ui/simgroup_closed:"
                                    "common/ui/simgroup_selected:common/ui/simgroup_selected_closed:"
                                    "common/ui/audio:common/ui/camera:common/ui/fxfoliage:common/ui/fxlight:"
                                    "common/ui/fxshapereplicator:common/ui/fxsunlight:common/ui/hidden:"
                                    "common/ui/interior:common/ui/lightning:common/ui/shll_icon_passworded_hi:"
                                    "common/ui/shll_icon_passworded:common/ui/mission_area:common/ui/particle:"
                                    "common/ui/path:common/ui/pathmarker:common/ui/physical_area:"
                                    "common/ui/precipitation:common/ui/shape:common/ui/sky:"
                                    "common/ui/static_shape:common/ui/sun:common/ui/terrain:common/ui/trigger:"
                                    "common/ui/water:common/ui/default";
} // namespace

bool GuiTreeViewBase::buildIconTable(const char* list)
{
   constexpr U32 MaxIconName = 63;
   const char* at = list ? list : DefaultIconList;
   // The list ends at the first tab or at the end of the string.
   const char* end = at + std::strcspn(at, "\t");
   // After the last name, at is one past end and the loop stops: "a:b" fills slots 0 and 1. Slots
   // beyond the given names keep what they held.
   for (S32 index = 0; index < IconCount && at <= end; ++index)
   {
      const char* stop = std::find(at, end, ':');
      std::string name(at, size_t(stop - at));
      name.resize(utf8CutLength(name.c_str(), MaxIconName));
      mIcons[index] = TextureHandle(name.c_str(), BitmapKeepTexture, false);
      at = stop + 1;
   }
   return true;
}

const TextureHandle& GuiTreeViewBase::getIcon(S32 index) const
{
   // A lasting empty handle, so that an index out of range can still return a reference.
   static const TextureHandle none;
   return index >= 0 && index < IconCount ? mIcons[index] : none;
}

//------------------------------------------------------------------------------
// Script-facing accessors

const char* GuiTreeViewBase::getItemText(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      reportError("getItemText: invalid item id!");
      return "";
   }
   if (item->isInspectorData())
   {
      Con::errorf("Tried to get the text for item %d, which is InspectorData!", id);
      return "";
   }
   // Points into the item's own string, so it is good only until the item is edited or released.
   return item->text.c_str();
}

const char* GuiTreeViewBase::getItemValue(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      reportError("getItemValue: invalid item id!");
      return "";
   }
   // An object item has no stored value; its object's id stands in for it.
   if (item->isInspectorData())
      return item->object ? item->object->getIdString() : "";
   return item->value.c_str();
}

// Returns 0 both for a bad id and for an item without a child, but logs an error only for the bad
// id. The parent and sibling getters below follow the same rule.
S32 GuiTreeViewBase::getChildId(S32 id)
{
   const Item* item = getItem(id);
   if (!item)
      reportError("getChild: invalid item id!");
   return item && item->child ? item->child->id : 0;
}

S32 GuiTreeViewBase::getParentId(S32 id)
{
   const Item* item = getItem(id);
   if (!item)
      reportError("getParent: invalid item id!");
   return item && item->parent ? item->parent->id : 0;
}

S32 GuiTreeViewBase::getNextSiblingId(S32 id)
{
   const Item* item = getItem(id);
   if (!item)
      reportError("getNextSibling: invalid item id!");
   return item && item->next ? item->next->id : 0;
}

S32 GuiTreeViewBase::getPrevSiblingId(S32 id)
{
   const Item* item = getItem(id);
   if (!item)
      reportError("getPrevSibling: invalid item id!");
   return item && item->previous ? item->previous->id : 0;
}

//------------------------------------------------------------------------------
// Life

bool GuiTreeViewBase::readProfile()
{
   if (!mProfile->hasBitmapCells(1, mPolicy.className))
      return false;
   // Points into the profile's data, which this class does not own, so onSleep sets it back to
   // null.
   mImages = &mProfile->getBitmapArrayRects();
   mImageTexture = mProfile->getTexture();
   // Script items whose value is "0" draw in these: selected, mouse-over, normal.
   constexpr U32 FontColorSEL = 3;
   mAltFontColors[0] = mProfile->mFontColors[FontColorSEL];
   mAltFontColors[1] = mProfile->mFontColors[1];
   mAltFontColors[2] = mProfile->mFontColors[2];
   return true;
}

bool GuiTreeViewBase::onWake()
{
   rowsChanged();
   if (!Parent::onWake())
      return false;
   if (!readProfile())
   {
      // The parent class is already awake at this point and must be put back to sleep before the
      // failure is reported.
      Parent::onSleep();
      return false;
   }
   if (clearsTreeAtWakeAndSleep())
   {
      // Comes before the script callback, so that items inserted by the script's onWake are kept.
      destroyTree();
      Con::executef(this, 1, "onWake");
      // A script that sets up its own icons returns true; otherwise the default list is loaded.
      if (!Platform::strToBool(Con::executef(this, 1, "onDefineIcons")))
         buildIconTable(nullptr);
   }
   // The row must hold both text and image: a font 14 high and an image 16 high give 16. Reading
   // the first image relies on readProfile having succeeded.
   if (mProfile->mAutoSizeHeight)
      mItemHeight = std::max(S32(mFont ? mFont->getHeight() : 0), (*mImages)[0].extent.y);
   return true;
}

void GuiTreeViewBase::onSleep()
{
   rowsChanged();
   Parent::onSleep();
   mImages = nullptr;
   mImageTexture = TextureHandle();
   if (clearsTreeAtWakeAndSleep())
      destroyTree();
}

void GuiTreeViewBase::onPreRender()
{
   // Rebuilds whether or not RebuildVisible is set, since an object can be renamed, expanded or
   // deleted without the tree being told.
   buildVisibleTree();
}
