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
   setInternedFieldText(slotName, value, value ? U32(Platform::strlen(value)) : 0, nullptr);
}

void DynamicFieldDictionary::setInternedFieldText(const char* slotName, const char* value, U32 length,
                                                  const S32* number)
{
   Entry** link = &mHashTable[bucketOf(slotName)];
   while (*link && (*link)->slotName != slotName)
      link = &(*link)->next;

   if (length == 0)
   {
      if (Entry* entry = *link)
      {
         *link = entry->next;
         freeEntry(entry);
         mChangeCount++;
      }
      return;
   }
   Entry* entry = *link;
   if (entry && length <= entry->length)
   {
      // A value no longer than the held one reuses its buffer (the value may be the held text).
      Platform::memmove(entry->value, value, length + 1);
   }
   else
   {
      char* copy = static_cast<char*>(Platform::malloc(length + 1));
      Platform::memcpy(copy, value, length + 1);
      if (entry)
         Platform::free(entry->value);
      else
      {
         mChangeCount++;
         entry = EntryPool::alloc();
         entry->slotName = slotName;
         entry->next = nullptr;
         *link = entry;
      }
      entry->value = copy;
   }
   entry->length = length;
   entry->numberKnown = number != nullptr;
   entry->number = number ? *number : 0;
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
