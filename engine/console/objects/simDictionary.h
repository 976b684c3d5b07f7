#pragma once
// The object model's lookup tables: objects by name (one table per group for its
// children, one global) and by id. Objects sharing a name are chained through link
// members of their own, so entering a table allocates nothing but its growth.
#include "platform/types.h"

class SimObject;
typedef U32 SimObjectId;

/// Objects by name, found by the name's text without interning it. Letter case is
/// ignored, as it is when names are interned. Several objects may share a name, and
/// find returns the one inserted last. Used on the main thread only, like the string
/// table that interns the names.
class SimNameDictionary
{
public:
   SimNameDictionary();
   ~SimNameDictionary();
   SimNameDictionary(const SimNameDictionary&) = delete;
   SimNameDictionary& operator=(const SimNameDictionary&) = delete;

   /// Unnamed objects are ignored by insert and remove.
   void insert(SimObject* object);
   void remove(SimObject* object);
   /// The object named by the first length characters of text, or null.
   SimObject* find(const char* text, U32 length) const;
   SimObject* find(const char* name) const;

protected:
   typedef SimObject* SimObject::*Link;
   explicit SimNameDictionary(Link link);

private:
   /// One per distinct name: open addressing, linear probing, a power-of-two size at
   /// most half full; an empty slot has no name.
   struct Slot
   {
      const char* name;   ///< interned
      SimObject* newest;  ///< the objects of this name, most recently inserted first
      U32 hash;
   };
   enum { InitialSlotCount = 16 };
   /// The slot holding this interned name, or the empty slot where it would go.
   Slot& slotOf(const char* internedName, U32 hash) const;
   void grow();
   void erase(Slot& slot);

   Link mLink;
   Slot* mSlots = nullptr;
   U32 mSlotMask = 0; ///< slot count - 1
   U32 mNameCount = 0;
};

/// The global name table; chains through a link of its own so that an object
/// can be in its group's table and in this one at once.
class SimManagerNameDictionary : public SimNameDictionary
{
public:
   SimManagerNameDictionary();
};

/// Objects by id: buckets on the id's low bits, twice as many once there are more than
/// two objects per bucket. Main thread only, as the name tables are: no other thread
/// looks objects up.
class SimIdDictionary
{
public:
   SimIdDictionary();
   ~SimIdDictionary();
   SimIdDictionary(const SimIdDictionary&) = delete;
   SimIdDictionary& operator=(const SimIdDictionary&) = delete;

   void insert(SimObject* object);
   void remove(SimObject* object);
   /// Inline (in simObject.h, where objects are complete): the interpreter finds the
   /// objects of ids its locals hold on every call.
   inline SimObject* find(SimObjectId id) const;

private:
   enum { InitialTableSize = 4096 };
   void grow();

   SimObject** mTable;
   U32 mTableMask;
   U32 mCount = 0;
};
