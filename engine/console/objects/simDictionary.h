#pragma once
// The object model's lookup tables: objects by interned name (one table per
// group for its children, one global) and by id. Objects are chained through
// link members of their own, so entering a table allocates nothing.
#include "core/stringTable.h"
#include "platform/types.h"

class SimObject;
typedef U32 SimObjectId;

/// Objects by interned name; several objects may share a name, and find returns
/// the one inserted last.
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
   SimObject* find(const char* internedName);
   S32 getEntryCount() const { return mEntryCount; }
   S32 getBucketCount() const { return mBucketCount; }

protected:
   typedef SimObject* SimObject::*Link;
   explicit SimNameDictionary(Link link);

private:
   enum { InitialBucketCount = 29 };
   void grow();
   U32 bucketOf(const char* internedName) const;

   Link mLink;
   SimObject** mHashTable;
   S32 mBucketCount;
   S32 mEntryCount;
   void* mMutex;
};

/// The global name table; chains through a link of its own so that an object
/// can be in its group's table and in this one at once.
class SimManagerNameDictionary : public SimNameDictionary
{
public:
   SimManagerNameDictionary();
};

/// Objects by id: 4096 buckets on the id's low bits.
class SimIdDictionary
{
public:
   SimIdDictionary();
   ~SimIdDictionary();
   SimIdDictionary(const SimIdDictionary&) = delete;
   SimIdDictionary& operator=(const SimIdDictionary&) = delete;

   void insert(SimObject* object);
   void remove(SimObject* object);
   SimObject* find(SimObjectId id);

private:
   enum { TableSize = 4096, TableMask = TableSize - 1 };
   SimObject* mTable[TableSize];
   void* mMutex;
};
