/*
 * Keeps an object's script-added fields in a small chained hash table, with names compared as
 * interned pointers. Writes go through findOrAddEntry and then set a text or a number on the
 * entry; an empty text goes to removeEntry instead. A number becomes text only when it is read as
 * text, and a text's float value is kept after its first parse. Entries and dictionaries live in
 * record pools, so each is released to its pool, after an entry's heap text is freed. mUsedBuckets
 * must match the chains, because the destructor visits only the buckets marked there.
 */
#include "console/objects/simFieldDictionary.h"

#include "console/console.h"
#include "console/objects/simDictionary.h"
#include "console/objects/simObject.h"
#include "console/objects/simScriptText.h"
#include "console/objects/simRecordPool.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/scriptConversions.h"


namespace
{
typedef SimRecordPool<DynamicFieldDictionary::Entry, 16376> EntryPool;

/// A dictionary's memory while it is free.
union DictionaryRecord
{
   DictionaryRecord* next;
   // Gives the record the size and alignment of a dictionary, so operator new can hand it out as
   // raw storage.
   alignas(DynamicFieldDictionary) unsigned char bytes[sizeof(DynamicFieldDictionary)];
};
typedef SimRecordPool<DictionaryRecord, 16376> DictionaryPool;

/// Bytes every number's "%d" or "%g" text fits in, with its terminator: an entry holds
/// that much text in place (what most values are), a longer one on the heap.
constexpr U32 NumberTextSize = DynamicFieldDictionary::Entry::InPlaceSize;

} // namespace

//------------------------------------------------------------------------------

void DynamicFieldDictionary::Entry::setText(const char* value, U32 length)
{
   // The extra byte is the terminator: in the 16 bytes in place, 15 characters fit, while 16 need
   // a heap buffer of 17. A buffer once grown is kept for shorter values.
   if (length + 1 > mCapacity)
   {
      const U32 capacity = length + 1 > NumberTextSize ? length + 1 : NumberTextSize;
      char* copy = static_cast<char*>(Platform::malloc(capacity));
      // The terminator is copied along, so value[length] must be the closing zero.
      Platform::memcpy(copy, value, length + 1);
      releaseText();
      mText = copy;
      mCapacity = capacity;
   }
   else
   {
      // The value may be (a part of) the held text.
      Platform::memmove(mText, value, length + 1);
   }
   mLength = length;
   // Whatever number or parsed float the entry held belongs to the old value; the next readFloat
   // parses the new text.
   mNumberKnown = false;
   mFloatKnown = false;
   mFloatRead = false;
   mTextMade = true;
}

F64 DynamicFieldDictionary::Entry::parseText() const
{
   // Only mFloatRead is set, not mFloatKnown: the value is still the text, and the float is just a
   // remembered reading of it until the next write.
   mFloat = scriptAtof(text());
   mFloatRead = true;
   return mFloat;
}

void DynamicFieldDictionary::Entry::makeText() const
{
   // Writes into whichever buffer the entry has, since mCapacity never falls below InPlaceSize.
   // After setNumber mFloatKnown is false, which selects the whole number.
   mLength = mFloatKnown ? U32(scriptFormatFloat(mText, NumberTextSize, mFloat)) : scriptFormatS32(mText, mNumber);
   mTextMade = true;
}

// Leaves mText pointing at the freed buffer, so the caller must replace it at once, as setText and
// release do.
void DynamicFieldDictionary::Entry::releaseText() const
{
   if (mText != mInPlace)
      Platform::free(mText);
}

void DynamicFieldDictionary::Entry::release()
{
   releaseText();
   mText = nullptr;
   slotName = nullptr;
   EntryPool::release(this);
}

//------------------------------------------------------------------------------

void* DynamicFieldDictionary::operator new(dsize_t size)
{
   // The pool's records fit exactly this class; a larger derived class would overrun one.
   AssertFatal(size == sizeof(DynamicFieldDictionary), "a dictionary's memory is of its own size");
   return DictionaryPool::alloc();
}

void DynamicFieldDictionary::operator delete(void* memory)
{
   if (memory)
      DictionaryPool::release(static_cast<DictionaryRecord*>(memory));
}

// mHashTable() sets every bucket to null, which matters because recycled memory can still hold old
// contents.
DynamicFieldDictionary::DynamicFieldDictionary(const AbstractClassRep* ownerClass)
    : mHashTable(), mUsedBuckets(0), mChangeCount(0), mOwnerClass(ownerClass)
{
}

DynamicFieldDictionary::~DynamicFieldDictionary()
{
   // Most objects have a few fields: the empty buckets are not visited.
   for (U32 used = mUsedBuckets; used; used &= used - 1)
   {
      // The lowest set bit names the bucket, and the loop step clears it: with buckets 2 and 4 in
      // use, used goes 20, 16, 0.
      for (Entry* entry = mHashTable[__builtin_ctz(used)]; entry;)
      {
         // Read before the release, after which the record belongs to the pool again.
         Entry* next = entry->next;
         entry->release();
         entry = next;
      }
   }
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::findOrAddEntry(const char* slotName)
{
   const U32 bucket = bucketOf(slotName);
   // Follows the links rather than the entries, so on a miss link is the chain's last pointer (or
   // the empty bucket) and the new entry is appended there.
   Entry** link = &mHashTable[bucket];
   while (*link && (*link)->slotName != slotName)
      link = &(*link)->next;
   if (Entry* entry = *link)
      return entry;
   // Counts new entries only; giving an existing entry another value leaves the count alone.
   mChangeCount++;
   mUsedBuckets |= 1u << bucket;
   Entry* entry = EntryPool::alloc();
   entry->slotName = slotName;
   entry->next = nullptr;
   // The entry points into itself here, so it must not be copied or moved bytewise.
   entry->mText = entry->mInPlace;
   entry->mCapacity = Entry::InPlaceSize;
   entry->mLength = 0;
   entry->mNumber = 0;
   entry->mNumberKnown = false;
   entry->mFloatKnown = false;
   entry->mFloatRead = false;
   entry->mTextMade = false;
   *link = entry;
   return entry;
}

void DynamicFieldDictionary::removeEntry(const char* slotName)
{
   const U32 bucket = bucketOf(slotName);
   // Holding the link lets the first entry of a chain be unhooked like any other. A name that is
   // absent changes nothing, the change count included.
   for (Entry** link = &mHashTable[bucket]; *link; link = &(*link)->next)
   {
      Entry* entry = *link;
      if (entry->slotName == slotName)
      {
         *link = entry->next;
         entry->release();
         // Other entries may share the bucket, so its bit is cleared only once the chain is empty.
         if (!mHashTable[bucket])
            mUsedBuckets &= ~(1u << bucket);
         mChangeCount++;
         return;
      }
   }
}

const char* DynamicFieldDictionary::getFieldValue(const char* name) const
{
   return getInternedFieldValue(StringTable->insert(name));
}

void DynamicFieldDictionary::setFieldValue(const char* name, const char* value)
{
   setInternedFieldValue(StringTable->insert(name), value);
}

// The result points into the entry's own buffer: a later write to the field or its removal can
// overwrite or free it.
const char* DynamicFieldDictionary::getInternedFieldValue(const char* slotName) const
{
   const Entry* entry = findEntry(slotName);
   return entry ? entry->text() : nullptr;
}

void DynamicFieldDictionary::setInternedFieldValue(const char* slotName, const char* value)
{
   // A null value counts as empty and so removes the field.
   setInternedFieldText(slotName, value, value ? U32(Platform::strlen(value)) : 0);
}

void DynamicFieldDictionary::setInternedFieldText(const char* slotName, const char* value, U32 length)
{
   if (length == 0)
      removeEntry(slotName);
   else
      findOrAddEntry(slotName)->setText(value, length);
}

// Zero is a value like any other here and does not remove the field.
void DynamicFieldDictionary::setInternedFieldNumber(const char* slotName, S32 value)
{
   findOrAddEntry(slotName)->setNumber(value);
}

void DynamicFieldDictionary::assignFrom(const DynamicFieldDictionary* other)
{
   // Merges: fields the other dictionary lacks stay as they are. The count rises even when only
   // existing values are replaced.
   mChangeCount++;
   for (Iterator it(other); *it; ++it)
   {
      S32 number;
      // Whole numbers are copied without making their text; other values, fractional numbers
      // included, arrive as text.
      if (it->number(&number))
         setInternedFieldNumber(it->slotName, number);
      else
         setInternedFieldText(it->slotName, it->text(), it->textLength());
   }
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
      // On failure the begun line is dropped unwritten, and the clear at the top of the loop
      // empties it for the next field.
      if (!line.appendFieldName(it->slotName, rep))
      {
         Con::warnf("%s: the field '%s' cannot be written as script; it is left out.", object->getClassName(),
                    it->slotName);
         continue;
      }
      line.append(" = \"");
      line.appendEscaped(it->text());
      line.append("\";\r\n");
      line.writeTo(stream);
   }
}

//------------------------------------------------------------------------------

DynamicFieldDictionary::Iterator::Iterator(const DynamicFieldDictionary* dictionary)
    : mDictionary(dictionary), mBucket(-1), mEntry(nullptr)
{
   // Starts before bucket 0 and steps to the first entry. A null dictionary leaves mEntry null, so
   // the walk ends at once.
   if (mDictionary)
      ++(*this);
}

DynamicFieldDictionary::Iterator& DynamicFieldDictionary::Iterator::operator++()
{
   // The next entry is read from the current one, which must therefore still be in the dictionary
   // when the walk moves on.
   if (mEntry)
      mEntry = mEntry->next;
   // Skips empty buckets and stops after the last; from then on further steps keep mEntry null.
   while (!mEntry && mDictionary && mBucket < HashTableSize - 1)
      mEntry = mDictionary->mHashTable[++mBucket];
   return *this;
}
