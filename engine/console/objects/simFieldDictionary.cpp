#include "console/objects/simFieldDictionary.h"

#include "console/objects/simDictionary.h"
#include "console/objects/simObject.h"
#include "console/objects/simScriptText.h"
#include "console/objects/simRecordPool.h"
#include "core/stringTable.h"
#include "platform/platform.h"


namespace
{
typedef SimRecordPool<DynamicFieldDictionary::Entry, 16376> EntryPool;

void freeEntry(DynamicFieldDictionary::Entry* entry)
{
   Platform::free(entry->value);
   entry->value = nullptr;
   entry->slotName = nullptr;
   EntryPool::release(entry);
}
} // namespace

DynamicFieldDictionary::DynamicFieldDictionary() : mHashTable(), mChangeCount(0) {}

DynamicFieldDictionary::~DynamicFieldDictionary()
{
   for (Entry*& head : mHashTable)
   {
      while (head)
      {
         Entry* next = head->next;
         freeEntry(head);
         head = next;
      }
   }
}

U32 DynamicFieldDictionary::bucketOf(const char* internedName)
{
   return hashInternedName(internedName) % HashTableSize;
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::findEntry(const char* internedName) const
{
   for (Entry* walk = mHashTable[bucketOf(internedName)]; walk; walk = walk->next)
      if (walk->slotName == internedName)
         return walk;
   return nullptr;
}

const char* DynamicFieldDictionary::getFieldValue(const char* name) const
{
   return getInternedFieldValue(StringTable->insert(name));
}

void DynamicFieldDictionary::setFieldValue(const char* name, const char* value)
{
   setInternedFieldValue(StringTable->insert(name), value);
}

const char* DynamicFieldDictionary::getInternedFieldValue(const char* slotName) const
{
   const Entry* entry = findEntry(slotName);
   return entry ? entry->value : nullptr;
}

void DynamicFieldDictionary::setInternedFieldValue(const char* slotName, const char* value)
{
   Entry** link = &mHashTable[bucketOf(slotName)];
   while (*link && (*link)->slotName != slotName)
      link = &(*link)->next;

   if (!value || !*value)
   {
      if (Entry* entry = *link)
      {
         *link = entry->next;
         freeEntry(entry);
         mChangeCount++;
      }
      return;
   }
   if (Entry* entry = *link)
   {
      // A value no longer than the held one reuses its buffer (the value may be the held text).
      const dsize_t length = Platform::strlen(value);
      if (length <= Platform::strlen(entry->value))
      {
         Platform::memmove(entry->value, value, length + 1);
         return;
      }
      char* copy = Platform::strdup(value);
      Platform::free(entry->value);
      entry->value = copy;
      return;
   }
   mChangeCount++;
   Entry* entry = EntryPool::alloc();
   entry->slotName = slotName;
   entry->value = Platform::strdup(value);
   entry->next = nullptr;
   *link = entry;
}

void DynamicFieldDictionary::assignFrom(const DynamicFieldDictionary* other)
{
   mChangeCount++;
   for (Iterator it(other); *it; ++it)
      setFieldValue(it->slotName, it->value);
}

void DynamicFieldDictionary::writeFields(SimObject* object, Stream& stream, U32 tabStop) const
{
   const AbstractClassRep* rep = object->getClassRep();
   ScriptTextLine line;
   for (Iterator it(this); *it; ++it)
   {
      if (rep && isRegisteredFieldName(rep, it->slotName))
         continue;
      line.clear();
      line.indent(tabStop + 1);
      line.append(it->slotName);
      line.append(" = \"");
      line.appendEscaped(it->value);
      line.append("\";\r\n");
      line.writeTo(stream);
   }
}

//------------------------------------------------------------------------------

DynamicFieldDictionary::Iterator::Iterator(const DynamicFieldDictionary* dictionary)
    : mDictionary(dictionary), mBucket(-1), mEntry(nullptr)
{
   if (mDictionary)
      ++(*this);
}

DynamicFieldDictionary::Iterator& DynamicFieldDictionary::Iterator::operator++()
{
   if (mEntry)
      mEntry = mEntry->next;
   while (!mEntry && mDictionary && mBucket < HashTableSize - 1)
      mEntry = mDictionary->mHashTable[++mBucket];
   return *this;
}
