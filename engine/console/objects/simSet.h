#pragma once
// Sets (ordered, non-owning collections of registered objects) and groups (the
// owning kind: an object belongs to at most one group, which unregisters and
// destroys its children, highest id first).
#include "console/objects/simDictionary.h"
#include "console/objects/simObject.h"
#include "console/objects/simObjectList.h"

class SimSet : public SimObject
{
   typedef SimObject Parent;

public:
   SimSet();
   ~SimSet() override;

   bool onAdd() override;
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   SimObject* findObject(const char* path) override;
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;

   virtual void addObject(SimObject* object);
   virtual void removeObject(SimObject* object);
   /// Makes the object the last member (moving it when already there).
   virtual void pushObject(SimObject* object);
   /// Removes the last member (on a group, ending ownership of it).
   virtual void popObject();

   /// Moves object in front of target, or to the end with no target. False when
   /// either is not a member.
   bool reOrder(SimObject* object, SimObject* target = nullptr);

   typedef SimObjectList::iterator iterator;
   iterator begin() { return objectList.begin(); }
   iterator end() { return objectList.end(); }
   U32 size() const { return objectList.size(); }
   bool empty() const { return objectList.size() == 0; }
   SimObject* at(U32 index) const { return objectList[index]; }
   SimObject* first() const { return objectList.size() ? objectList[0] : nullptr; }
   SimObject* last() const { return objectList.size() ? objectList[objectList.size() - 1] : nullptr; }
   bool isMember(SimObject* object) const { return objectList.indexOf(object) >= 0; }

   void lock();
   void unlock();

   DECLARE_CONOBJECT(SimSet);

protected:
   SimObjectList objectList;
   void* mMutex;

private:
   /// Takes the object off the list, ending a group's ownership of it.
   void dropMember(SimObject* object);
   /// Set by unregistration, after which the set no longer hears of its members'
   /// deletion: a later registration starts from an empty list.
   bool mMembersUnwatched;
};

class SimGroup : public SimSet
{
   typedef SimSet Parent;

public:
   SimGroup();
   ~SimGroup() override;

   bool processArguments(S32 argc, const char** argv) override;
   void onRemove() override;
   SimObject* findObject(const char* path) override;
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;

   /// The child that took the name most recently, or null (name interned).
   SimObject* findChildByName(const char* internedName) { return nameDictionary.find(internedName); }

   DECLARE_CONOBJECT(SimGroup);

private:
   friend class SimObject;
   SimNameDictionary nameDictionary;
};

/// The group that holds every datablock.
class SimDataBlockGroup : public SimGroup
{
};

/// The length of a slash-separated path's first component; rest receives the text
/// after the first "/", or null when there is none.
U32 splitPathHead(const char* path, const char*& rest);
/// Where a path lookup goes on from the object its first component named: the
/// object itself at the end of the path, else its child at the rest.
inline SimObject* descendPath(SimObject* match, const char* rest)
{
   return match && rest ? match->findObject(rest) : match;
}

/// Depth-first, pre-order walk over a set and the members of nested sets. The
/// starting set itself is not visited. Sets must not change during a walk.
class SimSetIterator
{
public:
   explicit SimSetIterator(SimSet* set);
   SimObject* operator*() const;
   SimObject* operator++();

private:
   struct Entry
   {
      SimSet* set;
      U32 index;
   };
   Vector<Entry> stack;
};
