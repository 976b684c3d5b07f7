#include "console/objects/simSet.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/objects/simMutexLock.h"
#include "console/objects/simScriptText.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <memory>

IMPLEMENT_CONOBJECT(SimSet);
IMPLEMENT_CONOBJECT(SimGroup);

//------------------------------------------------------------------------------
// SimSet

SimSet::SimSet() : mMutex(Platform::createMutex()), mMembersUnwatched(false) {}

SimSet::~SimSet() { Platform::destroyMutex(mMutex); }

void SimSet::lock() { Platform::lockMutex(mMutex); }
void SimSet::unlock() { Platform::unlockMutex(mMutex); }

void SimSet::addObject(SimObject* object)
{
   objectList.pushBack(object);
   deleteNotify(object);
}

void SimSet::removeObject(SimObject* object)
{
   objectList.remove(object);
   clearNotify(object);
}

void SimSet::pushObject(SimObject* object)
{
   objectList.pushBackForce(object);
   deleteNotify(object);
}

void SimSet::popObject()
{
   SimMutexLock guard(mMutex);
   if (objectList.size())
      dropMember(objectList.last());
}

void SimSet::onDeleteNotify(SimObject* object) { dropMember(object); }

void SimSet::dropMember(SimObject* object)
{
   // A group's own removal ends its ownership (a child it no longer lists could
   // outlive it, pointing at it) but ignores an object it does not own (one
   // pushed onto it): the plain removal takes that one off the list.
   removeObject(object);
   SimSet::removeObject(object);
}

bool SimSet::onAdd()
{
   // Members listed since an earlier unregistration may have been deleted unseen.
   if (mMembersUnwatched)
   {
      objectList.clear();
      mMembersUnwatched = false;
   }
   return Parent::onAdd();
}

void SimSet::onRemove()
{
   {
      SimMutexLock guard(mMutex);
      objectList.sortById();
      for (U32 i = objectList.size(); i-- > 0;)
         clearNotify(objectList[i]);
      mMembersUnwatched = true;
   }
   Parent::onRemove();
}

U32 splitPathHead(const char* path, const char*& rest)
{
   const char* slash = Platform::strchr(path, '/');
   rest = slash ? slash + 1 : nullptr;
   return U32(slash ? slash - path : Platform::strlen(path));
}

SimObject* SimSet::findObject(const char* path)
{
   const char* rest;
   const U32 length = splitPathHead(path, rest);
   // Names are interned without regard to case: a text never interned names no member.
   const char* name = StringTable->lookupn(path, S32(length));
   if (!name)
      return nullptr;
   for (SimObject* member : objectList)
      if (member->getName() == name)
         return descendPath(member, rest);
   return nullptr;
}

bool SimSet::reOrder(SimObject* object, SimObject* target)
{
   SimMutexLock guard(mMutex);
   const S32 index = objectList.indexOf(object);
   if (index < 0)
      return false;
   if (object == target)
      return true;
   if (!target)
   {
      if (U32(index) != objectList.size() - 1)
      {
         objectList.eraseStable(U32(index));
         objectList.append(object);
      }
      return true;
   }
   if (objectList.indexOf(target) < 0)
      return false;
   objectList.eraseStable(U32(index));
   objectList.insertAt(U32(objectList.indexOf(target)), object);
   return true;
}

void SimSet::write(Stream& stream, U32 tabStop, U32 flags)
{
   SimMutexLock guard(mMutex);
   if ((flags & SelectedOnly) && !isSelected())
   {
      for (SimObject* member : objectList)
         member->write(stream, tabStop, flags);
      return;
   }
   writeHeader(stream, tabStop);
   writeFields(stream, tabStop + 1);
   ScriptTextLine line;
   if (objectList.size())
   {
      line.append("\r\n");
      line.writeTo(stream);
      for (SimObject* member : objectList)
         member->write(stream, tabStop + 1, flags);
   }
   line.clear();
   line.indent(tabStop);
   line.append("};\r\n");
   line.writeTo(stream);
}

//------------------------------------------------------------------------------
// SimGroup

SimGroup::SimGroup() {}

SimGroup::~SimGroup()
{
   for (SimObject* member : objectList)
      nameDictionary.remove(member);
   objectList.sortById();
   while (objectList.size())
   {
      SimObject* child = objectList.last();
      objectList.popLast();
      // Pushed onto the group but owned elsewhere (or by nobody): not ours to destroy.
      if (child->mGroup != this)
         continue;
      child->mGroup = nullptr;
      // A child whose own deletion is under way (its callback deleted this group)
      // is destroyed by that deletion when it returns.
      if (child->isDeleted())
         continue;
      // A child that a callback added after this group was unregistered has not
      // been unregistered yet: it must leave the dictionaries before it goes.
      if (!child->isRemoved())
      {
         child->mFlags |= deleted;
         child->unregisterObject();
      }
      child->destroySelf();
   }
}

bool SimGroup::processArguments(S32, const char**) { return true; }

void SimGroup::addObject(SimObject* object)
{
   if (object->mGroup == this)
      return;
   // A group owning itself, directly or through its children, would fall out of
   // the ownership tree and never be deleted.
   for (SimGroup* owner = this; owner; owner = owner->mGroup)
   {
      if (owner == object)
      {
         Con::errorf("SimGroup::addObject - %s cannot join itself or a group inside it.",
                     object->getName() ? object->getName() : object->getIdString());
         return;
      }
   }
   if (object->mGroup)
      object->mGroup->removeObject(object);
   if (object->getName())
      nameDictionary.insert(object);
   object->mGroup = this;
   objectList.append(object);
   object->onGroupAdd();
}

void SimGroup::removeObject(SimObject* object)
{
   if (object->mGroup != this)
      return;
   object->onGroupRemove();
   if (object->getName())
      nameDictionary.remove(object);
   objectList.remove(object);
   object->mGroup = nullptr;
}

void SimGroup::onRemove()
{
   objectList.sortById();
   // Children's onRemove callbacks may delete siblings or move them elsewhere:
   // walk a snapshot held through weak references and skip what went away.
   const U32 count = objectList.size();
   std::unique_ptr<SimObjectPtr<SimObject>[]> snapshot(new SimObjectPtr<SimObject>[count]);
   for (U32 i = 0; i < count; i++)
      snapshot[i] = objectList[i];
   for (U32 i = count; i-- > 0;)
   {
      SimObject* child = snapshot[i];
      if (!child || child->mGroup != this || child->isRemoved())
         continue;
      child->onGroupRemove();
      // A watch of its own (pushObject) would take the child off the list while
      // it is unregistered; the group stops watching its members anyway.
      clearNotify(child);
      child->mGroup = nullptr;
      if (child->runUnregistration())
      {
         // Its own callback deleted it while it was being unregistered.
         nameDictionary.remove(child);
         objectList.removeStable(child);
         child->mFlags |= deleted;
         child->destroySelf();
         continue;
      }
      child->mGroup = this;
   }
   // Objects pushed onto the group without belonging to it are not children: the
   // group stops watching them now, so it must not keep listing them.
   for (U32 i = objectList.size(); i-- > 0;)
   {
      SimObject* member = objectList[i];
      if (member->mGroup != this)
      {
         objectList.eraseStable(i);
         clearNotify(member);
      }
   }
   mFlags &= ~added;
}

SimObject* SimGroup::findObject(const char* path)
{
   const char* rest;
   const U32 length = splitPathHead(path, rest);
   return descendPath(nameDictionary.find(path, length), rest);
}

//------------------------------------------------------------------------------
// Depth-first iteration

SimSetIterator::SimSetIterator(SimSet* set)
{
   if (set && set->size())
      stack.push_back(Entry{set, 0});
}

SimObject* SimSetIterator::operator*() const
{
   if (stack.empty())
      return nullptr;
   const Entry& top = stack.last();
   // Sets must not change during a walk; one that shrank ends it rather than being read past its end.
   return top.index < top.set->size() ? top.set->at(top.index) : nullptr;
}

SimObject* SimSetIterator::operator++()
{
   if (stack.empty())
      return nullptr;
   SimSet* nested = dynamic_cast<SimSet*>(**this);
   if (nested && nested->size())
   {
      stack.push_back(Entry{nested, 0});
      return **this;
   }
   stack.last().index++;
   while (stack.last().index >= stack.last().set->size())
   {
      if (stack.size() <= 1)
      {
         stack.clear();
         return nullptr;
      }
      stack.pop_back();
      stack.last().index++;
   }
   return **this;
}
