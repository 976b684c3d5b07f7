#pragma once
// Per-object dictionary of script-added ("dynamic") fields. Names are interned
// case-insensitively, so two spellings that differ only in letter case are one
// field; values are heap copies owned by the entries.
#include "platform/types.h"

class SimObject;
class Stream;

class DynamicFieldDictionary
{
public:
   struct Entry
   {
      const char* slotName; ///< interned, compared by pointer
      char* value;          ///< heap copy, owned
      Entry* next;
      U32 length;           ///< of value
      S32 number;           ///< the whole number value was formatted from, when numberKnown
      bool numberKnown;
   };

   enum { HashTableSize = 19 };

   /// Walks every entry, bucket by bucket, each chain in order.
   class Iterator
   {
   public:
      explicit Iterator(const DynamicFieldDictionary* dictionary);
      Entry* operator*() const { return mEntry; }
      Entry* operator->() const { return mEntry; }
      Iterator& operator++();

   private:
      const DynamicFieldDictionary* mDictionary;
      S32 mBucket;
      Entry* mEntry;
   };

   DynamicFieldDictionary();
   ~DynamicFieldDictionary();
   DynamicFieldDictionary(const DynamicFieldDictionary&) = delete;
   DynamicFieldDictionary& operator=(const DynamicFieldDictionary&) = delete;

   /// The value of the field, or null. The name need not be interned.
   const char* getFieldValue(const char* name) const;
   /// Adds, replaces or, for an empty value, removes the field.
   void setFieldValue(const char* name, const char* value);
   /// The same for a name that is already interned (no second interning).
   const char* getInternedFieldValue(const char* slotName) const;
   void setInternedFieldValue(const char* slotName, const char* value);
   /// The entry of an interned name, or null.
   const Entry* findInternedEntry(const char* slotName) const { return findEntry(slotName); }
   /// setInternedFieldValue for a text of known length; `number`, when given, is the
   /// whole number the text was formatted from, kept so that readers need not parse it.
   void setInternedFieldText(const char* slotName, const char* value, U32 length, const S32* number);
   /// Adds or replaces every field of another dictionary.
   void assignFrom(const DynamicFieldDictionary* other);
   /// Writes "name = \"value\";" lines for the fields that are not registered
   /// fields of the object's class, one indent level below tabStop.
   void writeFields(SimObject* object, Stream& stream, U32 tabStop) const;

   /// Grows on every added or removed entry and once per assignFrom.
   U32 getChangeCount() const { return mChangeCount; }

private:
   friend class Iterator;
   static U32 bucketOf(const char* internedName);
   Entry* findEntry(const char* internedName) const;

   Entry* mHashTable[HashTableSize];
   U32 mChangeCount;
};
