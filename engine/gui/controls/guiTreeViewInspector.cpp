// Inspector mode: the tree mirrors a SimSet, each object an item and each set a
// virtual parent whose children are made from its members while it is expanded.
#include "gui/controls/guiTreeViewBase.h"

#include "console/objects/simDeferredDelete.h"

#include <cstring>

namespace
{
struct ClassIcon
{
   const char* className;
   S32 icon;
};

// Names are compared whole and with case, so a subclass with a class name of its own needs its own
// entry here or it gets DefaultIcon.
const ClassIcon ClassIcons[] = {
   {"SimGroup", 1},
   {"AudioEmitter", 5},
   {"Camera", 6},
   {"fxFoliageReplicator", 7},
   {"fxLight", 8},
   {"fxShapeReplicator", 9},
   {"fxSunLight", 10},
   {"Interior", 12},
   {"InteriorInstance", 12},
   {"Lightning", 13},
   {"MissionArea", 16},
   {"ParticleEmitter", 17},
   {"ParticleEmitterNode", 17},
   {"Path", 18},
   {"PathMarker", 19},
   {"Marker", 19},
   {"PhysicalZone", 20},
   {"Precipitation", 21},
   {"Item", 22},
   {"Sky", 23},
   {"TSStatic", 24},
   {"Sun", 25},
   {"Terrain", 26},
   {"TerrainBlock", 26},
   {"Trigger", 27},
   {"Water", 28},
   {"WaterBlock", 28},
};
} // namespace

S32 GuiTreeViewBase::getClassIcon(const char* className)
{
   if (className)
      for (const ClassIcon& entry : ClassIcons)
         if (std::strcmp(entry.className, className) == 0)
            return entry.icon;
   return DefaultIcon;
}

void GuiTreeViewBase::inspectObject(SimSet* set, bool okToEdit)
{
   SimDeferredDelete::Scope keepAlive; // onDefineIcons may delete the tree
   // The set can go away while the old tree is torn down or onDefineIcons runs. The SimObjectPtr
   // then reads null and the tree stays empty instead of using a dead pointer.
   SimObjectPtr<SimSet> shown = set;
   destroyTree();
   setFlag(IsEditable, okToEdit);
   // The script hook gets the first chance to set up icons; the fallback table is built only when
   // its result does not read as true.
   if (!Platform::strToBool(Con::executef(this, 1, "onDefineIcons")))
      buildIconTable(nullptr);
   if (shown)
      addInspectorDataItem(nullptr, shown);
}

// Makes the item for one object and links it: last among the children of parent, or first at the
// top level when parent is null. Members of a set are not added here; onVirtualParentBuild does
// that and calls back into this method for each.
void GuiTreeViewBase::addInspectorDataItem(Item* parent, SimObject* object)
{
   Item* item = createItem(getClassIcon(object->getClassName()));
   if (!item)
      return;
   rowsChanged();
   item->set(Item::InspectorData, true);
   item->set(Item::VirtualParent, dynamic_cast<SimSet*>(object) != nullptr);
   item->object = object;
   item->objectId = object->getId();
   // indexObject is handed only the item, so object and objectId have to be filled in before it.
   indexObject(item);
   if (parent)
   {
      linkAsLastChild(item, parent);
      // A child of a collapsed parent has no row of its own yet, so this path returns without
      // raising RebuildVisible.
      if (!isExpanded(parent))
      {
         buildVisibleTree();
         return;
      }
   }
   else
      linkAsFirstChild(item, nullptr);
   mFlags |= RebuildVisible;
   buildVisibleTree();
}

// Returns false only when the item's object is gone and the item has been dropped; the caller must
// not touch the item after that.
bool GuiTreeViewBase::onVirtualParentBuild(Item* item)
{
   if (!item->isInspectorData())
      return true;
   SimObject* object = item->object;
   if (!object)
   {
      dropDeadItem(item);
      return false;
   }
   SimSet* set = dynamic_cast<SimSet*>(object);
   if (!object->isExpanded() || !set || set->empty())
      return true;
   // New members follow the items already there, in member order.
   for (U32 i = 0; i < set->size(); ++i)
   {
      SimObject* member = set->at(i);
      // Makes repeated builds harmless: with members A, B, C and items for A and C, only B gets an
      // item, placed after C.
      if (!hasItemBelow(item, member))
         addInspectorDataItem(item, member);
   }
   return true;
}

void GuiTreeViewBase::lockSelection(bool lock)
{
   for (Item* item : mSelectedItems)
      if (item->isInspectorData() && item->object)
         item->object->setLocked(lock);
}

void GuiTreeViewBase::setInstantGroup(SimObject* object)
{
   if (dynamic_cast<SimGroup*>(object))
      Con::setVariable("$instantGroup", object->getIdString());
}

// Takes the object out while keeping the order of the others. Removing B from A, B, C, D leaves A,
// D, C, and moving D to the end gives A, C, D.
void GuiTreeViewBase::removeFromSet(SimSet* set, SimObject* object)
{
   if (set->empty())
   {
      set->removeObject(object);
      return;
   }
   // The removal moves the last member into the gap: put it back at the end.
   SimObject* last = set->last();
   set->removeObject(object);
   if (last != object)
      set->reOrder(last);
}

// The nearest inspector item decides, starting with the item itself: if its object is gone or is
// not a set the result is null, and the climb does not go on.
SimSet* GuiTreeViewBase::getItemSet(const Item* item) const
{
   for (; item; item = item->parent)
      if (item->isInspectorData())
         return dynamic_cast<SimSet*>(item->object.getObject());
   return nullptr;
}

void GuiTreeViewBase::moveObjectsToSet(Item* first, Item* moved, SimSet* oldSet, SimSet* newSet)
{
   if (!oldSet || !first || !moved)
      return;
   // Joining a set may run script (a control woken in its new parent): the walk goes
   // on by ids and stops when what it stood on is gone.
   SimObjectPtr<SimSet> from = oldSet, to = newSet;
   // Both ids are read before the first move, because script run by a move may free the items they
   // come from.
   const S32 movedId = moved->id;
   const S32 stopId = moved->next ? moved->next->id : 0;
   for (S32 at = first->id; to && from;)
   {
      Item* item = getItem(at);
      if (!item || (stopId && at == stopId))
         break;
      // Script items carry no object to move; the walk steps into their first child, or to the
      // next sibling if they have none.
      if (!item->isInspectorData())
      {
         Item* step = item->child ? item->child : item->next;
         if (!step)
            break;
         at = step->id;
         continue;
      }
      if (SimObject* object = item->object)
      {
         removeFromSet(from, object);
         to->addObject(object);
         if (!(item = getItem(at)))
            break;
      }
      if (item->next)
         at = item->next->id;
      else if (!item->parent || item->parent->id == movedId || !item->parent->next)
         break;
      else
         at = item->parent->next->id;
   }
}
