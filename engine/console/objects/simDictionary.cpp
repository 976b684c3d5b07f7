#include "console/objects/simDictionary.h"

#include "console/objects/simObject.h"
#include "console/objects/simMutexLock.h"



//------------------------------------------------------------------------------

SimNameDictionary::SimNameDictionary() : SimNameDictionary(&SimObject::nextNameObject) {}

SimNameDictionary::SimNameDictionary(Link link)
    : mLink(link), mHashTable(nullptr), mBucketCount(InitialBucketCount), mEntryCount(0),
      mMutex(Platform::createMutex())
{
}

SimNameDictionary::~SimNameDictionary()
{
   delete[] mHashTable;
   Platform::destroyMutex(mMutex);
}

U32 SimNameDictionary::bucketOf(const char* internedName) const
{
   return hashInternedName(internedName) % U32(mBucketCount);
}

void SimNameDictionary::insert(SimObject* object)
{
   if (!object->mObjectName)
      return;
   SimMutexLock lock(mMutex);
   if (!mHashTable)
      mHashTable = new SimObject*[mBucketCount]();
   SimObject*& head = mHashTable[bucketOf(object->mObjectName)];
   object->*mLink = head;
   head = object;
   if (++mEntryCount > mBucketCount)
      grow();
}

// Growing reverses the objects twice, so objects sharing a bucket keep their
// order and the most recently inserted name is still found first.
void SimNameDictionary::grow()
{
   SimObject* all = nullptr;
   for (S32 i = 0; i < mBucketCount; i++)
   {
      for (SimObject* walk = mHashTable[i]; walk;)
      {
         SimObject* next = walk->*mLink;
         walk->*mLink = all;
         all = walk;
         walk = next;
      }
   }
   delete[] mHashTable;
   mBucketCount = mBucketCount * 2 + 1;
   mHashTable = new SimObject*[mBucketCount]();
   while (all)
   {
      SimObject* next = all->*mLink;
      SimObject*& head = mHashTable[bucketOf(all->mObjectName)];
      all->*mLink = head;
      head = all;
      all = next;
   }
}

SimObject* SimNameDictionary::find(const char* internedName)
{
   if (!internedName)
      return nullptr;
   SimMutexLock lock(mMutex);
   if (!mHashTable)
      return nullptr;
   for (SimObject* walk = mHashTable[bucketOf(internedName)]; walk; walk = walk->*mLink)
      if (walk->mObjectName == internedName)
         return walk;
   return nullptr;
}

void SimNameDictionary::remove(SimObject* object)
{
   if (!object->mObjectName)
      return;
   SimMutexLock lock(mMutex);
   if (!mHashTable)
      return;
   for (SimObject** walk = &mHashTable[bucketOf(object->mObjectName)]; *walk; walk = &((*walk)->*mLink))
   {
      if (*walk == object)
      {
         *walk = object->*mLink;
         object->*mLink = nullptr;
         mEntryCount--;
         return;
      }
   }
}

SimManagerNameDictionary::SimManagerNameDictionary() : SimNameDictionary(&SimObject::nextManagerNameObject) {}

//------------------------------------------------------------------------------

SimIdDictionary::SimIdDictionary() : mTable(), mMutex(Platform::createMutex()) {}

SimIdDictionary::~SimIdDictionary() { Platform::destroyMutex(mMutex); }

void SimIdDictionary::insert(SimObject* object)
{
   SimMutexLock lock(mMutex);
   SimObject*& head = mTable[object->mId & TableMask];
   object->nextIdObject = head;
   head = object;
}

SimObject* SimIdDictionary::find(SimObjectId id)
{
   SimMutexLock lock(mMutex);
   for (SimObject* walk = mTable[id & TableMask]; walk; walk = walk->nextIdObject)
      if (walk->mId == id)
         return walk;
   return nullptr;
}

void SimIdDictionary::remove(SimObject* object)
{
   SimMutexLock lock(mMutex);
   for (SimObject** walk = &mTable[object->mId & TableMask]; *walk; walk = &(*walk)->nextIdObject)
   {
      if (*walk == object)
      {
         *walk = object->nextIdObject;
         object->nextIdObject = nullptr;
         return;
      }
   }
}
