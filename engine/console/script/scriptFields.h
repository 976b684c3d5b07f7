#pragma once
// Field access: the field a SelectField chose, its loads and stores, and the field's index
// text.
// Internal to the interpreter: interpreter.cpp alone includes it. Its helpers keep
// internal linkage, so that the dispatch loop inlines, specialises and register-allocates
// them as its own code.
#include "console/script/scriptValues.h"
#include "console/script/codeBlock.h"
#include "console/script/opcodes.h"
#include "console/objects/simBase.h"
#include "platform/scriptConversions.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace
{
/// Text of the current field index (grows with the longest index seen); empty for an
/// access without index.
char* gFieldIndex = nullptr;
U32 gFieldIndexSize = 0;
bool gFieldIndexed = false;

void setFieldIndex(const char* text)
{
   U32 len = U32(std::strlen(text));
   if (len + 1 > gFieldIndexSize)
   {
      gFieldIndexSize = len + 256;
      gFieldIndex = static_cast<char*>(std::realloc(gFieldIndex, gFieldIndexSize));
   }
   std::memcpy(gFieldIndex, text, len + 1);
   gFieldIndexed = len != 0;
}

const char* fieldIndex()
{
   return gFieldIndexed ? gFieldIndex : "";
}

// ---- Fields: the access a SelectField (and SelectFieldIndex) chose -----------------

/// The field an access reaches: the object, the interned name and the memory of the
/// access site (null for an access with an index, and when the block has no memory for
/// the site).
struct FieldAccess
{
   SimObject* object;
   StringTableEntry name;
   DynamicFieldDictionary::SiteMemory* memory;
   /// Position of the site's name operand, 0 for an access with an index: an access that
   /// does not directly follow its selection finds the cache again from it.
   U32 siteIp;

   /// True with the dynamic field reached (null while absent); false when the object's
   /// by-name path decides (registered fields, objects without dynamic fields).
   bool dynamicField(DynamicFieldDictionary::Entry** entry) const
   {
      return memory ? object->findDynamicField(name, *memory, entry)
                    : object->findDynamicField(name, fieldIndex(), entry);
   }
   /// The dynamic field a store reaches, added when absent; null where dynamicField answers
   /// false.
   DynamicFieldDictionary::Entry* storedDynamicField() const
   {
      return memory ? object->storedDynamicField(name, *memory) : object->storedDynamicField(name, fieldIndex());
   }
   /// The existing dynamic field the site's inline cache gives without asking the object's
   /// class: what a loop meets on every pass after the first, over one object or many
   /// objects of a class.
   [[gnu::always_inline]] bool rememberedEntry(DynamicFieldDictionary::Entry** entry) const
   {
      return object && memory && object->recallDynamicField(name, *memory, entry) && *entry;
   }
};

/// The number a field entry holds, when it holds one an integer or a float read takes
/// as it is: an integer read takes only whole numbers (a float's text reads otherwise).
template <class Number>
[[gnu::always_inline]] inline bool entryNumber(const DynamicFieldDictionary::Entry* entry, Number* value)
{
   if constexpr (std::is_same_v<Number, F64>)
      return entry->floatNumber(value);
   else
      return entry->number(value);
}

/// The field's value as an integer or a float: a number it holds is taken as it is,
/// a text is parsed (for a float, once for every value the field holds).
template <class Number, Number (*parse)(const char*)>
[[gnu::noinline]] Number searchFieldNumber(const FieldAccess& field)
{
   if (!field.object)
      return 0;
   DynamicFieldDictionary::Entry* entry;
   if (!field.dynamicField(&entry))
      return parse(field.object->getInternedDataField(field.name, fieldIndex()));
   if (!entry)
      return 0;
   Number number;
   if constexpr (std::is_same_v<Number, F64>)
      return entry->readFloat();
   else
      return entryNumber(entry, &number) ? number : parse(entry->text());
}

template <class Number, Number (*parse)(const char*)>
[[gnu::always_inline]] inline Number fieldNumber(const FieldAccess& field)
{
   DynamicFieldDictionary::Entry* entry;
   Number number;
   if (field.rememberedEntry(&entry) && entryNumber(entry, &number))
      return number;
   return searchFieldNumber<Number, parse>(field);
}

/// A field holding a whole number (an object's id, mostly) loads as that number: its text
/// is written only when read as text, and a method call on it finds the object by id.
void loadFieldText(const FieldAccess& field)
{
   DynamicFieldDictionary::Entry* entry;
   S32 number;
   if (!field.object)
      gStringStack.setStringValue("", 0);
   else if (!field.dynamicField(&entry))
      gStringStack.setStringValue(field.object->getInternedDataField(field.name, fieldIndex()));
   else if (!entry)
      gStringStack.setStringValue("", 0);
   else if (entry->number(&number))
      gStringStack.setIntValue(number);
   else
      gStringStack.setStringValue(entry->text(), entry->textLength());
}

[[gnu::noinline]] void searchAndStoreFieldNumber(const FieldAccess& field, S32 value)
{
   if (!field.object)
      return;
   if (DynamicFieldDictionary::Entry* entry = field.storedDynamicField())
      entry->setNumber(value);
   else
      field.object->setInternedDataFieldNumber(field.name, fieldIndex(), value);
}

[[gnu::always_inline]] inline void storeFieldNumber(const FieldAccess& field, S32 value)
{
   DynamicFieldDictionary::Entry* entry;
   if (field.rememberedEntry(&entry))
      entry->setNumber(value);
   else
      searchAndStoreFieldNumber(field, value);
}

void storeFieldText(const FieldAccess& field, const char* text, U32 length)
{
   if (!field.object)
      return;
   DynamicFieldDictionary::Entry* entry;
   // An empty text removes the field: the dictionary does that.
   if (length != 0 && field.dynamicField(&entry) && entry)
      entry->setText(text, length);
   else
      field.object->setInternedDataFieldText(field.name, fieldIndex(), text, length);
}

/// A float is kept as the number its "%g" text reads back as: that text keeps six
/// digits, so the field holds the value it has always held (the F64 itself would read
/// back more precisely than the field ever did). Where that number is not found cheaply
/// the text is stored.
[[gnu::noinline]] void setEntryRoundedFloat(DynamicFieldDictionary::Entry* entry, F64 value)
{
   F64 readBack;
   if (scriptFloatTextValueRounded(value, &readBack))
      entry->setFloat(readBack);
   else
   {
      char text[32];
      entry->setText(text, U32(scriptFormatFloat(text, sizeof(text), value)));
   }
}

/// setEntryRoundedFloat for a step that ends with it, returning the step's next position.
[[gnu::noinline]] U32 storeRoundedFloat(DynamicFieldDictionary::Entry* entry, F64 value, U32 next)
{
   setEntryRoundedFloat(entry, value);
   return next;
}

/// `%o.f = %o.f op k` whose value is read afterwards: the value's text made current, and
/// the field stored as storeFieldString stores that text into an existing entry.
[[gnu::noinline]] U32 storeUpdateAsText(DynamicFieldDictionary::Entry* entry, F64 value, U32 next)
{
   gStringStack.setFloatValue(value);
   S32 number;
   if (gStringStack.currentNumber(&number))
      entry->setNumber(number);
   else
      entry->setText(gStringStack.getStringValue(), gStringStack.getLength());
   return next;
}

/// Stores a float of the common forms (whole, or exact in six digits); false, storing
/// nothing, for a value that must be rounded to six digits.
[[gnu::always_inline]] inline bool setEntryCommonFloat(DynamicFieldDictionary::Entry* entry, F64 value)
{
   S32 whole;
   if (scriptFloatIsSmallWhole(value, &whole))
      entry->setNumber(whole);
   else if (scriptFloatIsExactInSixDigits(value))
      entry->setFloat(value);
   else
      return false;
   return true;
}

/// The common forms inline, a value that must be rounded to six digits out of line.
[[gnu::always_inline]] inline void setEntryFloat(DynamicFieldDictionary::Entry* entry, F64 value)
{
   if (!setEntryCommonFloat(entry, value))
      setEntryRoundedFloat(entry, value);
}

/// A float into an existing dynamic field as setEntryFloat keeps it; a field that is not
/// a dynamic one, or is added, takes a whole value as the number and another as its text.
void storeFieldFloat(const FieldAccess& field, F64 value)
{
   DynamicFieldDictionary::Entry* entry;
   if (field.rememberedEntry(&entry) || (field.object && field.dynamicField(&entry) && entry))
      return setEntryFloat(entry, value);
   S32 whole;
   if (scriptFloatIsSmallWhole(value, &whole))
      return searchAndStoreFieldNumber(field, whole);
   char text[32];
   const U32 length = U32(scriptFormatFloat(text, sizeof(text), value));
   storeFieldText(field, text, length);
}

/// Stores the current string, or the whole number it was made of.
[[gnu::always_inline]] inline void storeFieldString(const FieldAccess& field)
{
   S32 number;
   if (gStringStack.currentNumber(&number))
      storeFieldNumber(field, number);
   else
      storeFieldText(field, gStringStack.getStringValue(), gStringStack.getLength());
}

/// Runs a field load or store instruction on the selected field; false for any other.
[[gnu::always_inline]] inline bool runFieldAccess(U32 instruction, const FieldAccess& field)
{
   switch (instruction)
   {
   case Op::LoadFieldInt:
      pushInt(U32(fieldNumber<S32, scriptAtoi>(field)));
      return true;
   case Op::LoadFieldFloat:
      pushFloat(fieldNumber<F64, scriptAtof>(field));
      return true;
   case Op::LoadFieldString:
      loadFieldText(field);
      return true;
   case Op::StoreFieldInt:
      storeFieldNumber(field, S32(topInt()));
      return true;
   case Op::StoreFieldFloat:
      storeFieldFloat(field, topFloat());
      return true;
   case Op::StoreFieldString:
      storeFieldString(field);
      return true;
   default:
      return false;
   }
}

/// SelectField (its name operand at ip) together with the access that follows it
/// directly, as it does for every field without an index: a read, an operator
/// assignment, or an assignment after the value set aside is cut back. Returns the
/// position after what ran.
[[gnu::always_inline]] inline U32 selectField(const CodeWord* code, U32 ip, SiteMemoryTable<DynamicFieldDictionary::SiteMemory>& sites, U32 codeSize,
                                              FieldAccess& field)
{
   field.name = codeToIdentifier(code[ip]);
   field.memory = sites.at(ip, codeSize);
   field.siteIp = ip;
   gFieldIndexed = false;
   ip++;
   const U32 next = U32(code[ip]);
   if (runFieldAccess(next, field))
      return ip + 1;
   if (next == Op::TerminateRewindString && U32(code[ip + 1]) == Op::StoreFieldString)
   {
      gStringStack.rewindTerminate();
      storeFieldString(field);
      return ip + 2;
   }
   return ip;
}

} // namespace
