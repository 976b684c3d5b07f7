#pragma once
// Per-object dictionary of script-added ("dynamic") fields. Names are interned
// case-insensitively, so two spellings that differ only in letter case are one
// field; values are owned by the entries.
#include "core/stringTable.h"
#include "platform/types.h"

class AbstractClassRep;
class SimObject;
class Stream;

class DynamicFieldDictionary
{
public:
   /// One field. Its value is a text, or a number whose text ("%d" for a whole number,
   /// "%g" for another) is made only when something reads the value as text. A number is
   /// kept as what its text reads back as, so a field holds exactly what storing its
   /// text would have given.
   class Entry
   {
   public:
      /// Bytes of text (with the terminator) an entry holds without a heap buffer.
      enum { InPlaceSize = 16 };

      const char* slotName; ///< interned, compared by pointer
      Entry* next;

      /// The value's text (never empty: an empty value removes the field).
      const char* text() const
      {
         if (!mTextMade)
            makeText();
         return mText;
      }
      U32 textLength() const
      {
         if (!mTextMade)
            makeText();
         return mLength;
      }
      /// True, with the number, when the value is a whole number.
      bool number(S32* value) const
      {
         *value = mNumber;
         return mNumberKnown;
      }
      /// True, with the number, when a float read of the value needs no parsing: the value
      /// is a number, whole or not, or its text was read as a float before.
      bool floatNumber(F64* value) const
      {
         *value = mFloat;
         return mFloatRead;
      }
      /// The value as a float read takes it: a text is parsed once for every value it holds.
      F64 readFloat() const
      {
         F64 value;
         return floatNumber(&value) ? value : parseText();
      }
      /// Replaces the value with a non-empty text (which may lie in the held text).
      void setText(const char* value, U32 length);
      void setNumber(S32 value)
      {
         mNumber = value;
         mFloat = F64(value);
         mNumberKnown = true;
         mFloatKnown = false;
         mFloatRead = true;
         mTextMade = false;
      }
      /// Replaces the value with a number that is not whole, as its "%g" text reads back
      /// (see scriptFloatTextValue).
      void setFloat(F64 readBack)
      {
         mFloat = readBack;
         mFloatKnown = true;
         mNumberKnown = false;
         mFloatRead = true;
         mTextMade = false;
      }

   private:
      friend class DynamicFieldDictionary;
      void makeText() const;
      F64 parseText() const;
      void releaseText() const;
      void release();

      mutable char* mText;     ///< mInPlace, or a heap buffer, of mCapacity bytes
      mutable U32 mCapacity;
      mutable U32 mLength;     ///< of the text, once made
      mutable F64 mFloat; ///< the value as a float read takes it, while mFloatRead
      S32 mNumber;
      bool mNumberKnown;
      bool mFloatKnown; ///< the value is mFloat
      /// mFloat holds the value (a number, or a text read as a float before): a float
      /// read asks this flag alone.
      mutable bool mFloatRead;
      mutable bool mTextMade;
      mutable char mInPlace[InPlaceSize];
   };

   enum { HashTableSize = 19 };
   static_assert(HashTableSize <= 32, "a bit per bucket in mUsedBuckets");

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

   /// What a script access site remembers of its name: the name's bucket (the same in
   /// every dictionary) and the last class found to have no registered field of the name.
   /// That holds for good (a class's registered fields are fixed once classes are set up),
   /// so a site meeting objects of that class searches only their dictionaries: a walk of
   /// one short chain, as cheap as checking a remembered entry would be, and nothing to
   /// go stale when fields or dictionaries come and go.
   struct SiteMemory
   {
      const char* slotName = nullptr; ///< null: nothing remembered
      const AbstractClassRep* unshadowedIn = nullptr;
      U32 bucket = 0;
   };

   /// The dictionary of an object of that class (fixed for the object's life).
   explicit DynamicFieldDictionary(const AbstractClassRep* ownerClass);
   ~DynamicFieldDictionary();
   /// Dictionaries come and go with script objects: their memory is recycled.
   static void* operator new(dsize_t size);
   static void operator delete(void* memory);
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
   Entry* findInternedEntry(const char* slotName) const { return findEntry(slotName); }
   /// The entry of an interned name, added without a value when missing (the caller gives
   /// it one at once).
   Entry* addInternedEntry(const char* slotName) { return findOrAddEntry(slotName); }
   /// setInternedFieldValue for a text of known length.
   void setInternedFieldText(const char* slotName, const char* value, U32 length);
   /// Adds or replaces the field with a whole number.
   void setInternedFieldNumber(const char* slotName, S32 value);
   /// Adds or replaces every field of another dictionary.
   void assignFrom(const DynamicFieldDictionary* other);
   /// Writes "name = \"value\";" lines for the fields that are not registered
   /// fields of the object's class, one indent level below tabStop.
   void writeFields(SimObject* object, Stream& stream, U32 tabStop) const;

   /// Grows on every added or removed entry and once per assignFrom.
   U32 getChangeCount() const { return mChangeCount; }

   /// The entry of a name a site's inline cache knows unshadowed in the class of this
   /// dictionary's object (null while absent). False when the object's class must be asked.
   [[gnu::always_inline]] bool recallOrFind(const SiteMemory& memory, const char* slotName, Entry** entry) const
   {
      if (memory.slotName != slotName || memory.unshadowedIn != mOwnerClass || !mOwnerClass)
         return false;
      *entry = findEntry(slotName, memory.bucket);
      return true;
   }
   /// Looks the name up and has the site's inline cache remember its bucket.
   Entry* findAndRemember(const char* slotName, SiteMemory& memory) const
   {
      if (memory.slotName != slotName)
      {
         memory.slotName = slotName;
         memory.bucket = bucketOf(slotName);
      }
      return findEntry(slotName, memory.bucket);
   }

private:
   friend class Iterator;
   static U32 bucketOf(const char* internedName) { return hashInternedName(internedName) % HashTableSize; }
   Entry* findEntry(const char* internedName) const { return findEntry(internedName, bucketOf(internedName)); }
   Entry* findEntry(const char* internedName, U32 bucket) const
   {
      for (Entry* walk = mHashTable[bucket]; walk; walk = walk->next)
         if (walk->slotName == internedName)
            return walk;
      return nullptr;
   }
   /// The entry of the name, added when missing.
   Entry* findOrAddEntry(const char* slotName);
   void removeEntry(const char* slotName);

   Entry* mHashTable[HashTableSize];
   U32 mUsedBuckets; ///< bit b set while bucket b holds an entry: emptying visits only those
   U32 mChangeCount;
   /// The owner object's class: a site meeting the dictionary need not ask the object.
   const AbstractClassRep* const mOwnerClass;
};
