// Selection: the selected items and the remembered ids (item ids, or object ids of
// objects that may not be shown yet), kept in step after every rebuild. Callbacks
// run script that may remove items, so the walks find their items again by id.
#include "gui/controls/guiTreeViewBase.h"

#include "console/objects/simDeferredDelete.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace
{
void callWithId(SimObject* control, const char* callback, S32 id)
{
   char text[16];
   std::snprintf(text, sizeof(text), "%d", id);
   Con::executef(control, 2, callback, text);
}

/// Deselecting forgets every remembered id of the item (selecting may remember it
/// twice, by item id and by object id): one left behind would select it again at the
/// next rebuild.
void forget(std::vector<S32>& ids, S32 a, S32 b)
{
   ids.erase(std::remove_if(ids.begin(), ids.end(), [&](S32 id) { return id == a || id == b; }), ids.end());
}
} // namespace

void GuiTreeViewBase::removeFromSelectedItems(Item* item, bool everyEntry)
{
   if (everyEntry)
   {
      mSelectedItems.erase(std::remove(mSelectedItems.begin(), mSelectedItems.end(), item), mSelectedItems.end());
      return;
   }
   auto it = std::find(mSelectedItems.begin(), mSelectedItems.end(), item);
   if (it != mSelectedItems.end())
      mSelectedItems.erase(it);
}

bool GuiTreeViewBase::isInSelectedItems(const Item* item) const
{
   return std::find(mSelectedItems.begin(), mSelectedItems.end(), item) != mSelectedItems.end();
}

void GuiTreeViewBase::addSelection(S32 id)
{
   const bool single = !takesMultipleSelections();
   Item* item = getItem(id);
   if (item)
   {
      if (single)
      {
         clearSelection();
         if (!(item = getItem(id)))
            return;
      }
      mSelected.insert(mSelected.begin(), id);
   }
   else
   {
      item = findInspectorItem(id);
      if (item && isInSelectedItems(item))
         return;
      if (!item)
      {
         // Remembered: the object is selected once its item is listed.
         if (single)
            clearSelection();
         mSelected.insert(mSelected.begin(), id);
         return;
      }
   }
   item->set(Item::Selected, true);
   if (single)
   {
      const S32 itemId = item->id;
      clearSelection();
      if (!(item = getItem(itemId)))
         return;
   }
   mSelectedItems.insert(mSelectedItems.begin(), item);
}

void GuiTreeViewBase::removeSelection(S32 id)
{
   Item* item = getItem(id);
   if (!item)
      item = findInspectorItem(id);
   const S32 objectId = item && item->isInspectorData() ? S32(item->objectId) : id;
   forget(mSelected, objectId, id);
   if (!item)
      return;
   item->set(Item::Selected, false);
   removeFromSelectedItems(item, false);
}

bool GuiTreeViewBase::setItemSelected(S32 id, bool select)
{
   // The callbacks may delete the tree itself: it is freed after the walk.
   SimDeferredDelete::Scope keepAlive;
   Item* item = getItem(id);
   if (select)
      mSelected.insert(mSelected.begin(), id);
   else
      forget(mSelected, id, item && item->isInspectorData() ? S32(item->objectId) : id);
   if (!item)
      item = findInspectorItem(id);
   if (!item)
      return false;
   const S32 itemId = item->id;

   if (!select)
   {
      item->set(Item::Selected, false);
      removeFromSelectedItems(item, false);
      callWithId(this, "onUnSelect", item->scriptId());
      setUpdate();
      return true;
   }
   if (mPolicy.selectsThroughHook)
   {
      addSelection(itemId);
      if (!(item = getItem(itemId)))
         return false;
      onItemSelected(item);
   }
   else
   {
      // Put in front directly, even when already listed; nothing else is cleared.
      item->set(Item::Selected, true);
      mSelectedItems.insert(mSelectedItems.begin(), item);
      const S32 scriptId = item->scriptId();
      const bool parent = isParent(item);
      mSelectedItemId = itemId;
      callWithId(this, "onSelect", scriptId);
      if (!parent)
         callWithId(this, "onInspect", scriptId);
   }
   setUpdate();
   return true;
}

void GuiTreeViewBase::onItemSelected(Item* item)
{
   const S32 scriptId = item->scriptId();
   const bool parent = isParent(item);
   mSelectedItemId = item->id;
   callWithId(this, "onSelect", scriptId);
   if (!parent)
      callWithId(this, "onInspect", scriptId);
}

void GuiTreeViewBase::clearSelection()
{
   SimDeferredDelete::Scope keepAlive;
   const bool newestFirst = mPolicy.clearSelectionNewestFirst;
   if (newestFirst)
      Con::printf("called clear selection");
   while (!mSelectedItems.empty())
   {
      Item* entry = newestFirst ? mSelectedItems.front() : mSelectedItems.back();
      const size_t before = mSelectedItems.size();
      // An entry that cannot be deselected is dropped.
      if (!setItemSelected(entry->id, false) || mSelectedItems.size() >= before)
         removeFromSelectedItems(entry, false);
   }
   mSelectedItems.clear();
   mSelected.clear();
}

void GuiTreeViewBase::deleteSelection()
{
   SimDeferredDelete::Scope keepAlive;
   Con::executef(this, 1, "onDeleteSelection");
   if (!mSelectedItems.empty())
   {
      while (!mSelectedItems.empty())
      {
         Item* first = mSelectedItems.front();
         const S32 id = first->id;
         setItemSelected(id, false);
         // Top-level items are only deselected.
         if (Item* item = getItem(id); item && item->parent)
            removeItem(id);
         if (!mSelectedItems.empty() && mSelectedItems.front() == first)
            mSelectedItems.erase(mSelectedItems.begin());
      }
   }
   else
   {
      const std::vector<S32> remembered = mSelected;
      for (S32 id : remembered)
         if (SimObject* object = Sim::findObject(SimObjectId(id)))
            object->deleteObject();
   }
   mSelectedItems.clear();
   mSelected.clear();
}

void GuiTreeViewBase::syncSelection()
{
   if (mSelected.empty())
      return;
   // Hash sets keep the per-frame cost linear in listed rows and selections.
   const std::unordered_set<S32> remembered(mSelected.begin(), mSelected.end());
   std::unordered_set<S32> selectedIds, carriedIds;
   for (const Item* entry : mSelectedItems)
   {
      selectedIds.insert(entry->id);
      carriedIds.insert(entry->scriptId());
   }
   for (Item* item : mVisibleItems)
   {
      bool pick = remembered.count(item->id) && !selectedIds.count(item->id);
      if (!pick && item->isInspectorData() && item->object)
         pick = remembered.count(S32(item->objectId)) && !carriedIds.count(S32(item->objectId));
      if (!pick)
         continue;
      item->set(Item::Selected, true);
      mSelectedItems.insert(mSelectedItems.begin(), item);
      selectedIds.insert(item->id);
      carriedIds.insert(item->scriptId());
   }
}
