// The byte-code interpreter: runs the top-level code of a code block and every
// script function call, on the string value stack and the integer and float stacks.
#include "console/script/codeBlock.h"
#include "console/script/callByName.h"
#include "console/console.h"
#include "console/consoleArguments.h"
#include "console/core/consoleInternal.h"
#include "console/core/consoleServices.h"
#include "console/script/opcodes.h"
#include "console/script/scriptInterrupt.h"
#include "console/script/scriptOps.h"
#include "platform/scriptConversions.h"
#include "console/objects/simBase.h"
#include "console/script/stringStack.h"
#include "console/script/textEquality.h"
#include "core/stringTable.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
enum
{
   MaxCallDepth = ScriptLimits::MaxCallDepth,
   StackHeadroom = ScriptLimits::StackHeadroom,
   TraceLineSize = 1024,
   PreloadErrorSize = 256,
};
// The specialised steps check no room: their code never goes deeper than this below where a
// call started, and every call starts with StackHeadroom free.
static_assert(U32(FusedStep::MaxVerifiedDepth) < U32(StackHeadroom));

/// Set when a run overflowed the stacks or the call depth: every run unwinds until
/// the outermost one ends.
bool gAbortEvaluation = false;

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

// ---- Value stacks: index 0 is a scratch slot, so an empty stack reads as 0 ----

template <class T>
inline void pushValue(T* stack, U32& top, T value)
{
   if (top + 1 < ValueStacks::Size)
      stack[++top] = value;
   else
      gAbortEvaluation = true;
}

template <class T>
inline T popValue(T* stack, U32& top)
{
   T value = stack[top];
   top -= top != 0;
   stack[0] = 0;
   return value;
}

inline void pushInt(U32 value)
{
   pushValue(gValueStacks.intStack, gValueStacks.intTop, value);
}

inline U32 popInt()
{
   return popValue(gValueStacks.intStack, gValueStacks.intTop);
}

inline U32& topInt()
{
   return gValueStacks.intStack[gValueStacks.intTop];
}

inline void pushFloat(F64 value)
{
   pushValue(gValueStacks.floatStack, gValueStacks.floatTop, value);
}

inline F64 popFloat()
{
   return popValue(gValueStacks.floatStack, gValueStacks.floatTop);
}

inline F64& topFloat()
{
   return gValueStacks.floatStack[gValueStacks.floatTop];
}

/// The two top values (a the top, b the one below) taken off, as two pops take them, with
/// the top read and written once.
template <class T>
[[gnu::always_inline]] inline void popTwo(T* stack, U32& topRef, T& a, T& b)
{
   const U32 top = topRef;
   if (top >= 2) [[likely]]
   {
      a = stack[top];
      b = stack[top - 1];
      topRef = top - 2;
      stack[0] = 0;
      return;
   }
   a = popValue(stack, topRef);
   b = popValue(stack, topRef);
}

/// The two top values replaced by combine(a, b), as two pops and a push replace them, with
/// the top read and written once.
template <class T, class Combine>
[[gnu::always_inline]] inline void combineTop(T* stack, U32& topRef, Combine combine)
{
   const U32 top = topRef;
   if (top >= 2) [[likely]]
   {
      stack[top - 1] = combine(stack[top], stack[top - 1]);
      topRef = top - 1;
      stack[0] = 0;
      return;
   }
   const T a = popValue(stack, topRef), b = popValue(stack, topRef);
   pushValue(stack, topRef, combine(a, b));
}

/// An integer instruction that takes two values and pushes one (wholeOperation).
[[gnu::always_inline]] inline void combineInts(U32 op)
{
   combineTop(gValueStacks.intStack, gValueStacks.intTop, [op](U32 a, U32 b) { return wholeOperation(op, a, b); });
}

/// + - * / on the float stack.
[[gnu::always_inline]] inline void combineFloats(U32 op)
{
   combineTop(gValueStacks.floatStack, gValueStacks.floatTop,
              [op](F64 a, F64 b) { return floatArithmetic(op, a, b); });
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
   DynamicFieldDictionary::Entry* entry;
   if (field.dynamicField(&entry) && entry)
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

/// Makes text the current string unless it already is (a number whose text is not
/// written yet stays so).
inline void setResult(const char* text)
{
   if (!gStringStack.isCurrent(text))
      gStringStack.setStringValue(text);
}

// ---- Superinstructions ------------------------------------------------------------
//
// Common numeric instruction sequences run as one step. The block's FusedStepTable says
// which step starts at an instruction; steps never reach over a statement start, so a
// breakpoint patched in while the code runs covers at most a step's first word, and is
// hit there before the step runs.

/// The running call's code, locals and superinstructions, as the superinstructions read them.
struct FuseContext
{
   const CodeWord* code;
   const U16* siteSlots;
   VariableDictionary::Entry** slots; ///< null without a frame
   const U8* kinds;                   ///< FusedStep::Kind per code position
};

/// The entry of the local that the select instruction at ip names (one the superinstructions
/// know to be a local), when this call has selected it before, so that selecting it again
/// can neither warn nor create; else null.
inline VariableDictionary::Entry* selectedLocal(const FuseContext& context, U32 ip)
{
   return context.slots ? context.slots[context.siteSlots[ip + 1]] : nullptr;
}

/// `var op= operand`, as the single instructions store it.
inline void storeCompoundFloat(VariableDictionary::Entry* var, U32 op, F64 operand)
{
   var->setFloatValue(F32(floatArithmetic(op, F64(var->getFloatValue()), operand)));
}

/// Room for `count` more floats: where the single instructions would overflow the stack
/// (and end the evaluation), no fusion runs.
inline bool floatRoom(U32 count)
{
   return gValueStacks.floatTop + count < ValueStacks::Size;
}

[[gnu::always_inline]] inline SimObject* objectOfId(VariableDictionary::Entry* var);

/// The object a local names without its text being read: the one an object's name it
/// holds was found to name, or the object of an id it holds as a number; null otherwise.
inline SimObject* knownLocalObject(VariableDictionary::Entry* var)
{
   if (var->type == VariableDictionary::TypeInternalInt)
      return var->ival >= 0 ? objectOfId(var) : nullptr;
   return var->type == VariableDictionary::TypeInternalString && var->objectEpoch == Sim::objectTablesEpoch()
             ? var->object
             : nullptr;
}

/// The existing dynamic field of the field site at `site` on the object, reached through
/// the site's inline cache of the name's bucket and unshadowing class alone: null where the
/// search of the general path must decide.
[[gnu::always_inline]] inline DynamicFieldDictionary::Entry* rememberedField(const SimObject* object, CodeBlock* block,
                                                                           const CodeWord* code, U32 site)
{
   DynamicFieldDictionary::SiteMemory* memory = block->fieldSites.made(site);
   if (!memory)
      return nullptr;
   const StringTableEntry name = codeToIdentifier(code[site]);
   DynamicFieldDictionary::Entry* entry;
   return object->recallDynamicField(name, *memory, &entry) ? entry : nullptr;
}

/// What a field step leaves as the single instructions leave it: the local selected, the
/// access of the site at `site` (the cache found again from it when needed).
[[gnu::always_inline]] inline void noteFieldStep(VariableDictionary::Entry* var, SimObject* object,
                                                 const CodeWord* code, U32 site, FieldAccess& field,
                                                 VariableDictionary::Entry*& curVar)
{
   curVar = var;
   gFieldIndexed = false;
   field = FieldAccess{object, codeToIdentifier(code[site]), nullptr, site};
}

/// runFieldUpdate where the field is not reached through inline caches alone.
[[gnu::noinline]] U32 searchFieldUpdate(const FuseContext& context, const F64* floats, U32 ip, U32 kind,
                                        CodeBlock* block, FieldAccess& field, VariableDictionary::Entry*& curVar)
{
   const bool makeText = kind == FusedStep::FieldUpdate;
   VariableDictionary::Entry* var = selectedLocal(context, ip + 2);
   SimObject* object = var ? knownLocalObject(var) : nullptr;
   // The single instructions push two floats, and an update sets its value's text aside.
   if (!object || !floatRoom(2) ||
       (kind != FusedStep::FieldCompoundStore && gStringStack.startCount() + 1 >= StringValueStack::MaxStackDepth))
      return 0;
   const CodeWord* code = context.code;
   const U32 loadSite = ip + 2 + FusedStep::LocalFieldSelectWords - 1;
   // An update selects the field again past the load, arithmetic, conversion and advance.
   const U32 storeSite =
      kind == FusedStep::FieldCompoundStore ? loadSite : loadSite + 4 + FusedStep::LocalFieldSelectWords;
   const U32 op = U32(code[loadSite + 2]);
   const F64 constant = floats[U32(code[ip + 1])];
   curVar = var;
   gFieldIndexed = false;
   // The inline caches alone did not reach the field (see runFieldUpdate): it is searched for.
   field = FieldAccess{object, codeToIdentifier(code[loadSite]), block->fieldSites.at(loadSite, block->codeSize),
                       loadSite};
   const F64 value = floatArithmetic(op, fieldNumber<F64, scriptAtof>(field), constant);
   field.memory = block->fieldSites.at(storeSite, block->codeSize);
   field.siteIp = storeSite;
   if (makeText)
   {
      gStringStack.setFloatValue(value);
      storeFieldString(field);
   }
   else
      storeFieldFloat(field, value);
   return ip + FusedStep::fieldStepWords(kind);
}

/// `%o.f = %o.f op k;` or `%o.f op= k;` (a field step of `kind` at ip, see
/// FusedStep::isFieldStep) as one step, where the local was selected before and names an
/// object known without reading its text: nothing between the field's load and its store
/// can change the local, the object or the field, so the object is taken once, and the
/// result goes into the dynamic field the load reached as a number. After `%o.f = ...` the current string
/// is the value's text as the single instructions leave it, unless nothing reads it
/// (FieldUpdateUnread). Returns the position after the step, or 0 where the instructions
/// must run one at a time.
U32 runFieldUpdate(const FuseContext& context, const F64* floats, U32 ip, U32 kind, CodeBlock* block,
                   FieldAccess& field, VariableDictionary::Entry*& curVar)
{
   VariableDictionary::Entry* var = selectedLocal(context, ip + 2);
   if (!var)
      return 0;
   SimObject* object = knownLocalObject(var);
   if (!object)
      return 0;
   const CodeWord* code = context.code;
   const U32 loadSite = ip + 2 + FusedStep::LocalFieldSelectWords - 1;
   DynamicFieldDictionary::Entry* entry;
   // The single instructions push two floats, and an update sets its value's text aside.
   if (!floatRoom(2) ||
       (kind != FusedStep::FieldCompoundStore && gStringStack.startCount() + 1 >= StringValueStack::MaxStackDepth) ||
       !(entry = rememberedField(object, block, code, loadSite)))
      return searchFieldUpdate(context, floats, ip, kind, block, field, curVar);
   noteFieldStep(var, object, code,
                 kind == FusedStep::FieldCompoundStore ? loadSite : loadSite + 4 + FusedStep::LocalFieldSelectWords,
                 field, curVar);
   // The store reaches the entry the load reached: the dictionary has not changed.
   const F64 value = floatArithmetic(U32(code[loadSite + 2]), entry->readFloat(), floats[U32(code[ip + 1])]);
   const U32 next = ip + FusedStep::fieldStepWords(kind);
   if (kind == FusedStep::FieldUpdate)
      return storeUpdateAsText(entry, value, next);
   return setEntryCommonFloat(entry, value) ? next : storeRoundedFloat(entry, value, next);
}

/// A field selected through a local (select, load text, select object, select field: see
/// FusedStep::LocalFieldLoadStep), `at` past the select: where the local was selected before in
/// this call and names an object known without reading its text, the access is set up as the
/// single instructions leave it (the string stack untouched); false where they must run.
[[gnu::always_inline]] inline bool selectLocalField(const CodeWord* code, const U16* siteSlots,
                                                    VariableDictionary::Entry** slots, CodeBlock* block, U32 at,
                                                    FieldAccess& field, VariableDictionary::Entry*& curVar)
{
   VariableDictionary::Entry* var = slots ? slots[siteSlots[at]] : nullptr;
   SimObject* object = var ? knownLocalObject(var) : nullptr;
   if (!object)
      return false;
   curVar = var;
   gFieldIndexed = false;
   const U32 site = at + FusedStep::LocalFieldSelectWords - 2;
   field = FieldAccess{object, codeToIdentifier(code[site]), block->fieldSites.at(site, block->codeSize), site};
   return true;
}

/// localFieldLoadStep where the field is not reached through inline caches alone.
template <class Number>
[[gnu::noinline]] U32 searchFieldLoad(const CodeWord* code, const U16* siteSlots, VariableDictionary::Entry** slots,
                                      CodeBlock* block, U32 at, FieldAccess& field, VariableDictionary::Entry*& curVar)
{
   if (!selectLocalField(code, siteSlots, slots, block, at, field, curVar))
      return 0;
   if constexpr (std::is_same_v<Number, F64>)
      pushFloat(fieldNumber<F64, scriptAtof>(field));
   else
      pushInt(U32(fieldNumber<S32, scriptAtoi>(field)));
   return at + FusedStep::LocalFieldSelectWords;
}

/// `%o.f` read as a float or an integer in one step. Returns the position after the load,
/// or 0 where the instructions must run one at a time.
template <class Number>
[[gnu::noinline]] U32 localFieldLoadStep(const CodeWord* code, const U16* siteSlots, VariableDictionary::Entry** slots,
                                         CodeBlock* block, U32 at, FieldAccess& field,
                                         VariableDictionary::Entry*& curVar)
{
   VariableDictionary::Entry* var = slots ? slots[siteSlots[at]] : nullptr;
   if (!var)
      return 0;
   SimObject* object = knownLocalObject(var);
   if (!object)
      return 0;
   const U32 site = at + FusedStep::LocalFieldSelectWords - 2;
   DynamicFieldDictionary::Entry* entry = rememberedField(object, block, code, site);
   if (!entry)
      return searchFieldLoad<Number>(code, siteSlots, slots, block, at, field, curVar);
   noteFieldStep(var, object, code, site, field, curVar);
   // A text is parsed as searchFieldNumber parses it.
   S32 number;
   if constexpr (std::is_same_v<Number, F64>)
      pushFloat(entry->readFloat());
   else
      pushInt(U32(entry->number(&number) ? number : scriptAtoi(entry->text())));
   return at + FusedStep::LocalFieldSelectWords;
}

/// `%o.f op= value;` in one step, the value on the float stack (taken off as the drop
/// takes it): the field read, combined and stored back as the single instructions do.
[[gnu::noinline]] U32 localFieldCompoundStep(const CodeWord* code, const U16* siteSlots,
                                             VariableDictionary::Entry** slots, CodeBlock* block, U32 at,
                                             FieldAccess& field, VariableDictionary::Entry*& curVar)
{
   const U32 top = gValueStacks.floatTop;
   if (top == 0 || !selectLocalField(code, siteSlots, slots, block, at, field, curVar))
      return 0;
   const U32 op = U32(code[at + FusedStep::LocalFieldSelectWords]);
   const F64 operand = gValueStacks.floatStack[top];
   DynamicFieldDictionary::Entry* entry;
   F64 loaded;
   // The store reaches the entry the load reached: the dictionary has not changed.
   if (field.rememberedEntry(&entry) && entry->floatNumber(&loaded))
      setEntryFloat(entry, floatArithmetic(op, loaded, operand));
   else
      storeFieldFloat(field, floatArithmetic(op, fieldNumber<F64, scriptAtof>(field), operand));
   popFloat();
   return at + FusedStep::LocalFieldSelectWords + 3;
}

/// `%o.f = number;` in one step (see FusedStep::LocalFieldStoreStep: + Variant), `at` past
/// the conversion: the number stored as the store of its text stores it, and the current
/// string left as the single instructions leave it (but for a float whose text nothing
/// reads: that is not made).
template <U32 Variant>
[[gnu::noinline]] U32 localFieldStoreStep(const CodeWord* code, const U16* siteSlots, VariableDictionary::Entry** slots,
                                          CodeBlock* block, U32 at, FieldAccess& field,
                                          VariableDictionary::Entry*& curVar)
{
   // The single instructions set the value aside on the string stack.
   if (gStringStack.startCount() + 1 >= StringValueStack::MaxStackDepth ||
       !selectLocalField(code, siteSlots, slots, block, at + 2, field, curVar))
      return 0;
   if constexpr (Variant == 2)
      storeFieldFloat(field, popFloat());
   else
   {
      // Set aside and cut back, the value leaves an empty text before it.
      gStringStack.setEmpty();
      if constexpr (Variant == 0)
         gStringStack.setIntValue(S32(popInt()));
      else
         gStringStack.setFloatValue(popFloat());
      storeFieldString(field);
   }
   return at + FusedStep::LocalFieldStoreWords - 1;
}

/// A comparison's flag: taken straight into a conditional jump that follows, else pushed.
[[gnu::always_inline]] inline U32 branchOnFlag(const CodeWord* code, U32 ip, bool flag)
{
   const U32 next = U32(code[ip]);
   if ((next == Op::JumpIfZero || next == Op::JumpIfNonZero) && gValueStacks.intTop + 1 < ValueStacks::Size)
      return flag == (next == Op::JumpIfNonZero) ? U32(code[ip + 1]) : ip + 2;
   pushInt(flag);
   return ip;
}

/// A text compared with a constant where both lie (`$=`, a `switch$` case), the current
/// string left empty as a comparison leaves it; the flag taken into a jump at `after` or
/// pushed (branchOnFlag).
[[gnu::always_inline]] inline U32 compareTextWithConstant(const CodeWord* code, U32 after, const char* text,
                                                          const char* constant)
{
   const bool equal = sameTextIgnoringCase(text, constant);
   gStringStack.setEmpty();
   return branchOnFlag(code, after, equal);
}

/// `%x $= "k"` (a `switch$` case) at ip, past its first word, `text` the local's: while the
/// comparison's jump leads on to the next comparison of the same local with a constant (the
/// next case) that would run as this step, that one runs at once. Returns where the code
/// goes on.
inline U32 compareTextChain(const CodeWord* code, const U8* steps, const U16* siteSlots, const char* strings,
                            const char* text, U32 ip)
{
   for (;;)
   {
      const U32 after = ip + 6;
      const U32 next = compareTextWithConstant(code, after, text, strings + U32(code[ip + 4]));
      if (next <= after || steps[next] != FusedStep::LocalTextCompareStep || siteSlots[next + 1] != siteSlots[ip])
         return next;
      ip = next + 1;
   }
}

/// A number made text (ip is past the conversion), mostly an argument: pushed at once (an
/// argument never starts a statement, so no breakpoint sits there). Returns where to go on.
inline U32 floatToString(const CodeWord* code, U32 ip, F64 value)
{
   if (U32(code[ip]) != Op::PushArgument)
   {
      gStringStack.setFloatValue(value);
      return ip;
   }
   gStringStack.pushFloatArgument(value);
   return ip + 1;
}

/// After a variable is selected (ip is past the select): the numeric superinstruction of the kind
/// the select starts, if any. Returns the position after it; curVar is the variable
/// selected last.
inline U32 fuseVariableFloatUse(const FuseContext& context, U32 ip, U8 kind, VariableDictionary::Entry*& curVar)
{
   if (kind == FusedStep::None || !floatRoom(2))
      return ip;
   const CodeWord* code = context.code;
   const F64 value = F64(curVar->getFloatValue());
   if (kind == FusedStep::VariableCompoundStore)
   {
      storeCompoundFloat(curVar, U32(code[ip + 1]), popFloat());
      return ip + FusedStep::CompoundStoreWords;
   }
   if (kind == FusedStep::VariableIntoLocal)
      if (VariableDictionary::Entry* target = selectedLocal(context, ip + 1))
      {
         curVar = target;
         storeCompoundFloat(target, U32(code[ip + 4]), value);
         return ip + 3 + FusedStep::CompoundStoreWords;
      }
   if (kind == FusedStep::VariableComparison)
      if (VariableDictionary::Entry* compared = selectedLocal(context, ip + 1))
      {
         curVar = compared;
         return branchOnFlag(code, ip + 5, compareFloats(U32(code[ip + 4]), F64(compared->getFloatValue()), value));
      }
   pushFloat(value);
   return ip + 1;
}

// ---- Specialised steps ---------------------------------------------------------------
//
// The common superinstructions with their operations fixed (FusedStep::Dispatch): each runs
// where its locals were selected before in this call (the stacks have room, see
// FusedStep::MaxVerifiedDepth); elsewhere it returns 0 and its first instruction runs,
// which decides as before. ip is past the step's first word.

/// The local the select's name operand at `site` names, when this call selected it.
inline VariableDictionary::Entry* stepLocal(VariableDictionary::Entry** slots, const U16* siteSlots, U32 site)
{
   return slots ? slots[siteSlots[site]] : nullptr;
}

/// A slot local's number: locals are never bound to engine data, so it is fval whatever
/// the value's type.
inline F32 localFloat(const VariableDictionary::Entry* var)
{
   return var->fval;
}

/// Where a store step that ends at `next` goes on: past the Jump there, when it was taken
/// with the step.
template <bool ThenJump> inline U32 stepEnd(const CodeWord* code, U32 next)
{
   return ThenJump ? U32(code[next + 1]) : next;
}

/// Where a comparison's flag sends a JumpIfZero or JumpIfNonZero whose target is at `target`.
template <bool JumpIfNonZero> inline U32 flagJump(const CodeWord* code, U32 target, bool flag)
{
   return flag == JumpIfNonZero ? U32(code[target]) : target + 1;
}

/// What every specialised step reads of the running call. Plain arguments, and the steps
/// are not forced inline: a debug build would give each its own room in the interpreter's
/// frame, and script recursion through engine code nests a frame per call.
#define STEP_PARAMETERS                                                                                              \
   [[maybe_unused]] const CodeWord *code, [[maybe_unused]] const F64 *floats, const U16 *siteSlots,                  \
      VariableDictionary::Entry **slots, VariableDictionary::Entry *&curVar, U32 ip

/// `%z cmp k` then the jump.
template <U32 Compare, bool JumpIfNonZero> inline U32 constantCompareJump(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip + 2);
   if (!var)
      return 0;
   curVar = var;
   return flagJump<JumpIfNonZero>(code, ip + 6,
                                  compareFloats(Compare, F64(localFloat(var)), floats[U32(code[ip])]));
}

/// `%z cmp %x` (both locals) then the jump.
template <U32 Compare, bool JumpIfNonZero> inline U32 variableCompareJump(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
   VariableDictionary::Entry* compared = stepLocal(slots, siteSlots, ip + 3);
   if (!var || !compared)
      return 0;
   curVar = compared;
   return flagJump<JumpIfNonZero>(code, ip + 7,
                                  compareFloats(Compare, F64(localFloat(compared)), F64(localFloat(var))));
}

/// `%z op= k`.
template <U32 Arithmetic, bool ThenJump> inline U32 constantIntoLocal(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip + 2);
   if (!var)
      return 0;
   curVar = var;
   storeCompoundFloat(var, Arithmetic, floats[U32(code[ip])]);
   return stepEnd<ThenJump>(code, ip - 1 + FusedStep::ConstantIntoLocalWords);
}

/// `%z op= %x` (both locals).
template <U32 Arithmetic, bool ThenJump> inline U32 variableIntoLocal(STEP_PARAMETERS)
{
   VariableDictionary::Entry* source = stepLocal(slots, siteSlots, ip);
   VariableDictionary::Entry* target = stepLocal(slots, siteSlots, ip + 3);
   if (!source || !target)
      return 0;
   curVar = target;
   storeCompoundFloat(target, Arithmetic, F64(localFloat(source)));
   return stepEnd<ThenJump>(code, ip - 1 + FusedStep::VariableIntoLocalWords);
}

/// `%x op= y`, y on the float stack.
template <U32 Arithmetic, bool ThenJump> inline U32 variableCompound(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
   if (!var)
      return 0;
   curVar = var;
   storeCompoundFloat(var, Arithmetic, popFloat());
   return stepEnd<ThenJump>(code, ip + 1 + FusedStep::CompoundStoreWords);
}

/// A loop's `%i op= k`, its test `%i cmp n` and the jump back.
template <U32 Compare, U32 Arithmetic> inline U32 loopStepCompareJump(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip + 2);
   if (!var)
      return 0;
   curVar = var;
   storeCompoundFloat(var, Arithmetic, floats[U32(code[ip])]);
   const U32 test = ip - 1 + FusedStep::ConstantIntoLocalWords;
   return flagJump<true>(code, test + 7,
                         compareFloats(Compare, F64(localFloat(var)), floats[U32(code[test + 1])]));
}

/// How a ConstantArithmetic step's result is used (FusedStep::ConstantArithmeticStep).
enum ResultUse : U32
{
   ResultPushed,
   ResultText,
   ResultArgument,
};

/// `%z op k`, its result pushed, made text, or made text and pushed as an argument.
template <U32 Arithmetic, U32 Use> inline U32 constantArithmetic(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip + 2);
   if (!var)
      return 0;
   curVar = var;
   const F64 result = floatArithmetic(Arithmetic, F64(localFloat(var)), floats[U32(code[ip])]);
   if (Use == ResultPushed)
   {
      pushFloat(result);
      return ip + 5;
   }
   if (Use == ResultArgument)
   {
      gStringStack.pushFloatArgument(result);
      return ip + 7;
   }
   gStringStack.setFloatValue(result);
   return ip + 6;
}

/// A local selected again.
inline U32 selectLocalStep(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
   if (!var)
      return 0;
   curVar = var;
   return ip + 1;
}

/// A local's number pushed.
inline U32 localLoadStep(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
   if (!var)
      return 0;
   curVar = var;
   pushFloat(F64(localFloat(var)));
   return ip + 2;
}

/// The current string stored into a variable.
[[gnu::always_inline]] inline void storeCurrentString(VariableDictionary::Entry* var)
{
   S32 number;
   // A local holds a whole number as the number (its text reads the same), so the text
   // need not be written; other variables keep the text.
   if (gStringStack.currentNumber(&number) && var->name[0] == '%')
      var->setIntValue(number);
   else if (gStringStack.currentNumber(&number))
      var->setNumberText(gStringStack.getStringValue(), gStringStack.getLength(), number);
   else
      var->setStringValue(gStringStack.getStringValue(), gStringStack.getLength());
}

/// `%x = value;`: the value stored into a local (as an integer, a float or a text) and
/// dropped.
template <U32 Store> inline U32 localStoreStep(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
   if (!var)
      return 0;
   curVar = var;
   if (Store == Op::StoreVariableInt)
      var->setIntValue(S32(popInt()));
   else if (Store == Op::StoreVariableFloat)
      var->setFloatValue(F32(popFloat()));
   else
      storeCurrentString(var);
   return ip + 3;
}

/// `%x op y`, y the value on top of the stack: replaced by the result in place, as pushing
/// the local's number and combining the two would leave it. Where the stack is empty or
/// full the single instructions run.
template <class T, U32 Operation> inline U32 localOperationStep(STEP_PARAMETERS, T* stack, U32 top)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
   if (!var || top == 0 || top + 1 >= ValueStacks::Size)
      return 0;
   curVar = var;
   if constexpr (std::is_same_v<T, F64>)
      stack[top] = floatArithmetic(Operation, F64(localFloat(var)), stack[top]);
   else
      stack[top] = wholeOperation(Operation, U32(var->getIntValue()), stack[top]);
   stack[0] = 0;
   return ip + 3;
}

/// A local's integer pushed.
inline U32 localLoadIntStep(STEP_PARAMETERS)
{
   VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
   if (!var)
      return 0;
   curVar = var;
   pushInt(U32(var->getIntValue()));
   return ip + 2;
}
#undef STEP_PARAMETERS

#define FLOAT_COMPARISONS(X)                                                                                         \
   X(CompareEqual) X(CompareGreater) X(CompareGreaterEqual) X(CompareLess) X(CompareLessEqual) X(CompareNotEqual)
#define FLOAT_ARITHMETICS(X) X(Add) X(Subtract) X(Multiply) X(Divide)
#define FLOAT_ARITHMETICS_OF(X, first) X(first, Add) X(first, Subtract) X(first, Multiply) X(first, Divide)
/// A case of the dispatch loop, with the label its dispatch entries jump to.
#define OPCODE(name) case Op::name: op_##name
/// Every instruction the dispatch loop has a case for (OPCODE).
#define INTERPRETER_OPCODES(X)                                                                                       \
   X(DeclareFunction) X(CreateObject) X(AddObject) X(EndObject) X(JumpIfFloatZero) X(JumpIfZero)                     \
   X(JumpIfFloatNonZero) X(JumpIfNonZero) X(JumpIfZeroKeep) X(JumpIfNonZeroKeep) X(Jump) X(CompareEqual)             \
   X(CompareGreater) X(CompareGreaterEqual) X(CompareLess) X(CompareLessEqual) X(CompareNotEqual) X(BitXor)          \
   X(Modulo) X(BitAnd) X(BitOr) X(LogicalNot) X(FloatNot) X(BitNot) X(ShiftRight) X(ShiftLeft) X(LogicalAnd)         \
   X(LogicalOr) X(Add) X(Subtract) X(Multiply) X(Divide) X(Negate) X(SelectVariable) X(SelectVariableCreate)         \
   X(SelectArrayVariable) X(SelectArrayVariableCreate) X(LoadVariableInt) X(LoadVariableFloat)                       \
   X(LoadVariableString) X(StoreVariableInt) X(StoreVariableFloat) X(StoreVariableString) X(SelectObject)            \
   X(SelectNewObject) X(SelectField) X(SelectFieldIndex) X(LoadFieldInt) X(LoadFieldFloat) X(LoadFieldString)        \
   X(StoreFieldInt) X(StoreFieldFloat) X(StoreFieldString) X(StringToInt) X(StringToFloat) X(StringToNone)           \
   X(FloatToInt) X(FloatToString) X(FloatToNone) X(IntToFloat) X(IntToString) X(IntToNone) X(LoadInt)                \
   X(LoadFloat) X(LoadTaggedString) X(LoadString) X(LoadIdentifier) X(CallResolve) X(Call) X(AdvanceString)          \
   X(AdvanceStringAppendChar) X(AdvanceStringComma) X(AdvanceStringTerminate) X(PushArgument) X(RewindString)        \
   X(TerminateRewindString) X(CompareString) X(PushFrame) X(Breakpoint) X(Reserved2) X(Reserved3) X(Reserved72)      \
   X(Return)

// ---- Variables ----------------------------------------------------------------

VariableDictionary::Entry* warnWhenUnassigned(VariableDictionary::Entry* entry, StringTableEntry name)
{
   if (!entry)
      warnUnassignedVariable(name);
   return entry;
}

VariableDictionary::Entry* selectVariable(StringTableEntry name, VariableDictionary* frame)
{
   VariableDictionary::Entry* entry = nullptr;
   if (name[0] == '$')
      entry = gEvalState.globalVars.lookup(name);
   else if (frame)
      entry = frame->lookup(name);
   return warnWhenUnassigned(entry, name);
}

VariableDictionary::Entry* selectVariableCreate(StringTableEntry name, VariableDictionary* frame)
{
   if (name[0] == '$')
      return gEvalState.globalVars.add(name);
   if (frame)
      return frame->add(name);
   Con::warnf(ConsoleLogEntry::Script, "Accessing local variable in global scope... failed: %s", name);
   return nullptr;
}

/// A local of the running frame whose slot is still empty (the frame is never null here).
VariableDictionary::Entry* selectLocal(bool create, StringTableEntry name, VariableDictionary* frame)
{
   return create ? frame->addLocal(name) : warnWhenUnassigned(frame->lookupLocal(name), name);
}

/// The object the variable's text names, remembered in the variable until the object
/// tables change.
inline SimObject* rememberedObject(VariableDictionary::Entry* var, const char* text, U32 length)
{
   if (var->objectEpoch == Sim::objectTablesEpoch() && var->object)
      return var->object;
   return var->object = Sim::findObjectRemembered(text, length, &var->objectEpoch);
}

/// The object of the id a variable holds as a whole number. The variable remembers it
/// as it remembers the object its text names; an object kept registered keeps its id,
/// and the variable's number may have changed since, so the id is compared.
inline SimObject* objectOfId(VariableDictionary::Entry* var)
{
   const SimObjectId id = SimObjectId(var->ival);
   if (var->objectEpoch == Sim::objectTablesEpoch() && var->object && var->object->getId() == id)
      return var->object;
   SimObject* object = Sim::findObjectInline(id);
   if (object)
   {
      var->object = object;
      var->objectEpoch = Sim::objectTablesEpoch();
   }
   return object;
}

/// The operations of a compound assignment, on a loaded number of the kind they take.
bool isCompoundOperation(U32 op, bool isFloat)
{
   if (isFloat)
      return Op::isFloatArithmetic(op);
   return op == Op::Modulo || op == Op::BitAnd || op == Op::BitOr || op == Op::BitXor || op == Op::ShiftLeft ||
          op == Op::ShiftRight;
}

/// `base[index] op= value;` (the value on the stack below where the element's number would
/// be loaded; the result dropped): the element combined with the value in place, as the
/// load, the operation (isCompoundOperation), the store and the drop would leave them.
/// Returns `next`, or 0 where the stack holds no value to combine.
template <class NewElement>
[[gnu::always_inline]] inline U32 compoundElementStep(U32 op, bool isFloat, U32 next,
                                                      VariableDictionary::Element* element,
                                                      const NewElement& newElement)
{
   if ((isFloat ? gValueStacks.floatTop : gValueStacks.intTop) == 0)
      return 0;
   if (isFloat)
   {
      const F64 number = element ? F64(element->floatValue()) : 0.0;
      (element ? *element : newElement()).setFloat(F32(floatArithmetic(op, number, popFloat())));
   }
   else
   {
      const U32 number = element ? U32(element->intValue()) : 0;
      (element ? *element : newElement()).setInt(S32(wholeOperation(op, number, popInt())));
   }
   return next;
}

/// The number an array element selected at ip holds loaded as text (LoadVariableString
/// after the selection), pushed at once where it is a call's argument. Returns the position
/// after the instructions run. Out of line: the numbers' loads and stores around it are
/// the hot ones.
[[gnu::noinline]] U32 elementNumberText(const CodeWord* code, U32 ip, const VariableDictionary::Element& element)
{
   const bool argument = U32(code[ip + 2]) == Op::PushArgument;
   if (element.kind == VariableDictionary::Element::FloatNumber && argument)
      gStringStack.pushFloatArgument(element.number.f);
   else if (argument)
      gStringStack.pushWholeArgument(element.number.i);
   else if (element.kind == VariableDictionary::Element::FloatNumber)
      gStringStack.setFloatValue(element.number.f);
   else
      gStringStack.setIntValue(element.number.i);
   return ip + 2 + argument;
}

/// The instruction after an array element's selection at ip run on the number the element
/// holds (or on a new element, null, when `create`), where it is a number's load or store;
/// newElement() gives the place of a new element's number. A compound assignment's load
/// leaves its element as numberTarget, where the store after the operation goes (or, InPlace,
/// is run in place where its result is dropped: compoundElementStep). Returns the position
/// after the instructions run, or 0 when the element needs its entry.
template <bool InPlace = false, class NewElement>
U32 elementNumberStep(const CodeWord* code, U32 ip, bool create, VariableDictionary::Element* element,
                      const NewElement& newElement, VariableDictionary::Element*& numberTarget)
{
   using Element = VariableDictionary::Element;
   const U32 use = U32(code[ip + 1]);
   if (use == Op::StoreVariableInt || use == Op::StoreVariableFloat)
   {
      if (!create)
         return 0;
      Element& target = element ? *element : newElement();
      if (use == Op::StoreVariableInt)
         target.setInt(S32(topInt()));
      else
         target.setFloat(F32(topFloat()));
      return ip + 2;
   }
   if (use != Op::LoadVariableInt && use != Op::LoadVariableFloat && use != Op::LoadVariableString)
      return 0;
   if (create)
   {
      // Only a compound assignment loads what it selects to store: the store must follow.
      const bool isFloat = use == Op::LoadVariableFloat;
      const U32 store = isFloat ? Op::StoreVariableFloat : Op::StoreVariableInt;
      if (use == Op::LoadVariableString || !isCompoundOperation(U32(code[ip + 2]), isFloat) ||
          U32(code[ip + 3]) != store)
         return 0;
      if (InPlace && U32(code[ip + 4]) == (isFloat ? Op::FloatToNone : Op::IntToNone))
         if (const U32 next = compoundElementStep(U32(code[ip + 2]), isFloat, ip + 5, element, newElement))
            return next;
      numberTarget = element ? element : &newElement();
   }
   else if (!element)
      return 0;
   switch (use)
   {
   case Op::LoadVariableInt:
      pushInt(element ? U32(element->intValue()) : 0);
      break;
   case Op::LoadVariableFloat:
      pushFloat(element ? F64(element->floatValue()) : 0.0);
      break;
   default: // a text, read as the entry's would be (an object's selection takes the entry's way)
      return U32(code[ip + 2]) == Op::SelectObject ? 0 : elementNumberText(code, ip, *element);
   }
   return ip + 2;
}

/// The interned name of an element of the site's base, kept by the code block; intern()
/// interns it when the block does not know it yet.
template <class Intern>
StringTableEntry knownElementName(CodeBlock* block, ArrayBaseMemory* memory, S32 index, const Intern& intern)
{
   const ArrayElementNamePage* names = block->arrayElementNames.find(memory->base, index, memory->namePage);
   if (names && names->names[ArrayElementNames::slotOf(index)])
      return names->names[ArrayElementNames::slotOf(index)];
   const StringTableEntry interned = intern();
   block->arrayElementNames.pageOf(memory->base, index).names[ArrayElementNames::slotOf(index)] = interned;
   return interned;
}

/// The variable named by the current string (an array element's name built at run time),
/// made when `create`: found by its text, which is interned only where the variable is made
/// or its name must be looked up as such (an element held as a number, a missing one).
VariableDictionary::Entry* selectBuiltName(bool create, VariableDictionary* frame)
{
   const char* text = gStringStack.getStringValue();
   const U32 length = gStringStack.getLength();
   VariableDictionary* dictionary = text[0] == '$' ? &gEvalState.globalVars : frame;
   if (dictionary)
      if (VariableDictionary::Entry* entry =
             dictionary->lookupText(text, length, StringTableClass::textHash(text, S32(length))))
         return entry;
   const StringTableEntry name = StringTable->insertWhole(text, S32(length));
   return create ? selectVariableCreate(name, frame) : selectVariable(name, frame);
}

/// The element selected at ip is stored the text set aside before its selection (terminate,
/// store).
inline bool isTextStoreAfter(const CodeWord* code, U32 ip)
{
   return U32(code[ip + 1]) == Op::TerminateRewindString && U32(code[ip + 2]) == Op::StoreVariableString;
}

/// `base[index] = text` (isTextStoreAfter), the element found (null for a new one, whose
/// interned name newName() gives while the string stack still holds the selection's text):
/// a whole number's text is held as the number (a local's as a number, as its entry would
/// hold it), any other in the entry (curVar, for the store). Returns the position after the
/// instructions run.
template <class NewName>
U32 storeTextInElement(U32 ip, VariableDictionary* dictionary, VariableDictionary* frame, StringTableEntry base,
                       S32 index, VariableDictionary::Element* element, const NewName& newName,
                       VariableDictionary::Entry*& curVar)
{
   const StringTableEntry name = element ? nullptr : newName();
   gStringStack.rewindTerminate();
   S32 number;
   if (!gStringStack.currentNumber(&number))
   {
      curVar = element ? dictionary->addElement(base, index) : selectVariableCreate(name, frame);
      return ip + 2;
   }
   curVar = nullptr;
   VariableDictionary::Element& target = element ? *element : dictionary->elementForNumber(base, index);
   if (dictionary == &gEvalState.globalVars)
      target.setWholeNumberText(number);
   else
      target.setInt(number);
   return ip + 3;
}

/// SelectArrayVariable(Create) at ip of an element whose index is a whole number: the
/// current string is the base's text (baseLength long), which the index's text follows in
/// the element's name (written only when the name is needed). The element is found through
/// its dictionary's element index; one held there as a number is loaded or stored in place
/// by the next instruction where that is a number's load or store (curVar is then null).
/// Otherwise curVar becomes the element's entry, made or found by the name (interned once
/// for the code block). Returns the position after the instructions run.
U32 selectArrayElement(CodeBlock* block, U32 ip, S32 index, U32 baseLength, VariableDictionary* frame,
                       VariableDictionary::Entry*& curVar, VariableDictionary::Element*& numberTarget)
{
   const bool create = U32(block->code[ip]) == Op::SelectArrayVariableCreate;
   const char* name = gStringStack.getStringValue();
   VariableDictionary* dictionary = name[0] == '$' ? &gEvalState.globalVars : frame;
   ArrayBaseMemory* memory = block->arraySites.at(ip, block->codeSize);
   const auto intern = [&] {
      gStringStack.appendNumberText(index);
      return StringTable->insertn(name, S32(gStringStack.getLength()));
   };
   const auto byName = [&](StringTableEntry interned) {
      return create ? selectVariableCreate(interned, frame) : selectVariable(interned, frame);
   };
   curVar = nullptr;
   if (!dictionary || !memory || baseLength == 0)
   {
      curVar = byName(intern());
      return ip + 1;
   }
   if (memory->length != baseLength || !sameBytes(memory->base, name, baseLength))
      *memory = ArrayBaseMemory{StringTable->insertn(name, S32(baseLength)), baseLength,
                                !Platform::isdigit(U8(name[baseLength - 1])), {}, {}};
   if (memory->indexed && index >= 0)
   {
      VariableDictionary::Element* element = dictionary->findElement(memory->base, index, memory->page);
      if (element && element->entry)
      {
         curVar = element->entry;
         return ip + 1;
      }
      // A new element's name is interned as its text is spelt where it is first made, as
      // an entry's would be.
      const auto newElement = [&]() -> VariableDictionary::Element& {
         knownElementName(block, memory, index, intern);
         return dictionary->elementForNumber(memory->base, index);
      };
      if (create && isTextStoreAfter(block->code, ip))
         return storeTextInElement(ip, dictionary, frame, memory->base, index, element,
                                   [&] { return knownElementName(block, memory, index, intern); }, curVar);
      if (const U32 next = elementNumberStep(block->code, ip, create, element, newElement, numberTarget))
         return next;
   }
   curVar = byName(knownElementName(block, memory, index, intern));
   return ip + 1;
}

/// RewindString, the instruction after it at ip. An array element's name ends with its
/// index: a whole-number index finds the element without the name (selectArrayElement runs
/// the selection after it). Returns the position to go on from.
U32 rewindString(CodeBlock* block, U32 ip, VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                 VariableDictionary::Element*& numberTarget)
{
   const U32 next = U32(block->code[ip]);
   S32 index;
   U32 baseLength;
   if ((next == Op::SelectArrayVariable || next == Op::SelectArrayVariableCreate) &&
       gStringStack.rewindNumber(&index, &baseLength))
      return selectArrayElement(block, ip, index, baseLength, frame, curVar, numberTarget);
   gStringStack.rewind();
   return ip;
}

/// The whole number a local's text is made of on the string stack (see loadVariableText),
/// when it is one.
inline bool wholeNumberOf(const VariableDictionary::Entry* var, S32* number)
{
   if (var->type == VariableDictionary::TypeInternalFloat)
      return scriptFloatIsSmallWhole(F64(var->fval), number);
   *number = var->ival;
   return var->type == VariableDictionary::TypeInternalInt ||
          (var->type == VariableDictionary::TypeInternalString && var->wholeNumberText);
}

/// Where base[index], selected at selectIp without its name, lies: its dictionary and the
/// site's inline cache of the base; no cache where the element must be found by its name (a
/// negative index, the site not knowing the base yet, no dictionary).
struct ElementSite
{
   VariableDictionary* dictionary;
   ArrayBaseMemory* memory;
};

inline ElementSite elementSite(CodeBlock* block, StringTableEntry base, S32 index, U32 selectIp,
                               VariableDictionary* frame)
{
   if (index < 0)
      return {};
   VariableDictionary* dictionary = base[0] == '$' ? &gEvalState.globalVars : frame;
   ArrayBaseMemory* memory = block->arraySites.at(selectIp, block->codeSize);
   if (!dictionary || !memory || memory->base != base || !memory->indexed)
      return {};
   return {dictionary, memory};
}

/// An array element's text, curVar, loaded at ip and stored into a local where nothing reads
/// the current string after the statement (FusedStep::TextIntoLocalStep at ip: `%x = $a[%i];`):
/// copied to the local without the string stack, with its number (a whole number stored as
/// the number, as through the string stack). Returns the position after the statement, or
/// ip where the instructions must run.
[[gnu::noinline]] U32 textIntoLocal(CodeBlock* block, U32 ip, VariableDictionary* frame,
                                   VariableDictionary::Entry*& curVar)
{
   if (!frame || block->fusedSteps.dispatch()[ip] != FusedStep::TextIntoLocalStep) [[likely]]
      return ip;
   const VariableDictionary::Entry* source = curVar;
   VariableDictionary::Entry* var = stepLocal(frame->slots, block->localSlots.sites(), ip + 2);
   if (!var || var == source || source->type != VariableDictionary::TypeInternalString)
      return ip;
   if (source->wholeNumberText)
      var->setIntValue(source->ival);
   else
      var->setTextOf(*source);
   curVar = var;
   return ip + 5;
}

/// The selection at selectIp of base[index] (its name not written, nothing reads it), where
/// the index is a whole number of 0 or more and the element holds a number (or is a new one)
/// its use loads or stores as a number, or has an entry (curVar then). The selection's
/// cache must know the base already. InPlace runs a compound assignment whose result is
/// dropped in place (elementNumberStep): the computed-index step's instance; the selection
/// through a local index keeps the instance without it, whose code measured leaner.
/// Returns the position after the selection or its use, or 0 when the instructions must run.
template <bool InPlace = false>
[[gnu::noinline]] U32 searchedElementStep(CodeBlock* block, StringTableEntry base, S32 index, U32 selectIp,
                                          VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                                          VariableDictionary::Element*& numberTarget)
{
   const ElementSite site = elementSite(block, base, index, selectIp, frame);
   if (!site.memory)
      return 0;
   VariableDictionary* dictionary = site.dictionary;
   VariableDictionary::Element* element = dictionary->findElement(base, index, site.memory->page);
   if (element && element->entry)
   {
      curVar = element->entry;
      return textIntoLocal(block, selectIp + 1, frame, curVar);
   }
   const auto newElement = [&]() -> VariableDictionary::Element& {
      knownElementName(block, site.memory, index, [&] { return VariableDictionary::elementName(base, index); });
      return dictionary->elementForNumber(base, index);
   };
   const U32 next = elementNumberStep<InPlace>(block->code, selectIp,
                                               U32(block->code[selectIp]) == Op::SelectArrayVariableCreate, element,
                                               newElement, numberTarget);
   if (next)
      curVar = nullptr;
   return next;
}

/// The selection at selectIp of base[index] as searchedElementStep runs it, where the
/// element lies in the page of elements the site found last and its dictionary still holds
/// that page: a walk over an array meets its elements there. Returns 0 where the element
/// must be looked for, or its use needs more than its number or its entry. Out of line
/// and calling nothing but at its end, so that it saves next to no registers.
template <bool InPlace>
[[gnu::noinline]] U32 rememberedElementStep(CodeBlock* block, StringTableEntry base, S32 index, U32 selectIp,
                                            VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                                            VariableDictionary::Element*& numberTarget)
{
   VariableDictionary* dictionary = base[0] == '$' ? &gEvalState.globalVars : frame;
   const ArrayBaseMemory* memory = block->arraySites.ran(selectIp);
   VariableDictionary::Element* element =
      dictionary && memory ? dictionary->rememberedElement(base, index, memory->page) : nullptr;
   if (!element)
      return 0;
   if (element->entry)
   {
      curVar = element->entry;
      return textIntoLocal(block, selectIp + 1, frame, curVar);
   }
   if (!element->holdsNumber())
      return 0;
   const bool create = U32(block->code[selectIp]) == Op::SelectArrayVariableCreate;
   const auto held = [element]() -> VariableDictionary::Element& { return *element; };
   const U32 next = elementNumberStep<InPlace>(block->code, selectIp, create, element, held, numberTarget);
   if (next)
      curVar = nullptr;
   return next;
}

/// The selection at selectIp of base[index] (see searchedElementStep), found without a
/// search where it can be (rememberedElementStep).
template <bool InPlace = false>
[[gnu::always_inline]] inline U32 elementOfBaseStep(CodeBlock* block, StringTableEntry base, S32 index, U32 selectIp,
                                                    VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                                                    VariableDictionary::Element*& numberTarget)
{
   if (const U32 next = rememberedElementStep<InPlace>(block, base, index, selectIp, frame, curVar, numberTarget))
      return next;
   return searchedElementStep<InPlace>(block, base, index, selectIp, frame, curVar, numberTarget);
}

/// `base[index] = text` (isTextStoreAfter), the selection at selectIp creating, found
/// without the element's name where elementOfBaseStep finds it: an element with an entry is
/// selected (curVar) for the instructions' store, any other stored (storeTextInElement).
/// Returns the position to go on from, or 0 when the instructions must run.
U32 elementTextStoreStep(CodeBlock* block, StringTableEntry base, S32 index, U32 selectIp, VariableDictionary* frame,
                         VariableDictionary::Entry*& curVar)
{
   const ElementSite site = elementSite(block, base, index, selectIp, frame);
   if (!site.memory)
      return 0;
   VariableDictionary::Element* element = site.dictionary->findElement(base, index, site.memory->page);
   if (element && element->entry)
   {
      curVar = element->entry;
      return selectIp + 1;
   }
   return storeTextInElement(selectIp, site.dictionary, frame, base, index, element,
                             [&] {
                                return knownElementName(block, site.memory, index,
                                                        [&] { return VariableDictionary::elementName(base, index); });
                             },
                             curVar);
}

/// `$a[%i]` (load identifier at ip - 1, advance, the local's selection, load as text,
/// rewind, the element's selection, its use) where the local holds a whole number: the
/// element selected without its name (see elementOfBaseStep).
/// Returns the position to go on from, or 0 when the instructions must run.
U32 knownElementNumberStep(CodeBlock* block, U32 ip, VariableDictionary::Entry** slots, const U16* siteSlots,
                           VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                           VariableDictionary::Element*& numberTarget)
{
   const VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip + 3);
   S32 index;
   if (!var || !wholeNumberOf(var, &index))
      return 0;
   return elementOfBaseStep(block, codeToIdentifier(block->code[ip]), index, ip + 6, frame, curVar, numberTarget);
}

/// The conversion of an element's index computed as a float to text (FloatToString before
/// ip), the base's name not written: the element selected from the base and the index where
/// that is a whole number whose text is the integer's (elementOfBaseStep); else the name
/// and index the instructions would have made are left for the rewind at ip. Returns the
/// position to go on from.
[[gnu::noinline]] U32 floatIndexElement(CodeBlock* block, StringTableEntry base, U32 ip, VariableDictionary* frame,
                                        VariableDictionary::Entry*& curVar, VariableDictionary::Element*& numberTarget)
{
   const F64 value = popFloat();
   S32 index;
   if (scriptFloatIsSmallWhole(value, &index))
   {
      const bool textStore =
         U32(block->code[ip + 1]) == Op::SelectArrayVariableCreate && isTextStoreAfter(block->code, ip + 1);
      if (const U32 next = textStore ? elementTextStoreStep(block, base, index, ip + 1, frame, curVar)
                                     : elementOfBaseStep(block, base, index, ip + 1, frame, curVar, numberTarget))
         return next;
   }
   gStringStack.setStringValue(base);
   gStringStack.advance();
   gStringStack.setFloatValue(value);
   return ip;
}

/// The local a call's first argument (`text`) was pushed from, when it still holds that
/// text.
VariableDictionary::Entry* firstArgumentVariable(const char* text, const ArgumentSource& source)
{
   auto* var = static_cast<VariableDictionary::Entry*>(const_cast<void*>(source.variable));
   if (!var || var->type != VariableDictionary::TypeInternalString)
      return nullptr;
   U32 length;
   const char* held = var->getStringValue(length);
   return length == source.length && text[length] == 0 && sameBytes(held, text, length) ? var : nullptr;
}

/// The object a text names, remembered by the site's inline cache (null for a site beyond a
/// block's most).
[[gnu::noinline]] SimObject* objectNamedAt(NamedObjectMemory* memory, const char* text, U32 length)
{
   return memory ? memory->find(text, length) : Sim::findObjectRemembered(text, length);
}

/// methodObject of a first argument whose text is written, or of a number.
[[gnu::noinline]] SimObject* objectOfFirstText(const char* text, KnownNumber held, VariableDictionary::Entry* source,
                                              NamedObjectMemory* memory)
{
   if (held.pending && held.isName)
      return Sim::findObjectRemembered(held.name(), StringTableClass::lengthOf(held.name()));
   // A negative whole number's text is still to be written.
   StringValueStack::writeNumberText(text, held);
   if (!source)
   {
      const U32 length = held.sized ? held.length : U32(std::strlen(text));
      return memory ? memory->find(text, length) : Sim::findObjectRemembered(text, length);
   }
   U32 length;
   source->getStringValue(length);
   return rememberedObject(source, text, length);
}

/// The object the first argument (`text`, held as `held` tells) of the method call at
/// `callIp` names: remembered by the local it came from, else by the call site; a name
/// whose text is not written yet, by the name.
[[gnu::noinline]] SimObject* methodObject(const char* text, const KnownNumber& held, VariableDictionary::Entry* source,
                                         NamedObjectMemory* memory)
{
   if (held.pending && held.isName && memory)
      return memory->findInterned(held.name());
   return objectOfFirstText(text, held, source, memory);
}

/// The variable's text as the current string; numbers are formatted straight onto the
/// stack (the same text as the variable's own formatting gives).
inline void loadVariableText(const VariableDictionary::Entry* var)
{
   if (!var)
      gStringStack.setStringValue("", 0);
   else if (var->type == VariableDictionary::TypeInternalFloat)
      gStringStack.setFloatValue(var->fval);
   else if (var->type == VariableDictionary::TypeInternalInt ||
            (var->type == VariableDictionary::TypeInternalString && var->wholeNumberText))
      gStringStack.setIntValue(var->ival);
   else
   {
      U32 length;
      const char* text = var->getStringValue(length);
      gStringStack.setStringValue(text, length);
   }
}

// ---- Running block records ----------------------------------------------------

void publishRunningFile(CodeBlock* block, CodeBlock* previous)
{
   if (!block || !block->name)
      return;
   if (previous && previous->name == block->name)
      return;
   Con::setVariable("$Con::File", block->name);
   Con::setVariable("$Con::Root", block->modPath);
}

// ---- Object creation: the steps of a `new` or `datablock` expression ---------------

/// The data block a declaration names again: reused when its class matches, refused
/// otherwise. Null (and *settled false) when no data block has the name.
SimObject* redeclaredDataBlock(const char* className, const char* objectName, bool* settled)
{
   *settled = false;
   SimObject* existing = Sim::getDataBlockGroup()->findChildByName(StringTable->insert(objectName));
   if (!existing)
      return nullptr;
   *settled = true;
   if (Platform::stricmp(existing->getClassName(), className) == 0)
      return existing;
   Con::errorf("Cannot re-declare data block %s with a different class.", objectName);
   return nullptr;
}

/// The object as a T when its class is T or one below it: its class record tells, without
/// the cost of a dynamic_cast on every object a script makes. A script makes objects of one
/// class over and over, and a class's place in the tree is fixed: the answer for the class
/// met last is kept.
template <class T, class Object> T* asClass(Object* object)
{
   static const AbstractClassRep* lastRep = nullptr;
   static bool lastIsClass = false;
   const AbstractClassRep* rep = object->getClassRep();
   if (rep != lastRep)
   {
      lastIsClass = rep && rep->isClass(T::getStaticClassRep());
      lastRep = rep;
   }
   return lastIsClass ? static_cast<T*>(object) : nullptr;
}

/// A fresh object of the class (a data block with its id when asked for one), or null
/// with a warning when the class cannot make one.
SimObject* instantiateObject(CodeBlock* block, U32 instructionIp, const char* className, bool isDataBlock)
{
   ConsoleObject* created = AbstractClassRep::createByName(className);
   if (!created)
   {
      Con::warnf("%s: Unable to instantiate non-conobject class %s.", block->getFileLine(instructionIp), className);
      return nullptr;
   }
   if (isDataBlock)
   {
      SimDataBlock* dataBlock = dynamic_cast<SimDataBlock*>(created);
      if (!dataBlock)
      {
         Con::warnf("%s: Unable to instantiate non-datablock class %s.", block->getFileLine(instructionIp),
                    className);
         delete created;
         return nullptr;
      }
      if (!dataBlock->assignId())
      {
         delete created;
         return nullptr;
      }
   }
   SimObject* object = asClass<SimObject>(created);
   if (!object)
   {
      Con::warnf("%s: Unable to instantiate non-SimObject class %s.", block->getFileLine(instructionIp), className);
      delete created;
   }
   return object;
}

/// The fields of the named parent object copied into the new one.
void copyParentFields(CodeBlock* block, U32 instructionIp, SimObject* object, StringTableEntry parentName,
                      const char* className)
{
   if (SimObject* parent = Sim::findObject(parentName))
      object->assignFieldsFrom(parent);
   else
      Con::warnf("%s: Unable to find parent object %s for %s.", block->getFileLine(instructionIp), parentName,
                 className);
}

/// The object a creation expression makes (argv: name, class, object name, constructor
/// arguments), named and given its arguments; or null when it fails.
SimObject* createObject(CodeBlock* block, U32 instructionIp, StringTableEntry parentName, bool isDataBlock,
                        S32 argc, const char** argv)
{
   const char* className = argc > 1 ? argv[1] : "";
   const char* objectName = argc > 2 ? argv[2] : "";
   if (isDataBlock && objectName[0])
   {
      bool settled;
      SimObject* existing = redeclaredDataBlock(className, objectName, &settled);
      if (settled)
         return existing;
   }
   SimObject* object = instantiateObject(block, instructionIp, className, isDataBlock);
   if (!object)
      return nullptr;
   if (parentName && parentName[0])
      copyParentFields(block, instructionIp, object, parentName, className);
   if (objectName[0])
      object->assignName(objectName);
   if (!object->processArguments(argc > 3 ? argc - 3 : 0, argv + 3))
   {
      delete object;
      return nullptr;
   }
   if (!isDataBlock)
   {
      object->setModStaticFields(true);
      object->setModDynamicFields(true);
   }
   return object;
}

/// Registers the new object (unless it already is) and preloads a data block. On failure
/// the object is gone and *object null.
bool registerNewObject(CodeBlock* block, U32 instructionIp, SimObject*& object)
{
   if (!object->isProperlyAdded() && !object->registerObject())
   {
      Con::warnf("%s: Register object failed for object %s of class %s.", block->getFileLine(instructionIp),
                 object->getName() ? object->getName() : "", object->getClassName());
      delete object;
      object = nullptr;
      return false;
   }
   if (SimDataBlock* dataBlock = asClass<SimDataBlock>(object))
   {
      char preloadError[PreloadErrorSize];
      preloadError[0] = 0;
      if (!dataBlock->preload(true, preloadError, sizeof(preloadError)))
      {
         Con::errorf("%s: preload failed for %s: %s.", block->getFileLine(instructionIp),
                     object->getName() ? object->getName() : "", preloadError);
         object->deleteObject();
         object = nullptr;
         return false;
      }
   }
   return true;
}

/// The text of $instantGroup, as getVariable gives it (warning included). Objects are made
/// by the thousand and the variable is mostly never set: its entry, or that it has none, is
/// kept until a variable is added or deleted.
[[gnu::noinline]] const char* instantGroupText()
{
   static const InternedText instantGroupName("$instantGroup");
   static U64 serial = ~U64(0);
   static VariableDictionary::Entry* entry = nullptr;
   if (serial != VariableDictionary::membershipSerial())
   {
      entry = gEvalState.globalVars.lookup(instantGroupName.get());
      serial = VariableDictionary::membershipSerial();
   }
   if (entry)
      return entry->getStringValue();
   return gWarnUndefinedScriptVariables ? gEvalState.globalVars.getVariable(instantGroupName.get()) : "";
}

/// Adds the new object to its group: at the root of an expression to $instantGroup (or
/// the root group) unless it has a group already; nested, to the enclosing object when
/// that is a group, else to the root group and the enclosing set.
void placeNewObject(SimObject* object, bool placeAtRoot, SimObjectId enclosingId)
{
   SimGroup* group = nullptr;
   SimSet* set = nullptr;
   if (placeAtRoot)
   {
      if (!object->getGroup())
      {
         // Mostly empty: no object has an empty name.
         const char* instantGroup = instantGroupText();
         group = instantGroup[0] ? dynamic_cast<SimGroup*>(Sim::findObject(instantGroup)) : nullptr;
         if (!group)
            group = Sim::getRootGroup();
      }
   }
   else
   {
      SimObject* enclosing = Sim::findObject(enclosingId);
      group = dynamic_cast<SimGroup*>(enclosing);
      if (!group)
      {
         set = dynamic_cast<SimSet*>(enclosing);
         group = Sim::getRootGroup();
      }
   }
   if (group)
      group->addObject(object);
   if (set)
      set->addObject(object);
}

// ---- Call resolution ------------------------------------------------------------
//
// A resolved plain call site keeps its entry in the second operand and, in the high
// half of its call-kind word, the namespace cache sequence it was resolved at. A
// package change (or any other change of the namespaces) moves the sequence on, and
// the site is then resolved again so it reaches the function active now.

inline CodeWord kindWord(U32 kind, U32 sequence)
{
   return (CodeWord(sequence) << 32) | kind;
}

Namespace::Entry* resolvePlainCall(StringTableEntry nsName, StringTableEntry fnName)
{
   return Namespace::find(nsName, nullptr)->lookup(fnName);
}

/// lookupAtSite when the site (null beyond the most a block can number) has not met the
/// namespace lately or the namespaces changed since.
[[gnu::noinline]] Namespace::Entry* lookupAtSiteAgain(MethodCallSite* site, Namespace* ns, StringTableEntry fnName)
{
   if (!site)
      return ns->lookup(fnName);
   if (site->sequence != Namespace::getCacheSequence())
      *site = MethodCallSite{{}, {}, Namespace::getCacheSequence(), 0};
   const U32 way = site->nextWay;
   site->nextWay = (way + 1) % MethodCallSite::Ways;
   site->ns[way] = ns;
   site->entry[way] = ns->lookup(fnName);
   return site->entry[way];
}

/// The function the method or parent call at callIp reaches from `ns`: looked up again only
/// when the site has not met the namespace lately or the namespaces changed since.
[[gnu::always_inline]] inline Namespace::Entry* lookupAtSite(CodeBlock* block, U32 callIp, Namespace* ns,
                                                             StringTableEntry fnName)
{
   if (const MethodCallSite* site = block->methodSites.ran(callIp))
      if (site->sequence == Namespace::getCacheSequence())
         for (U32 way = 0; way < MethodCallSite::Ways; way++)
            if (site->ns[way] == ns)
               return site->entry[way];
   return lookupAtSiteAgain(block->methodSites.at(callIp, block->codeSize), ns, fnName);
}

/// Appends text to a bounded line.
void appendText(char* line, U32 size, U32& len, const char* text)
{
   while (*text && len + 1 < size)
      line[len++] = *text++;
   line[len] = 0;
}

void printNamespaceChain(SimObject* object, Namespace* ns)
{
   char chain[1024];
   U32 len = 0;
   chain[0] = 0;
   for (Namespace* walk = ns; walk; walk = walk->mParent)
   {
      if (walk != ns)
         appendText(chain, sizeof(chain), len, " -> ");
      appendText(chain, sizeof(chain), len, walk->mName ? walk->mName : "");
   }
   Con::warnf("  Object %s(%d) %s", object->getName() ? object->getName() : "", object->getId(), chain);
}

/// "Entering " or "Leaving ", the package in brackets, then "ns::name".
U32 beginTraceLine(char (&line)[TraceLineSize], const char* verb, const char* package, Namespace* ns,
                   const char* fnName)
{
   U32 len = 0;
   line[0] = 0;
   appendText(line, sizeof(line), len, verb);
   if (package)
   {
      appendText(line, sizeof(line), len, "[");
      appendText(line, sizeof(line), len, package);
      appendText(line, sizeof(line), len, "]");
   }
   if (ns && ns->mName)
   {
      appendText(line, sizeof(line), len, ns->mName);
      appendText(line, sizeof(line), len, "::");
   }
   appendText(line, sizeof(line), len, fnName);
   return len;
}

void traceEntering(const char* package, Namespace* ns, const char* fnName, S32 bindCount, const char** argv)
{
   char line[TraceLineSize];
   U32 len = beginTraceLine(line, "Entering ", package, ns, fnName);
   appendText(line, sizeof(line), len, "(");
   for (S32 i = 0; i < bindCount; i++)
   {
      if (i)
         appendText(line, sizeof(line), len, ", ");
      appendText(line, sizeof(line), len, argv[i + 1]);
   }
   appendText(line, sizeof(line), len, ")");
   Con::printf("%s", line);
}

void traceLeaving(const char* package, Namespace* ns, const char* fnName, const char* result)
{
   char line[TraceLineSize];
   U32 len = beginTraceLine(line, "Leaving ", package, ns, fnName);
   appendText(line, sizeof(line), len, "() - return ");
   appendText(line, sizeof(line), len, result);
   Con::printf("%s", line);
}

// ---- The dispatch loop --------------------------------------------------------------
//
// A call from script to a script function does not recurse: every running call has an
// activation record, the callee runs in the caller's loop, and its Return takes the
// caller's record back. Engine code that runs script (callbacks, evaluation) starts a loop
// of its own.

/// A running call: what it set up on entry and takes down when it ends, and the state it
/// goes on with while a call it made runs in the same loop.
struct Activation
{
   // Set on entry.
   CodeBlock* previousBlock; ///< unset when the call runs in its caller's block
   const char* functionName;
   Namespace* thisNamespace;
   const char* packageName;
   S32 setFrame;
   U32 functionIp;
   U32 intMark, floatMark, frameMark, startMark, stringMark, creationMark;
   bool isFunction;
   bool noCalls;
   bool pushedFrame;
   /// The call was made from this loop into its caller's code block (a function calling
   /// itself or a neighbour; a loop's first call never is): the block, its reference, its
   /// tables and the running file stay as they are, and unless a debugger or tracing
   /// watches, its end only pops its frame and hands the current string back.
   bool sameBlock;

   // Kept while a call it made runs: what that call may change and cannot be found again
   // from the block and the frame (the code, its tables and the frame's slots can).
   CodeBlock* block;
   U32 ip;
   VariableDictionary* frame;
   VariableDictionary::Entry* curVar;
   /// The array element held as a number a compound assignment's store goes to.
   VariableDictionary::Element* numberTarget = nullptr;
   /// The base of an array element whose name step_ComputedIndexBase did not write.
   StringTableEntry computedIndexBase = nullptr;
   FieldAccess field;
   SimObject* newObject;
   U32 failJump;
   U32 callType;
   SimObject* savedThis;
};

namespace
{

/// An object creation begun around the running one: its object and the end a failure
/// goes to. A creation in another's field values (`f = new B();`) runs while the outer
/// one is still unregistered, and the outer one must go on with its own object and end.
struct EnclosingCreation
{
   SimObject* object;
   U32 failJump;
};

/// The creations begun and not yet ended, outermost first. Each call's end drops what it
/// left (an ended evaluation skips their ends), so the count is kept apart from the storage.
std::vector<EnclosingCreation> gEnclosingCreations;
U32 gEnclosingCreationCount = 0;

/// A creation begins inside the one whose object and end these are.
void beginCreation(SimObject* enclosingObject, U32 enclosingFailJump)
{
   if (gEnclosingCreationCount == gEnclosingCreations.size())
      gEnclosingCreations.push_back({enclosingObject, enclosingFailJump});
   else
      gEnclosingCreations[gEnclosingCreationCount] = {enclosingObject, enclosingFailJump};
   ++gEnclosingCreationCount;
}

/// The running creation ended (or failed): the one around it goes on. Nothing changes
/// where the call began none (damaged code ending one it never began).
void endCreation(SimObject*& object, U32& failJump, U32 callMark)
{
   if (gEnclosingCreationCount <= callMark)
      return;
   const EnclosingCreation& enclosing = gEnclosingCreations[--gEnclosingCreationCount];
   object = enclosing.object;
   failJump = enclosing.failJump;
}

} // namespace

/// Records of the calls running in some loop, innermost last; each loop owns those from
/// the count it found. Every running call has one: the count is the call depth.
Activation gActivations[MaxCallDepth];
U32 gActivationCount = 0;

/// What follows every script call: the this-object of a method call comes back, and an
/// ended evaluation goes on unwinding (true).
inline bool finishCall(U32 callType, SimObject* savedThis)
{
   if (callType == 1)
      gEvalState.thisObject = savedThis;
   if (gAbortEvaluation || gStringStack.overflowed())
   {
      gAbortEvaluation = true;
      return true;
   }
   return false;
}

/// finishCall of a call that ran frameless (or found no room to).
[[gnu::always_inline]] inline bool framelessCallEnds(DirectCalls::Outcome outcome, U32 callType, SimObject* savedThis)
{
   if (outcome != DirectCalls::Outcome::Ran)
   {
      gAbortEvaluation = true;
      gStringStack.setStringValue("");
   }
   return finishCall(callType, savedThis);
}

/// Hands an engine function's whole-number result to the instruction after its call, at
/// `next`, as that takes it: as an integer, a float or not at all, else as the current
/// string. Returns where the code goes on.
[[gnu::always_inline]] inline U32 deliverWholeResult(const CodeWord* code, U32 next, S32 result)
{
   const U32 op = U32(code[next]);
   if (op == Op::StringToInt)
      pushInt(U32(result));
   else if (op == Op::StringToFloat)
      pushFloat(F64(result));
   else if (op != Op::StringToNone)
   {
      gStringStack.setIntValue(result);
      return next;
   }
   return next + 1;
}

/// The same for a float result, which a call's argument takes too.
[[gnu::always_inline]] inline U32 deliverFloatResult(const CodeWord* code, U32 next, F64 result)
{
   const U32 op = U32(code[next]);
   if (op == Op::StringToInt)
      pushInt(floatToWord(result));
   else if (op == Op::StringToFloat)
      pushFloat(result);
   else if (op == Op::PushArgument)
      gStringStack.pushFloatArgument(result);
   else if (op != Op::StringToNone)
   {
      gStringStack.setFloatValue(result);
      return next;
   }
   return next + 1;
}

/// Whether `entry` is an engine function reading its arguments as numbers (see
/// ConsoleNumberFunction) that takes argc of them (the name counted).
inline bool readsNumbersWith(const Namespace::Entry* entry, U32 argc)
{
   return entry->numbersCb.mIntNumbersFunc != nullptr && entry->takesArgumentCount(S32(argc));
}

enum : U32
{
   /// Room for the text of an argument of callNumberFunction: a number's, or a text copied.
   HeldArgumentRoom = 32,
};

/// The arguments of a callNumberFunction call as ConsoleArguments reads them, each in room
/// of its own. Left unset when made: only the call's own are written.
struct HeldArguments
{
   HeldArguments() {}
   const char* argv[StringValueStack::MaxArgs + 1];
   union
   {
      KnownNumber numbers[StringValueStack::MaxArgs + 1];
   };
   char room[StringValueStack::MaxArgs][HeldArgumentRoom];
};

/// Holds a value argument of callNumberFunction as ConsoleArguments reads it (see
/// KnownNumber): a number's or a name's text left to be written in `room` when it is read,
/// another text copied there. False for a text too long for the room.
inline bool holdArgument(const DirectCalls::ValueArgument& value, bool isName, char* room, KnownNumber& number)
{
   S32 whole;
   if (value.kind == DirectCalls::ValueArgument::Whole ||
       (value.kind == DirectCalls::ValueArgument::Float && scriptFloatIsSmallWhole(value.real, &whole)))
   {
      number = KnownNumber{value.kind == DirectCalls::ValueArgument::Whole ? value.whole : whole, 0, true, true, true};
      return true;
   }
   number = KnownNumber{0, 0, false};
   if (value.kind == DirectCalls::ValueArgument::Float)
   {
      // As pushFloatArgument holds it: the number its text reads back as, where that is
      // found without the text.
      F64 readBack;
      if (scriptFloatTextValue(value.real, &readBack))
      {
         number.pending = number.terminated = number.isFloat = true;
         number.floatValue = readBack;
      }
      else
         scriptFormatFloat(room, HeldArgumentRoom, value.real);
      return true;
   }
   if (value.length >= HeldArgumentRoom)
      return false;
   if (isName)
   {
      number = KnownNumber{0, U8(value.length), false, true, true, false, false, true, true};
      number.setName(value.text);
      return true;
   }
   // A local's text could change under a script the callback runs: the argument keeps its own.
   Platform::copyShort(room, value.text, value.length);
   room[value.length] = 0;
   return true;
}

/// Whether the string stack has room for the frame a call with `count` arguments (the name
/// not counted) would open: the ordinary path makes the call where it has not.
inline bool roomForHeldCall(U32 count)
{
   return gStringStack.frameCount() < StringValueStack::MaxStackDepth &&
          gStringStack.startCount() + count + 1 < StringValueStack::MaxStackDepth;
}

/// Calls `entry`, an engine function or method reading numbers (readsNumbersWith) and
/// reached by the call at callIp, with `held` (count arguments after the name), no argument
/// frame opened, on `object` where one is given. The result goes to the instruction after
/// the call as the ordinary path hands it on; the current string is left as that leaves it.
/// Returns where the code goes on.
[[gnu::always_inline]] inline U32 callHeld(CodeBlock* block, const CodeWord* code, VariableDictionary* frame, U32 callIp,
                                           const Namespace::Entry* entry, SimObject* object, HeldArguments& held,
                                           U32 count)
{
   held.argv[0] = codeToIdentifier(code[callIp + 1]);
   held.numbers[0] = KnownNumber{0, 0, false};
   if (frame)
   {
      frame->code = block;
      frame->ip = callIp;
   }
   SimObject* const savedThis = gEvalState.thisObject;
   if (object)
      gEvalState.thisObject = object;
   SimObject* const self = gEvalState.thisObject;
   const ConsoleArguments arguments(S32(count + 1), held.argv, held.numbers);
   const StringValueStack::CallbackMark mark = gStringStack.enterCallbackPassingOver();
   U32 next;
   if (entry->mType == Namespace::Entry::FloatCallbackType)
   {
      const F64 result = entry->numbersCb.mFloatNumbersFunc(self, arguments);
      gStringStack.leaveCallback(mark);
      next = deliverFloatResult(code, callIp + 4, result);
   }
   else
   {
      const S32 result = entry->numbersCb.mIntNumbersFunc(self, arguments);
      gStringStack.leaveCallback(mark);
      next = deliverWholeResult(code, callIp + 4, result);
   }
   if (object)
      gEvalState.thisObject = savedThis;
   return next;
}

/// callHeld with argument values (a method's object first, `object` what it names, its text
/// an interned name where `objectNamed`; null for a plain call): the callback reads the
/// numbers as they are, and a text in room of this call's own that no script it runs can
/// reach. Returns where the code goes on, or 0 with nothing done where the ordinary path
/// makes the call (a text too long for the room, no room left for the frame it would open).
[[gnu::noinline]] U32 callNumberFunction(CodeBlock* block, const CodeWord* code, VariableDictionary* frame,
                                         U32 callIp, const Namespace::Entry* entry, SimObject* object,
                                         bool objectNamed, const DirectCalls::ValueArgument* args, U32 count)
{
   if (!roomForHeldCall(count))
      return 0;
   HeldArguments held;
   for (U32 i = 0; i < count; i++)
   {
      if (!holdArgument(args[i], i == 0 && objectNamed, held.room[i], held.numbers[i + 1]))
         return 0;
      held.argv[i + 1] = held.room[i];
   }
   return callHeld(block, code, frame, callIp, entry, object, held, count);
}

/// True when no call may start: the evaluation is ending, scripts are being stopped, or the
/// call depth or one of the stacks has no room left for another call (one test for all).
inline bool noRoomForCall()
{
   return gAbortEvaluation | ScriptInterrupt::pending() | (gActivationCount >= MaxCallDepth) |
          (gValueStacks.intTop + StackHeadroom >= ValueStacks::Size) |
          (gValueStacks.floatTop + StackHeadroom >= ValueStacks::Size) |
          (gStringStack.frameCount() + StackHeadroom >= StringValueStack::MaxStackDepth) |
          (gStringStack.startCount() + StackHeadroom >= StringValueStack::MaxStackDepth);
}

/// Whether a number of at most six significant digits reads the same as an F32: its
/// six-digit text survives the rounding within the F32 normal range, and its whole part
/// below a million (beyond, the F32 may lie past the next whole number).
inline bool singleKeepsSixDigits(F64 value)
{
   const F64 magnitude = __builtin_fabs(value);
   return magnitude >= 1.0e-37 && magnitude < 1.0e6;
}

/// The string and float constants code at the running position reads.
inline const char* constantStrings(const CodeBlock* block, bool isFunction)
{
   return isFunction ? block->functionStrings : block->globalStrings;
}

inline const F64* constantFloats(const CodeBlock* block, bool isFunction)
{
   return isFunction ? block->functionFloats : block->globalFloats;
}

/// A method call `%o.f(%a, ...)` (see localMethodCall), %o holding the object's id, of a
/// script method that does not run frameless: what entering it needs, its arguments bound
/// from the callee's argument vector (callArgv, KnownNumbers beside) made of the locals,
/// nothing pushed.
struct LocalMethodEntry
{
   Namespace::Entry* entry;
   SimObject* object;
   U32 count; ///< arguments, the object's included
};

/// Room for the text of each whole-number argument of a LocalMethodEntry, written only
/// when the binding reads it as text; the binding reads it before anything else runs.
char gLocalArgumentTexts[StringValueStack::MaxArgs][StringValueStack::NumberRoom];

enum : U32
{
   /// In localMethodCall's answer: the ordinary path enters the method (LocalMethodEntry).
   EntersMethod = 0x80000000u,
};

/// localMethodCall's answer where the ordinary path enters `entry`, a method of the object:
/// the argument vector (from argv[1]) and its numbers made of the locals, the current
/// string left as their frame would have left it.
[[gnu::noinline]] U32 enterLocalMethod(LocalMethodEntry& ordinary, Namespace::Entry* entry, SimObject* object,
                                       const DirectCalls::LocalArgument* args, U32 count, const char** argv,
                                       KnownNumber* numbers, U32 after)
{
   ordinary = LocalMethodEntry{entry, object, count};
   gStringStack.passOverArguments();
   for (U32 i = 0; i < count; i++)
      if (args[i].text)
      {
         argv[i + 1] = args[i].text;
         numbers[i + 1] = KnownNumber{0, 0, false};
      }
      else
      {
         argv[i + 1] = gLocalArgumentTexts[i];
         numbers[i + 1] = KnownNumber{args[i].number, 0, true, true, true};
      }
   return after | EntersMethod;
}

/// localMethodCall of an engine method reading numbers (see callNumberFunction): the locals
/// are its arguments.
[[gnu::noinline]] U32 callLocalNumberMethod(CodeBlock* block, const CodeWord* code, VariableDictionary::Entry*& curVar,
                                            VariableDictionary* frame, U32 callIp, VariableDictionary::Entry* var,
                                            SimObject* object, const Namespace::Entry* entry,
                                            const DirectCalls::LocalArgument* args, U32 count)
{
   DirectCalls::ValueArgument values[StringValueStack::MaxArgs];
   for (U32 i = 0; i < count; i++)
   {
      DirectCalls::ValueArgument& value = values[i];
      value.kind = args[i].text ? DirectCalls::ValueArgument::Text : DirectCalls::ValueArgument::Whole;
      value.whole = args[i].number;
      value.text = args[i].text;
      value.length = args[i].text ? U32(strnlen(args[i].text, HeldArgumentRoom)) : 0;
   }
   const U32 next = callNumberFunction(block, code, frame, callIp, entry, object, false, values, count);
   if (next)
      curVar = var;
   return next;
}

/// What localMethodCall does once the object is found (null: none): runs the method
/// frameless, or (EntersOrdinary, for an object named by its id) has the ordinary path enter
/// a script method of this block that does not run frameless, or returns 0.
template <bool EntersOrdinary>
[[gnu::always_inline]] inline U32 callLocalMethod(CodeBlock* block, CodeWord* code, VariableDictionary::Entry*& curVar,
                                                  VariableDictionary* frame, U32 stepIp, U32 ip,
                                                  VariableDictionary::Entry* var, SimObject* object,
                                                  const DirectCalls::LocalArgument* args, U32 count,
                                                  LocalMethodEntry& ordinary, const char** argv, KnownNumber* numbers)
{
   Namespace* ns = object ? object->getNamespace() : nullptr;
   if (!ns)
      return 0;
   const StringTableEntry fnName = codeToIdentifier(code[ip + 1]);
   Namespace::Entry* entry = lookupAtSite(block, ip, ns, fnName);
   if (entry && readsNumbersWith(entry, count + 1))
      return callLocalNumberMethod(block, code, curVar, frame, ip, var, object, entry, args, count);
   if (!entry || entry->mType != Namespace::Entry::ScriptFunctionType || entry->mCode != block ||
       !entry->mFunctionOffset)
   {
      // A site reaching engine methods through ids leaves them to the ordinary path from now on.
      if (EntersOrdinary && entry && entry->mType != Namespace::Entry::ScriptFunctionType)
         block->fusedSteps.runAsInstruction(*block, stepIp, Op::PushFrame);
      return 0;
   }
   const DirectCalls::Outcome outcome =
      DirectCalls::run(block, entry->mFunctionOffset, fnName, args, count, gActivationCount);
   if (!EntersOrdinary && outcome == DirectCalls::Outcome::NotRun)
      return 0;
   if (frame)
   {
      frame->code = block;
      frame->ip = ip;
   }
   curVar = var;
   if (EntersOrdinary && outcome == DirectCalls::Outcome::NotRun)
      return enterLocalMethod(ordinary, entry, object, args, count, argv, numbers, ip + 4);
   if (outcome != DirectCalls::Outcome::Ran)
   {
      gAbortEvaluation = true;
      gStringStack.setStringValue("");
   }
   return ip + 4;
}

/// callLocalMethod for the object of the id a local holds, entering a method that does not
/// run frameless.
[[gnu::noinline]] U32 callLocalMethodOfId(CodeBlock* block, CodeWord* code, VariableDictionary::Entry*& curVar,
                                          VariableDictionary* frame, U32 stepIp, U32 ip,
                                          VariableDictionary::Entry* var, VariableDictionary::Entry* objectVar,
                                          const DirectCalls::LocalArgument* args, U32 count,
                                          LocalMethodEntry& ordinary, const char** argv, KnownNumber* numbers)
{
   SimObject* object = objectVar->ival >= 0 ? objectOfId(objectVar) : nullptr;
   return callLocalMethod<true>(block, code, curVar, frame, stepIp, ip, var, object, args, count, ordinary, argv,
                                numbers);
}

/// `%o.f(%a, ...)` opened at ip (FusedStep::LocalMethodCallStep), every argument a local
/// of the running call: when the method runs frameless it runs with its arguments read from
/// the locals, the object taken from the one %o remembers, nothing pushed. Returns where
/// the code goes on after the call, or 0 where the ordinary path runs it all (a local not
/// set, %o not naming an object, an engine method not reading numbers, ...); with EntersMethod (%o
/// holding an id), the ordinary path enters the script method `ordinary` tells with its
/// arguments in argv and numbers (nothing pushed either).
[[gnu::always_inline]] inline U32 localMethodCall(CodeBlock* block, CodeWord* code, const U16* siteSlots,
                                      VariableDictionary::Entry** slots, VariableDictionary::Entry*& curVar,
                                      VariableDictionary* frame, bool noCalls, U32 ip, LocalMethodEntry& ordinary,
                                      const char** argv, KnownNumber* numbers)
{
   const U32 stepIp = ip - 1;
   // No test for room: the frameless run tests it as a call reaching it ordinarily would.
   if (!slots || noCalls || !gStringStack.argumentsPassable())
      return 0;
   DirectCalls::LocalArgument args[StringValueStack::MaxArgs];
   VariableDictionary::Entry* var = nullptr;
   U32 count = 0;
   for (; U32(code[ip]) == Op::SelectVariable; ip += FusedStep::LocalMethodCallWords, count++)
   {
      var = slots[siteSlots[ip + 1]];
      if (!var)
         return 0;
      if (var->type == VariableDictionary::TypeInternalInt)
         args[count] = DirectCalls::LocalArgument{nullptr, var->ival};
      else if (var->type == VariableDictionary::TypeInternalString)
         args[count] = DirectCalls::LocalArgument{var->sval, 0};
      else
         return 0;
   }
   VariableDictionary::Entry* objectVar = slots[siteSlots[ip - count * FusedStep::LocalMethodCallWords + 1]];
   if (objectVar->type != VariableDictionary::TypeInternalString)
      return objectVar->type == VariableDictionary::TypeInternalInt
                ? callLocalMethodOfId(block, code, curVar, frame, stepIp, ip, var, objectVar, args, count, ordinary,
                                      argv, numbers)
                : 0;
   SimObject* object = rememberedObject(objectVar, objectVar->sval, objectVar->textLength);
   return callLocalMethod<false>(block, code, curVar, frame, stepIp, ip, var, object, args, count, ordinary, argv,
                                 numbers);
}

/// Whether the function kept in a FramelessCallStep's site is still the one its call reaches
/// (for a method call, on an object of the namespace kept beside it).
inline bool keptCalleeHolds(const LocalExpressionTable::CallArguments& site)
{
   return site.sequence == Namespace::getCacheSequence() && site.generation == DirectCalls::gCodeGeneration &&
          site.forgotten == DirectCalls::gFunctionsForgotten;
}

/// Keeps in a FramelessCallStep's site the function its call runs frameless now (for a method
/// call, on an object of namespace `ns`).
inline void keepCallee(const LocalExpressionTable::CallArguments& site, const DirectCalls::Function* closed,
                       const Namespace* ns)
{
   site.closed = closed;
   site.ns = ns;
   site.sequence = Namespace::getCacheSequence();
   site.generation = DirectCalls::gCodeGeneration;
   site.forgotten = DirectCalls::gFunctionsForgotten;
}

/// The function a FramelessCallStep's call runs frameless now, kept in the site (null where
/// it does not run frameless).
[[gnu::noinline]] const DirectCalls::Function* framelessCallee(CodeBlock* block, const CodeWord* code,
                                                               const LocalExpressionTable::CallArguments& site,
                                                               U32 frameIp)
{
   const U32 callIp = site.callIp;
   const U32 sequence = Namespace::getCacheSequence();
   if (U32(code[callIp]) != Op::Call || U32(code[callIp + 3] >> 32) != sequence + 1)
      return nullptr;
   const Namespace::Entry* entry = codeToPointer<Namespace::Entry>(code[callIp + 2]);
   DirectCalls::Function* closed = nullptr;
   const bool known = entry->mCode == block && block->directCalls.knownVerdict(entry->mFunctionOffset, &closed);
   if (!closed)
   {
      // An engine function, another block's or one that does not run frameless: the site
      // stays with the ordinary path (only a redefinition could change that).
      if (entry->mCode != block || known)
         block->fusedSteps.runAsInstruction(*block, frameIp, Op::PushFrame);
      return nullptr;
   }
   keepCallee(site, closed, nullptr);
   return closed;
}

/// The function a FramelessCallStep's plain call runs frameless now (null where it does not).
inline const DirectCalls::Function* keptCallee(CodeBlock* block, const CodeWord* code,
                                               const LocalExpressionTable::CallArguments& site)
{
   const DirectCalls::Function* closed = site.closed;
   if (!keptCalleeHolds(site) || !closed)
      closed = framelessCallee(block, code, site, site.frameIp);
   return closed;
}

/// Room for the text result of a call among a FramelessCallStep's arguments, per argument.
std::string gNestedResultTexts[StringValueStack::MaxArgs];

/// The code whose call framelessNestingCall computes the arguments of.
CodeBlock* gNestingBlock;

/// LocalExpressionTable::NestedRun: runs a plain call among a FramelessCallStep's arguments
/// (argument `position`) frameless, its result made that argument.
bool runNestedCall(const LocalExpressionTable::CallArguments& call, LocalExpressionTable::ArgumentSources& sources,
                   DirectCalls::ValueArgument& result, U32 position)
{
   CodeBlock* block = gNestingBlock;
   const CodeWord* code = block->code;
   DirectCalls::ValueArgument args[StringValueStack::MaxArgs];
   // Its arguments are numbers or texts only, found ready: nothing computing them ends the
   // evaluation (and no call is among them).
   block->fusedSteps.expressions().computeArguments(call, sources, args, runNestedCall);
   const DirectCalls::Outcome outcome = DirectCalls::run(block, call.closed, codeToIdentifier(code[call.callIp + 1]),
                                                         args, call.count, gActivationCount);
   if (outcome != DirectCalls::Outcome::Ran)
      return false;
   if (gStringStack.currentNumber(&result.whole))
   {
      result.kind = DirectCalls::ValueArgument::Whole;
      return true;
   }
   std::string& text = gNestedResultTexts[position];
   text.assign(gStringStack.getStringValue(), gStringStack.getLength());
   result.kind = DirectCalls::ValueArgument::Text;
   result.text = text.c_str();
   result.length = U32(text.size());
   return true;
}

/// The object the name of the call at callIp names, remembered by the call site.
[[gnu::noinline]] SimObject* namedCallObject(CodeBlock* block, U32 callIp, StringTableEntry name)
{
   NamedObjectMemory* memory = block->objectNameSites.at(callIp, block->codeSize);
   return memory ? memory->findInterned(name) : Sim::findObjectRemembered(name, StringTableClass::lengthOf(name));
}

/// The object a local names by its text or its id; null where none does.
inline SimObject* localObject(VariableDictionary::Entry* objectVar)
{
   return objectVar->type == VariableDictionary::TypeInternalString
             ? rememberedObject(objectVar, objectVar->sval, objectVar->textLength)
          : objectVar->type == VariableDictionary::TypeInternalInt && objectVar->ival >= 0 ? objectOfId(objectVar)
                                                                                            : nullptr;
}

/// What a translated method call reaches of `entry`, the method it finds on objects of
/// namespace `ns`: the function of a method of this block that runs frameless now, kept in
/// the site beside `ns`, else null (an engine method's site, or one whose method of this
/// block does not run frameless, stays with the ordinary path from then on).
[[gnu::always_inline]] inline const DirectCalls::Function* framelessMethodOf(CodeBlock* block, Namespace::Entry* entry,
                                                                             const LocalExpressionTable::CallArguments& site,
                                                                             const Namespace* ns)
{
   DirectCalls::Function* closed = nullptr;
   if (entry->mType != Namespace::Entry::ScriptFunctionType || entry->mCode != block || !entry->mFunctionOffset ||
       !(closed = block->directCalls.closedFunction(*block, entry->mFunctionOffset)))
   {
      if (entry->mType != Namespace::Entry::ScriptFunctionType ||
          (entry->mCode == block && block->directCalls.knownVerdict(entry->mFunctionOffset, &closed)))
         block->fusedSteps.runAsInstruction(*block, site.frameIp, Op::PushFrame);
      return nullptr;
   }
   keepCallee(site, closed, ns);
   return closed;
}

/// The method the call at callIp reaches on objects of namespace `ns`; null where there is none.
inline Namespace::Entry* methodAtSite(CodeBlock* block, CodeWord* code, U32 callIp, Namespace* ns)
{
   return lookupAtSite(block, callIp, ns, codeToIdentifier(code[callIp + 1]));
}

/// The function a FramelessNestingCallStep's method call `%o.f(...)` runs frameless now on
/// objects of namespace `ns` (null where it does not; see framelessMethodOf).
[[gnu::noinline]] const DirectCalls::Function* framelessMethod(CodeBlock* block, CodeWord* code,
                                                               const LocalExpressionTable::CallArguments& site,
                                                               Namespace* ns)
{
   Namespace::Entry* entry = methodAtSite(block, code, site.callIp, ns);
   return entry ? framelessMethodOf(block, entry, site, ns) : nullptr;
}

/// The function a FramelessNestingCallStep's method call runs frameless now on the object
/// its local `objectVar` names (null where it does not), kept in the site.
inline const DirectCalls::Function* keptMethod(CodeBlock* block, CodeWord* code,
                                               const LocalExpressionTable::CallArguments& site,
                                               VariableDictionary::Entry* objectVar)
{
   SimObject* object = localObject(objectVar);
   Namespace* ns = object ? object->getNamespace() : nullptr;
   if (!ns)
      return nullptr;
   if (site.ns == ns && site.closed && keptCalleeHolds(site))
      return site.closed;
   return framelessMethod(block, code, site, ns);
}

/// The method a FramelessMethodCallStep's call `%o.f(...)` or `Name.f(...)` reaches now
/// (`object` set to what it runs on): the function it runs frameless (see
/// framelessMethodOf), or null with `engine` set to an engine method reading numbers that
/// takes the call's arguments. A named object's engine method is remembered in the site with
/// what it was found by (see CallArguments::engine), in place of any function kept there.
[[gnu::noinline]] const DirectCalls::Function* findMethodCallee(CodeBlock* block, CodeWord* code,
                                                                const LocalExpressionTable& expressions,
                                                                const LocalExpressionTable::CallArguments& site,
                                                                VariableDictionary::Entry* const* slots,
                                                                SimObject*& object, const Namespace::Entry*& engine)
{
   site.engine = nullptr;
   const StringTableEntry name = expressions.objectName(site);
   if (name)
      object = namedCallObject(block, site.callIp, name);
   else if (VariableDictionary::Entry* objectVar = slots[expressions.objectLocal(site)])
      object = localObject(objectVar);
   else
      return nullptr;
   Namespace* ns = object ? object->getNamespace() : nullptr;
   if (!ns)
      return nullptr;
   if (site.ns == ns && site.closed && keptCalleeHolds(site))
      return site.closed;
   Namespace::Entry* entry = methodAtSite(block, code, site.callIp, ns);
   if (!entry)
      return nullptr;
   if (!readsNumbersWith(entry, site.count + 1))
      return framelessMethodOf(block, entry, site, ns);
   engine = entry;
   const NamedObjectMemory* memory = name ? block->objectNameSites.at(site.callIp, block->codeSize) : nullptr;
   if (memory && memory->object == object && memory->epoch == Sim::objectTablesEpoch())
   {
      site.engine = engine;
      site.closed = nullptr;
      site.object = object;
      site.ns = ns;
      site.objectEpoch = memory->epoch;
      site.sequence = Namespace::getCacheSequence();
      site.localsAfterName = StringTableClass::lengthOf(name) < HeldArgumentRoom;
      for (U32 i = 1; i < site.count; i++)
         site.localsAfterName = site.localsAfterName && expressions.localTextSlot(site, i) != LocalSlotTable::NoSlot;
   }
   return nullptr;
}

/// framelessMethodCall of the engine method a site on a named object remembers, every
/// argument after the name a local's text (CallArguments::localsAfterName): locals holding
/// whole numbers (integers, or floats whose text is a whole number's) are handed as those
/// numbers. Returns where the code goes on, or 0 with nothing done where a local holds
/// something else or is not set.
[[gnu::noinline]] U32 callRememberedEngineMethod(CodeBlock* block, const CodeWord* code,
                                                 const LocalExpressionTable& expressions,
                                                 const LocalExpressionTable::CallArguments& site,
                                                 VariableDictionary::Entry* const* slots,
                                                 VariableDictionary::Entry*& curVar, VariableDictionary* frame)
{
   if (!roomForHeldCall(site.count))
      return 0;
   HeldArguments held;
   const StringTableEntry name = expressions.objectName(site);
   held.numbers[1] = KnownNumber{0, U8(StringTableClass::lengthOf(name)), false, true, true, false, false, true, true};
   held.numbers[1].setName(name);
   held.argv[1] = held.room[0];
   VariableDictionary::Entry* last = curVar;
   for (U32 i = 1; i < site.count; i++)
   {
      VariableDictionary::Entry* local = slots[expressions.localTextSlot(site, i)];
      S32 whole;
      if (!local)
         return 0;
      if (local->type == VariableDictionary::TypeInternalInt)
         whole = local->ival;
      else if (local->type != VariableDictionary::TypeInternalFloat || !scriptFloatIsSmallWhole(F64(local->fval), &whole))
         return 0;
      held.numbers[i + 1] = KnownNumber{whole, 0, true, true, true};
      held.argv[i + 1] = held.room[i];
      last = local;
   }
   curVar = last;
   return callHeld(block, code, frame, site.callIp, site.engine, site.object, held, site.count);
}

/// Where the code goes on after a FramelessCallStep's call that ran (or failed running):
/// the frame placed at the call, the evaluation ended where it failed.
inline U32 endFramelessCall(CodeBlock* block, VariableDictionary* frame, U32 callIp, DirectCalls::Outcome outcome,
                            VariableDictionary::Entry*& curVar, VariableDictionary::Entry* selected)
{
   if (frame)
   {
      frame->code = block;
      frame->ip = callIp;
   }
   if (outcome != DirectCalls::Outcome::Ran)
   {
      gAbortEvaluation = true;
      gStringStack.setStringValue("");
   }
   curVar = selected;
   return callIp + 4;
}

/// framelessCall of a call with calls among its arguments (see FramelessCallStep): they
/// run only where all the arguments can be computed and the call itself runs frameless, for
/// nothing is left for the ordinary path once one has run.
[[gnu::noinline]] U32 framelessNestingCall(CodeBlock* block, CodeWord* code, VariableDictionary::Entry** slots,
                                           const char* strings, const F64* floats,
                                           VariableDictionary::Entry*& curVar, VariableDictionary* frame,
                                           bool noCalls, U32 ip)
{
   const LocalExpressionTable& expressions = block->fusedSteps.expressions();
   const LocalExpressionTable::CallArguments& site = expressions.callAt(ip - 1);
   const U32 callIp = site.callIp;
   if (!slots || noCalls || !gStringStack.argumentsPassable())
      return 0;
   const DirectCalls::Function* closed;
   if (!site.method)
      closed = keptCallee(block, code, site);
   else if (VariableDictionary::Entry* objectVar = slots[expressions.objectLocal(site)])
      closed = keptMethod(block, code, site, objectVar);
   else
      return 0;
   if (!DirectCalls::runsNow(closed) ||
       !expressions.ready(site, slots, [&](const LocalExpressionTable::CallArguments& inner)
                          { return (inner.closed = keptCallee(block, code, inner)) != nullptr; }))
      return 0;
   DirectCalls::ValueArgument args[StringValueStack::MaxArgs];
   LocalExpressionTable::ArgumentSources sources{slots, floats, strings, curVar};
   gNestingBlock = block;
   // Where a call among the arguments ran and failed, the evaluation ends as it would have.
   DirectCalls::Outcome outcome = DirectCalls::Outcome::Overflow;
   if (expressions.computeArguments(site, sources, args, runNestedCall))
      outcome = DirectCalls::run(block, closed, codeToIdentifier(code[callIp + 1]), args, site.count, gActivationCount);
   return endFramelessCall(block, frame, callIp, outcome, curVar, sources.selected);
}

/// Runs a FramelessCallStep's call of `closed`, a function that runs frameless now, with its
/// arguments computed (see framelessCall); 0 where the ordinary path runs it.
[[gnu::always_inline]] inline U32 runFramelessCall(CodeBlock* block, CodeWord* code, const LocalExpressionTable::CallArguments& site,
                            const DirectCalls::Function* closed, LocalExpressionTable::ArgumentSources& sources,
                            VariableDictionary::Entry*& curVar, VariableDictionary* frame)
{
   DirectCalls::ValueArgument args[StringValueStack::MaxArgs];
   if (!block->fusedSteps.expressions().computeArguments(site, sources, args))
      return 0;
   const DirectCalls::Outcome outcome =
      DirectCalls::run(block, closed, codeToIdentifier(code[site.callIp + 1]), args, site.count, gActivationCount);
   return endFramelessCall(block, frame, site.callIp, outcome, curVar, sources.selected);
}

/// A plain call whose frame opens at ip - 1 (FusedStep::FramelessCallStep), its arguments
/// numbers computed from the running call's locals, locals' texts, constant texts or names:
/// when the function (resolved there before, the namespaces unchanged since) runs frameless
/// it runs with them, no frame opened and nothing pushed. Returns where the code goes on
/// after the call, or 0 where the ordinary path runs it all (a local not set, a function
/// that does not run frameless, ...).
[[gnu::noinline]] U32 framelessCall(CodeBlock* block, CodeWord* code, VariableDictionary::Entry** slots,
                                    const char* strings, const F64* floats, VariableDictionary::Entry*& curVar,
                                    VariableDictionary* frame, bool noCalls, U32 ip)
{
   const LocalExpressionTable::CallArguments& site = block->fusedSteps.expressions().callAt(ip - 1);
   if (!slots || noCalls || !gStringStack.argumentsPassable())
      return 0;
   const DirectCalls::Function* closed = keptCallee(block, code, site);
   if (!DirectCalls::runsNow(closed))
      return 0;
   LocalExpressionTable::ArgumentSources sources{slots, floats, strings, curVar};
   return runFramelessCall(block, code, site, closed, sources, curVar, frame);
}

/// framelessCall of a method call on the object a local or a name names
/// (FusedStep::FramelessMethodCallStep): a method of this block that runs frameless runs so,
/// and an engine method reading numbers is called with the arguments' values.
[[gnu::noinline]] U32 framelessMethodCall(CodeBlock* block, CodeWord* code, VariableDictionary::Entry** slots,
                                          const char* strings, const F64* floats,
                                          VariableDictionary::Entry*& curVar, VariableDictionary* frame,
                                          bool noCalls, U32 ip)
{
   const LocalExpressionTable& expressions = block->fusedSteps.expressions();
   const LocalExpressionTable::CallArguments& site = expressions.callAt(ip - 1);
   if (!slots || noCalls || !gStringStack.argumentsPassable())
      return 0;
   SimObject* object = site.object;
   const Namespace::Entry* engine = nullptr;
   const DirectCalls::Function* closed = nullptr;
   if (site.engine && site.objectEpoch == Sim::objectTablesEpoch() && site.sequence == Namespace::getCacheSequence() &&
       object->getNamespace() == site.ns)
   {
      if (site.localsAfterName)
         if (const U32 next = callRememberedEngineMethod(block, code, expressions, site, slots, curVar, frame))
            return next;
      engine = site.engine;
   }
   else
      closed = findMethodCallee(block, code, expressions, site, slots, object, engine);
   LocalExpressionTable::ArgumentSources sources{slots, floats, strings, curVar};
   if (closed)
      return DirectCalls::runsNow(closed) ? runFramelessCall(block, code, site, closed, sources, curVar, frame) : 0;
   DirectCalls::ValueArgument args[StringValueStack::MaxArgs];
   if (!engine || !expressions.computeArguments(site, sources, args))
      return 0;
   const U32 next = callNumberFunction(block, code, frame, site.callIp, engine, object,
                                       expressions.objectName(site) != nullptr, args, site.count);
   if (next)
      curVar = sources.selected;
   return next;
}

/// What a LoadString operand's high half keeps about its text once pushed as an argument
/// (0 before): the text's length plus one, or, with WholeMark, the whole number (offset by
/// WholeOffset) whose own text it is.
enum : U32
{
   WholeMark = 0x80000000u,
   WholeOffset = 1000000, ///< whole numbers kept are those a float argument would keep (see pushFloatArgument)
};

/// What a LoadString operand's high half keeps about `text` (see WholeMark).
U32 constantArgumentKind(const char* text)
{
   const U32 length = U32(std::strlen(text));
   // A number's text as formatting the number gives it: pushed as that number, so that an
   // engine function reading numbers need not parse it (the text reads the same).
   if (length && length <= 7 && text[length - 1] >= '0' && text[length - 1] <= '9')
   {
      const S32 value = scriptAtoi(text);
      char formatted[16];
      if (value > -S32(WholeOffset) && value < S32(WholeOffset) && scriptFormatS32(formatted, value) == length &&
          std::memcmp(formatted, text, length) == 0)
         return WholeMark | U32(value + S32(WholeOffset));
   }
   return length + 1;
}

/// pushConstantArgument of a constant that is not a whole number's text, or not looked at yet.
[[gnu::noinline]] void pushConstantTextArgument(const char* strings, CodeWord& operand)
{
   const char* text = strings + U32(operand);
   U32 kept = U32(operand >> 32);
   if (kept == 0)
   {
      kept = constantArgumentKind(text);
      operand = CodeWord(U32(operand)) | CodeWord(kept) << 32;
   }
   if (kept & WholeMark)
      gStringStack.pushWholeArgument(S32(kept & ~WholeMark) - S32(WholeOffset));
   else
      gStringStack.pushConstantText(text, kept - 1);
}

/// A constant text of the running string table (`strings`) pushed as a call's argument at
/// once, not made the current string first. The text is looked at once: the operand's high
/// half keeps what it is. A whole number's (what most constant arguments are) is pushed
/// without anything else to keep.
[[gnu::noinline]] void pushConstantArgument(const char* strings, CodeWord& operand)
{
   const U32 kept = U32(operand >> 32);
   if (kept & WholeMark)
      gStringStack.pushWholeArgument(S32(kept & ~WholeMark) - S32(WholeOffset));
   else
      pushConstantTextArgument(strings, operand);
}

/// A name pushed as a call's argument at once (see pushConstantArgument), its text written
/// only when read.
[[gnu::noinline]] void pushNameArgument(StringTableEntry name)
{
   gStringStack.pushNameText(name, StringTableClass::lengthOf(name));
}

/// After a function that engine code called ran frameless (DirectCalls::run): what the
/// ordinary path does once such a call ends, and its result as text.
[[gnu::noinline]] const char* finishEngineCall(CodeBlock* block, DirectCalls::Outcome outcome)
{
   if (outcome == DirectCalls::Outcome::NoRoom)
   {
      // The function never started: the evaluation stays ended (an outermost call, refused
      // by an interrupt, has none).
      gAbortEvaluation = gActivationCount != 0;
      return "";
   }
   if (outcome == DirectCalls::Outcome::Overflow)
      gStringStack.setStringValue("");
   // The running file was published on the way in and back (nothing read it meanwhile).
   CodeBlock* previous = CodeBlock::smCurrentCodeBlock;
   if (previous != block)
   {
      publishRunningFile(block, previous);
      publishRunningFile(previous, block);
   }
   const char* result = gStringStack.getStringValue();
   if (gActivationCount == 0)
   {
      gAbortEvaluation = false;
      gStringStack.clearOverflow();
      gStringStack.releaseRetired();
   }
   else if (outcome == DirectCalls::Outcome::Overflow)
      gAbortEvaluation = true;
   return result;
}

// Keeps the caller's state in its record and sets up the entry of a script function's call
// (the arguments bound from callArgv; a caller binding from callArgs says so).
#define ENTER_SCRIPT_FUNCTION(calledEntry, calledName, calledType, calledSavedThis)                                  \
   call->block = block;                                                                                              \
   call->ip = ip;                                                                                                    \
   call->frame = frame;                                                                                              \
   call->curVar = curVar;                                                                                            \
   call->field = field;                                                                                              \
   call->newObject = newObject;                                                                                      \
   call->failJump = failJump;                                                                                        \
   call->callType = calledType;                                                                                      \
   call->savedThis = calledSavedThis;                                                                                \
   sameBlock = (calledEntry)->mCode == block;                                                                        \
   block = (calledEntry)->mCode;                                                                                     \
   ip = (calledEntry)->mFunctionOffset;                                                                              \
   functionName = calledName;                                                                                        \
   thisNamespace = (calledEntry)->mNamespace;                                                                        \
   argc = callArgc;                                                                                                  \
   argv = callArgv; /* marks a function call from this loop */                                                       \
   noCalls = false;                                                                                                  \
   packageName = (calledEntry)->mPackage;                                                                            \
   setFrame = -1

const char* interpret(CodeBlock* block, U32 ip, const char* functionName, Namespace* thisNamespace, S32 argc,
                      const char** argv, bool noCalls, const char* packageName, S32 setFrame,
                      const KnownNumber* argNumbers)
{
   /// The local the first argument's text came from (direct calls only).
   const VariableDictionary::Entry* firstArgVar = nullptr;
   const U32 activationBase = gActivationCount;
   ConsoleServices::Hooks& services = ConsoleServices::hooks();
   /// The running call's record.
   Activation* call;
   CodeWord* code = nullptr;
   const U16* siteSlots = nullptr;
   const char* curStrings;
   const F64* curFloats;
   /// The call about to be entered runs in its caller's block.
   bool sameBlock = false;
   /// The call that just ended (or could not start) ran in its caller's block: the
   /// caller's code and tables are still in place.
   bool blockKept;
   VariableDictionary* frame;
   VariableDictionary::Entry** slots;
   VariableDictionary::Entry* curVar;
   /// The array element held as a number a compound assignment's store goes to.
   VariableDictionary::Element* numberTarget = nullptr;
   /// The base of an array element whose name step_ComputedIndexBase did not write.
   StringTableEntry computedIndexBase = nullptr;
   FieldAccess field;
   SimObject* newObject;
   U32 failJump;
   const char* callArgv[StringValueStack::MaxArgs + 1];
   /// The numbers of the arguments of a traced script call (read as texts then), or of an
   /// engine function that reads numbers.
   KnownNumber callNumbers[StringValueStack::MaxArgs + 1];
   S32 callArgc = 0;
   /// The arguments of the call being made, still on the string stack. `first` starts at 1,
   /// and closeArguments sets it only from a frame (at least 1 too), so that numberArguments
   /// reads it without asking whether there are arguments.
   ArgumentFrame callArgs{1, 0, nullptr, 0};
   /// Set once a call from this loop is entered: its arguments are callArgs, not argv.
   bool argsOnStack = false;
   /// The method a LocalMethodCallStep has the ordinary path enter.
   LocalMethodEntry localMethod;
   const char* result;
   const U8* fusedKinds;
   /// FusedStep::Dispatch per code position.
   const U8* steps;
   /// Where a specialised step goes on (one for all: a debug build gives each its own room).
   U32 stepNext;
   /// The variable whose TextAppend statement is running in place: its pieces are being
   /// built on the string stack, to be appended where the statement stores.
   VariableDictionary::Entry* appendTarget = nullptr;
   // Where each FusedStep::Dispatch entry runs: set on the first run.
   static void* stepLabels[256];
   if (!stepLabels[0]) [[unlikely]]
   {
      for (void*& label : stepLabels)
         label = &&op_Invalid;
#define OPCODE_LABEL(name) stepLabels[Op::name] = &&op_##name;
      INTERPRETER_OPCODES(OPCODE_LABEL)
      stepLabels[FusedStep::ByCode] = &&step_ByCode;
#define COMPARE_JUMP_LABELS(compare)                                                                                 \
   for (U32 nonZero = 0; nonZero < 2; nonZero++)                                                                     \
   {                                                                                                                 \
      const U32 at = 2 * (Op::compare - Op::CompareEqual) + nonZero;                                                 \
      stepLabels[FusedStep::ConstantCompareJump + at] =                                                              \
         nonZero ? &&step_ConstantCompareJump_##compare##_1 : &&step_ConstantCompareJump_##compare##_0;              \
      stepLabels[FusedStep::VariableCompareJump + at] =                                                              \
         nonZero ? &&step_VariableCompareJump_##compare##_1 : &&step_VariableCompareJump_##compare##_0;              \
   }
#define STORE_LABELS(arithmetic, jump)                                                                               \
   {                                                                                                                 \
      const U32 at = (Op::arithmetic - Op::Add) + (jump ? U32(FusedStep::FloatArithmetics) : 0u);                    \
      stepLabels[FusedStep::ConstantIntoLocalStep + at] = &&step_ConstantIntoLocal_##arithmetic##_##jump;            \
      stepLabels[FusedStep::VariableIntoLocalStep + at] = &&step_VariableIntoLocal_##arithmetic##_##jump;            \
      stepLabels[FusedStep::VariableCompoundStep + at] = &&step_VariableCompound_##arithmetic##_##jump;              \
   }
#define ARITHMETIC_RESULT_LABEL(arithmetic, use)                                                                     \
   stepLabels[FusedStep::ConstantArithmeticStep + U32(use) * FusedStep::FloatArithmetics +                           \
              (Op::arithmetic - Op::Add)] = &&step_ConstantArithmetic_##arithmetic##_##use;
#define ARITHMETIC_LABELS(arithmetic)                                                                                \
   STORE_LABELS(arithmetic, false)                                                                                   \
   STORE_LABELS(arithmetic, true)                                                                                    \
   ARITHMETIC_RESULT_LABEL(arithmetic, ResultPushed)                                                                 \
   ARITHMETIC_RESULT_LABEL(arithmetic, ResultText)                                                                   \
   ARITHMETIC_RESULT_LABEL(arithmetic, ResultArgument)
#define LOOP_STEP_LABEL(compare, arithmetic)                                                                         \
   stepLabels[FusedStep::LoopStepCompareJump + (Op::compare - Op::CompareEqual) * FusedStep::FloatArithmetics +      \
              Op::arithmetic - Op::Add] = &&step_LoopStep_##compare##_##arithmetic;
#define LOOP_STEP_LABELS(compare) FLOAT_ARITHMETICS_OF(LOOP_STEP_LABEL, compare)
      FLOAT_COMPARISONS(COMPARE_JUMP_LABELS)
      FLOAT_ARITHMETICS(ARITHMETIC_LABELS)
      FLOAT_COMPARISONS(LOOP_STEP_LABELS)
      stepLabels[FusedStep::SelectLocalStep] = &&step_SelectLocal;
      stepLabels[FusedStep::LocalLoadStep] = &&step_LocalLoad;
      stepLabels[FusedStep::LocalLoadIntStep] = &&step_LocalLoadInt;
      stepLabels[FusedStep::LocalIndexElementStep] = &&step_LocalIndexElement;
      stepLabels[FusedStep::LocalIndexElementWithBaseStep] = &&step_LocalIndexElementWithBase;
      stepLabels[FusedStep::ComputedIndexBaseStep] = &&step_ComputedIndexBase;
      stepLabels[FusedStep::ComputedIndexElementStep] = &&step_ComputedIndexElement;
      stepLabels[FusedStep::ComputedFloatIndexElementStep] = &&step_ComputedFloatIndexElement;
      stepLabels[FusedStep::LocalStoreStep] = &&step_LocalStoreInt;
      stepLabels[FusedStep::LocalStoreStep + 1] = &&step_LocalStoreFloat;
      stepLabels[FusedStep::LocalStoreStep + 2] = &&step_LocalStoreString;
      stepLabels[FusedStep::TextIntoLocalStep] = &&op_LoadVariableString;
      stepLabels[FusedStep::LocalTextCompareStep] = &&step_LocalTextCompare;
#define LOCAL_ARITHMETIC_LABEL(arithmetic)                                                                           \
   stepLabels[FusedStep::LocalArithmeticStep + (int(Op::arithmetic) - int(Op::Add))] =                            \
      &&step_LocalArithmetic_##arithmetic;
      FLOAT_ARITHMETICS(LOCAL_ARITHMETIC_LABEL)
#define LOCAL_WHOLE_OPERATIONS(X) X(BitXor) X(Modulo) X(BitAnd) X(BitOr)
#define LOCAL_WHOLE_LABEL(operation)                                                                                 \
   stepLabels[FusedStep::LocalWholeOperationStep + (int(Op::operation) - int(Op::BitXor))] =                      \
      &&step_LocalWhole_##operation;
      LOCAL_WHOLE_OPERATIONS(LOCAL_WHOLE_LABEL)
      stepLabels[FusedStep::LocalMethodCallStep] = &&step_LocalMethodCall;
      stepLabels[FusedStep::FramelessCallStep] = &&step_FramelessCall;
      stepLabels[FusedStep::FramelessNestingCallStep] = &&step_FramelessNestingCall;
      stepLabels[FusedStep::FramelessMethodCallStep] = &&step_FramelessMethodCall;
      stepLabels[FusedStep::LocalExpressionStep] = &&step_LocalExpression;
      stepLabels[FusedStep::LocalFieldLoadStep] = &&step_LocalFieldLoad;
      stepLabels[FusedStep::LocalFieldLoadStep + 1] = &&step_LocalFieldLoadInt;
      stepLabels[FusedStep::LocalFieldCompoundStep] = &&step_LocalFieldCompound;
      stepLabels[FusedStep::LocalFieldStoreStep] = &&step_LocalFieldStoreInt;
      stepLabels[FusedStep::LocalFieldStoreStep + 1] = &&step_LocalFieldStoreFloat;
      stepLabels[FusedStep::LocalFieldStoreStep + 2] = &&step_LocalFieldStoreFloatUnread;
      // A select or a constant's load with nothing to fuse runs lean; the instructions
      // themselves (which fallbacks of the steps above reach too) read their kinds.
      stepLabels[Op::SelectVariable] = &&step_Select;
      stepLabels[Op::SelectVariableCreate] = &&step_Select;
      stepLabels[Op::LoadFloat] = &&step_Constant;
      stepLabels[FusedStep::FusingSelect] = &&step_Fusing;
      stepLabels[FusedStep::FusingConstant] = &&step_Fusing;
   }

// Where the code may jump back (every loop pass does), an interrupt stops the run. Calls
// check it as they start (noRoomForCall).
#define STOP_IF_INTERRUPTED()                                                                                        \
   if (ScriptInterrupt::pending()) [[unlikely]]                                                                      \
   goto interrupted

   // Engine code calling a script function whose run nothing can observe: it runs frameless.
   if (argv && setFrame < 0 && !noCalls && !gAbortEvaluation)
      if (const DirectCalls::Outcome outcome =
             DirectCalls::run(block, ip, functionName, argc, argv, argNumbers, gActivationCount);
          outcome != DirectCalls::Outcome::NotRun)
         return finishEngineCall(block, outcome);

enter:
   // A runaway recursion (or a nesting that fills the stacks) ends the evaluation, as
   // does an interrupt.
   if (noRoomForCall()) [[unlikely]]
   {
      if (!gAbortEvaluation)
      {
         if (ScriptInterrupt::pending())
            ScriptInterrupt::reportStop(block->getFileLine(ip), functionName);
         else
            reportCallStackOverflow(block->getFileLine(ip), functionName);
         gAbortEvaluation = true;
      }
      // An outermost call (refused by an interrupt) leaves no evaluation to end.
      if (gActivationCount == 0)
         gAbortEvaluation = false;
      // The run gives its block back as an ended one would (new top-level code goes).
      if (!sameBlock)
      {
         block->incRefCount();
         block->decRefCount();
      }
      result = "";
      blockKept = sameBlock;
      goto returned;
   }

   call = &gActivations[gActivationCount++];
   call->functionName = functionName;
   call->thisNamespace = thisNamespace;
   call->packageName = packageName;
   call->setFrame = setFrame;
   call->noCalls = noCalls;
   call->sameBlock = sameBlock;
   if (!sameBlock)
   {
      block->incRefCount();
      code = block->code;
      siteSlots = block->localSlots.sites();
      fusedKinds = block->fusedSteps.kinds();
      steps = block->fusedSteps.dispatch();
   }
   call->functionIp = ip;
   call->isFunction = argv != nullptr;
   gStringStack.resetArgBuffer();

   call->intMark = gValueStacks.intTop;
   call->creationMark = gEnclosingCreationCount;
   call->floatMark = gValueStacks.floatTop;
   call->frameMark = gStringStack.frameCount();
   call->startMark = gStringStack.startCount();
   call->stringMark = gStringStack.getStart();
   call->pushedFrame = false;

   if (argv)
   {
      // A function call: bind the arguments to the declared parameters.
      U32 paramCount = U32(code[ip + Op::DeclareParamCountOffset]);
      S32 bindCount = argc - 1 < S32(paramCount) ? argc - 1 : S32(paramCount);
      if (bindCount < 0)
         bindCount = 0;
      if (gEvalState.traceOn)
      {
         // Tracing reads the arguments as texts: they are bound from the vector then.
         if (argsOnStack)
         {
            gStringStack.argumentVector(callArgs, functionName, &argc, callArgv, callNumbers);
            argv = callArgv;
            argNumbers = callNumbers;
            argsOnStack = false;
         }
         if (argNumbers)
            StringValueStack::writeNumberTexts(bindCount + 1, argv, argNumbers);
         traceEntering(packageName, thisNamespace, codeToIdentifier(code[ip]), bindCount, argv);
      }
      gEvalState.pushFrame(functionName, thisNamespace);
      call->pushedFrame = true;
      frame = gEvalState.stack.last();
      slots = frame->prepareSlots(block->localSlots.slotCount(ip));
      for (S32 i = 0; i < bindCount; i++)
      {
         const U32 paramIp = ip + Op::DeclareFirstParamOffset + i;
         StringTableEntry param = codeToIdentifier(code[paramIp]);
         const U16 slot = siteSlots[paramIp];
         KnownNumber number{0, 0, false};
         const char* text;
         if (argsOnStack)
            text = gStringStack.argumentKeepingFloat(callArgs, U32(i), &number);
         else
         {
            text = argv[i + 1];
            if (argNumbers)
               number = argNumbers[i + 1];
         }
         // Parameters are numbered first: at a name's first mention, the parameters before
         // took slots, and the frame just pushed holds only slot locals.
         if (slot == U32(i) && number.known)
         {
            slots[slot] = frame->addFreshLocal(param, number.value);
            continue;
         }
         VariableDictionary::Entry* var;
         if (slot == LocalSlotTable::NoSlot)
            var = param[0] == '$' ? gEvalState.globalVars.add(param) : frame->add(param);
         else if (slot == U32(i))
            var = slots[slot] = frame->addFreshLocal(param);
         else
            var = slots[slot] ? slots[slot] : slots[slot] = frame->addLocal(param);
         // A local takes a whole number as the number, and a float as the F32 of the number
         // its text reads back as where that F32 has the same text: its text reads the same.
         // Other variables keep the text, written now if the caller left it pending.
         if (number.known && slot != LocalSlotTable::NoSlot)
            var->setIntValue(number.value);
         else if (number.pending && !number.known && slot != LocalSlotTable::NoSlot &&
                  singleKeepsSixDigits(number.floatValue))
            var->setFloatValue(F32(number.floatValue));
         else if (number.pending && !number.known)
         {
            StringValueStack::writeNumberText(text, number);
            var->setStringValue(text);
         }
         else if (number.known)
         {
            StringValueStack::writeNumberText(text, number);
            var->setNumberText(text, number.length, number.value);
         }
         else if (i == 0 && firstArgVar)
            var->setTextOf(*firstArgVar);
         else
            var->setStringValue(text);
      }
      firstArgVar = nullptr;
      ip = ip + Op::DeclareFirstParamOffset + paramCount;
   }
   else
   {
      if (setFrame < 0)
      {
         gEvalState.pushFrame(nullptr, nullptr);
         call->pushedFrame = true;
      }
      else if (gEvalState.stack.size() > 0)
      {
         S32 index = S32(gEvalState.stack.size()) - setFrame - 1;
         gEvalState.pushFrameRef(index < 0 ? 0 : index);
         call->pushedFrame = true;
      }
      frame = call->pushedFrame ? gEvalState.stack.last() : nullptr;
      slots = frame ? frame->prepareSlots(block->localSlots.topLevelSlotCount()) : nullptr;
   }
   curStrings = constantStrings(block, call->isFunction);
   curFloats = constantFloats(block, call->isFunction);

   if (services.debuggerEnterFrame && setFrame < 0)
      services.debuggerEnterFrame();

   if (!sameBlock)
   {
      call->previousBlock = CodeBlock::smCurrentCodeBlock;
      CodeBlock::smCurrentCodeBlock = block;
      publishRunningFile(block, call->previousBlock);
   }

   curVar = nullptr;
   appendTarget = nullptr;
   field = FieldAccess{nullptr, nullptr, nullptr, 0};
   newObject = nullptr;
   failJump = 0;

resume:
   for (;;)
   {
      U32 instruction = steps[ip++];
   dispatch:
      goto* stepLabels[instruction];

      // The specialised steps (FusedStep::Dispatch); ip is past the step's first word.
#define STEP_ARGUMENTS code, curFloats, siteSlots, slots, curVar, ip
// A step that may take a jump back (mayJumpBack) stops there while scripts are being
// stopped. Compiled loops jump back only with JumpIfNonZero and JumpIfFloatNonZero, so
// the steps ending in JumpIfZero or Jump need not look (the single jump instructions all
// look).
#define RUN_STEP(run, firstOp, mayJumpBack)                                                                          \
   if ((stepNext = run) != 0)                                                                                        \
   {                                                                                                                 \
      ip = stepNext;                                                                                                 \
      if (mayJumpBack)                                                                                               \
         STOP_IF_INTERRUPTED();                                                                                      \
      continue;                                                                                                      \
   }                                                                                                                 \
   instruction = U32(code[ip - 1]); /* firstOp or its variant (a select that creates) */                             \
   goto op_##firstOp;
#define COMPARE_JUMP_STEPS(compare)                                                                                  \
   step_ConstantCompareJump_##compare##_0                                                                            \
      : RUN_STEP((constantCompareJump<Op::compare, false>(STEP_ARGUMENTS)), LoadFloat, false)                        \
   step_ConstantCompareJump_##compare##_1                                                                            \
      : RUN_STEP((constantCompareJump<Op::compare, true>(STEP_ARGUMENTS)), LoadFloat, true)                          \
   step_VariableCompareJump_##compare##_0                                                                            \
      : RUN_STEP((variableCompareJump<Op::compare, false>(STEP_ARGUMENTS)), SelectVariable, false)                   \
   step_VariableCompareJump_##compare##_1                                                                            \
      : RUN_STEP((variableCompareJump<Op::compare, true>(STEP_ARGUMENTS)), SelectVariable, true)
#define STORE_STEPS(arithmetic, jump)                                                                                \
   step_ConstantIntoLocal_##arithmetic##_##jump                                                                      \
      : RUN_STEP((constantIntoLocal<Op::arithmetic, jump>(STEP_ARGUMENTS)), LoadFloat, false)                        \
   step_VariableIntoLocal_##arithmetic##_##jump                                                                      \
      : RUN_STEP((variableIntoLocal<Op::arithmetic, jump>(STEP_ARGUMENTS)), SelectVariable, false)                   \
   step_VariableCompound_##arithmetic##_##jump                                                                       \
      : RUN_STEP((variableCompound<Op::arithmetic, jump>(STEP_ARGUMENTS)), SelectVariable, false)
#define ARITHMETIC_RESULT_STEP(arithmetic, use)                                                                      \
   step_ConstantArithmetic_##arithmetic##_##use                                                                      \
      : RUN_STEP((constantArithmetic<Op::arithmetic, use>(STEP_ARGUMENTS)), LoadFloat, false)
#define ARITHMETIC_STEPS(arithmetic)                                                                                 \
   STORE_STEPS(arithmetic, false)                                                                                    \
   STORE_STEPS(arithmetic, true)                                                                                     \
   ARITHMETIC_RESULT_STEP(arithmetic, ResultPushed)                                                                  \
   ARITHMETIC_RESULT_STEP(arithmetic, ResultText)                                                                    \
   ARITHMETIC_RESULT_STEP(arithmetic, ResultArgument)
#define LOOP_STEP(compare, arithmetic)                                                                               \
   step_LoopStep_##compare##_##arithmetic                                                                            \
      : RUN_STEP((loopStepCompareJump<Op::compare, Op::arithmetic>(STEP_ARGUMENTS)), LoadFloat, true)
#define LOOP_STEPS(compare) FLOAT_ARITHMETICS_OF(LOOP_STEP, compare)
      FLOAT_COMPARISONS(COMPARE_JUMP_STEPS)
      FLOAT_ARITHMETICS(ARITHMETIC_STEPS)
      FLOAT_COMPARISONS(LOOP_STEPS)
   step_SelectLocal:
      RUN_STEP(selectLocalStep(STEP_ARGUMENTS), SelectVariable, false)
#define FIELD_STEP_ARGUMENTS code, siteSlots, slots, block, ip, field, curVar
   step_LocalFieldLoad:
      RUN_STEP(localFieldLoadStep<F64>(FIELD_STEP_ARGUMENTS), SelectVariable, false)
   step_LocalFieldLoadInt:
      RUN_STEP(localFieldLoadStep<S32>(FIELD_STEP_ARGUMENTS), SelectVariable, false)
   step_LocalFieldCompound:
      RUN_STEP(localFieldCompoundStep(FIELD_STEP_ARGUMENTS), SelectVariable, false)
   step_LocalFieldStoreInt:
      RUN_STEP(localFieldStoreStep<0>(FIELD_STEP_ARGUMENTS), IntToString, false)
   step_LocalFieldStoreFloat:
      RUN_STEP(localFieldStoreStep<1>(FIELD_STEP_ARGUMENTS), FloatToString, false)
   step_LocalFieldStoreFloatUnread:
      RUN_STEP(localFieldStoreStep<2>(FIELD_STEP_ARGUMENTS), FloatToString, false)
   step_LocalLoad:
      RUN_STEP(localLoadStep(STEP_ARGUMENTS), SelectVariable, false)
   step_LocalLoadInt:
      RUN_STEP(localLoadIntStep(STEP_ARGUMENTS), SelectVariable, false)
   step_LocalIndexElement:
      // `[%i]` of an array element: the local selected and loaded as text, the string
      // rewound (the element selected with it).
      if (VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip))
      {
         curVar = var;
         loadVariableText(var);
         ip = rewindString(block, ip + 3, frame, curVar, numberTarget);
         continue;
      }
      instruction = U32(code[ip - 1]);
      goto op_SelectVariable;
   step_LocalIndexElementWithBase:
      if (const U32 next = knownElementNumberStep(block, ip, slots, siteSlots, frame, curVar, numberTarget))
      {
         ip = next;
         continue;
      }
      instruction = Op::LoadIdentifier;
      goto op_LoadIdentifier;
   step_ComputedIndexBase:
      // The base's name is not written: the index's conversion after it selects the element.
      computedIndexBase = codeToIdentifier(code[ip]);
      ip += 2;
      continue;
   step_ComputedIndexElement:
      // Only after step_ComputedIndexBase (a breakpoint over the base's load runs the
      // instructions, which write the name).
      if (const StringTableEntry base = std::exchange(computedIndexBase, nullptr))
      {
         const S32 index = S32(popInt());
         if (const U32 next = elementOfBaseStep<true>(block, base, index, ip + 1, frame, curVar, numberTarget))
         {
            ip = next;
            continue;
         }
         // The name and index the instructions would have made, for the rewind at ip.
         gStringStack.setStringValue(base);
         gStringStack.advance();
         gStringStack.setIntValue(index);
         continue;
      }
      instruction = Op::IntToString;
      goto op_IntToString;
   step_ComputedFloatIndexElement:
      // The same with an index computed as a float.
      if (const StringTableEntry base = std::exchange(computedIndexBase, nullptr))
      {
         ip = floatIndexElement(block, base, ip, frame, curVar, numberTarget);
         continue;
      }
      instruction = Op::FloatToString;
      goto op_FloatToString;
   step_LocalStoreInt:
      RUN_STEP(localStoreStep<Op::StoreVariableInt>(STEP_ARGUMENTS), SelectVariable, false)
   step_LocalStoreFloat:
      RUN_STEP(localStoreStep<Op::StoreVariableFloat>(STEP_ARGUMENTS), SelectVariable, false)
   step_LocalStoreString:
      RUN_STEP(localStoreStep<Op::StoreVariableString>(STEP_ARGUMENTS), SelectVariable, false)
#define LOCAL_ARITHMETIC_STEP(arithmetic)                                                                            \
   step_LocalArithmetic_##arithmetic                                                                                 \
      : RUN_STEP((localOperationStep<F64, Op::arithmetic>(STEP_ARGUMENTS, gValueStacks.floatStack,                   \
                                                          gValueStacks.floatTop)),                                   \
                 SelectVariable, false)
#define LOCAL_WHOLE_STEP(operation)                                                                                  \
   step_LocalWhole_##operation                                                                                       \
      : RUN_STEP((localOperationStep<U32, Op::operation>(STEP_ARGUMENTS, gValueStacks.intStack, gValueStacks.intTop)), \
                 SelectVariable, false)
      FLOAT_ARITHMETICS(LOCAL_ARITHMETIC_STEP)
      LOCAL_WHOLE_OPERATIONS(LOCAL_WHOLE_STEP)
   step_LocalTextCompare:
      if (VariableDictionary::Entry* var = stepLocal(slots, siteSlots, ip);
          var && var->type == VariableDictionary::TypeInternalString)
      {
         curVar = var;
         const U32 after = ip + 6;
         ip = compareTextChain(code, steps, siteSlots, curStrings, var->sval, ip);
         if (ip != after)
            STOP_IF_INTERRUPTED();
         continue;
      }
      instruction = U32(code[ip - 1]);
      goto op_SelectVariable;
   step_LocalMethodCall:
      stepNext = localMethodCall(block, code, siteSlots, slots, curVar, frame, call->noCalls, ip, localMethod,
                                 callArgv, callNumbers);
      if (stepNext & EntersMethod)
         goto enterLocalMethod;
      goto callStepRan;
   step_FramelessCall:
      stepNext = framelessCall(block, code, slots, curStrings, curFloats, curVar, frame, call->noCalls, ip);
      goto callStepRan;
   step_FramelessMethodCall:
      stepNext = framelessMethodCall(block, code, slots, curStrings, curFloats, curVar, frame, call->noCalls, ip);
      goto callStepRan;
   step_FramelessNestingCall:
      stepNext = framelessNestingCall(block, code, slots, curStrings, curFloats, curVar, frame, call->noCalls, ip);
   callStepRan:
      // A call step that ran the call goes on after it; one that did not leaves it all to
      // the instructions, from the frame's opening.
      if (stepNext != 0)
      {
         ip = stepNext;
         if (finishCall(0, nullptr))
            goto unwind;
         continue;
      }
      instruction = Op::PushFrame;
      goto op_PushFrame;
   step_LocalExpression:
      if (const LocalExpressionTable::Outcome ran = block->fusedSteps.expressions().run(ip - 1, code, slots, curFloats);
          ran.next != 0)
      {
         ip = ran.next;
         if (ran.selected)
            curVar = ran.selected;
         STOP_IF_INTERRUPTED();
         continue;
      }
      // The expression's first instruction: a constant's load or a local's select.
      instruction = U32(code[ip - 1]);
      if (instruction == Op::LoadInt)
         goto op_LoadInt;
      if (instruction == Op::LoadFloat)
         goto op_LoadFloat;
      goto op_SelectVariable;
#undef RUN_STEP
#undef STEP_ARGUMENTS

   step_Select:
      // Most selects name a local this call has selected before: its slot holds the entry.
      if (slots)
         if (const U16 slot = siteSlots[ip]; slot != LocalSlotTable::NoSlot && slots[slot])
         {
            curVar = slots[slot];
            ip++;
            continue;
         }
      goto op_SelectVariable;
   step_Constant:
      pushFloat(curFloats[U32(code[ip++])]);
      continue;
   step_Fusing:
      // The instruction runs as itself: a select or a constant's load that reads its kind.
      instruction = U32(code[ip - 1]);
      if (instruction == Op::LoadFloat)
         goto op_LoadFloat;
      goto op_SelectVariable;

   step_ByCode:
      // The word may have been rewritten since the table was built.
      instruction = U32(code[ip - 1]);
      goto* stepLabels[instruction <= Op::Last ? instruction : U32(Op::Invalid)];

      switch (instruction)
      {
      OPCODE(DeclareFunction):
      {
         StringTableEntry fnName = codeToIdentifier(code[ip]);
         StringTableEntry fnNamespace = codeToIdentifier(code[ip + Op::DeclareNamespaceOffset]);
         StringTableEntry fnPackage = codeToIdentifier(code[ip + Op::DeclarePackageOffset]);
         bool hasBody = U32(code[ip + Op::DeclareHasBodyOffset]) != 0;
         if (!call->noCalls)
         {
            Namespace::unlinkPackages();
            Namespace::find(fnNamespace, fnPackage)->addFunction(fnName, block, hasBody ? ip : 0);
            Namespace::relinkPackages();
         }
         ip = U32(code[ip + Op::DeclareEndOffset]);
         break;
      }

      OPCODE(CreateObject):
      {
         const U32 instructionIp = ip - 1;
         beginCreation(newObject, failJump);
         failJump = U32(code[ip + 2]);
         gStringStack.getArgcArgv(nullptr, &callArgc, callArgv);
         newObject = call->noCalls ? nullptr
                             : createObject(block, instructionIp, codeToIdentifier(code[ip]), U32(code[ip + 1]) != 0,
                                            callArgc, callArgv);
         if (newObject)
         {
            ip += 3;
            break;
         }
         ip = failJump;
         endCreation(newObject, failJump, call->creationMark);
         break;
      }

      OPCODE(AddObject):
      {
         const bool placeAtRoot = U32(code[ip++]) != 0;
         if (!newObject || !registerNewObject(block, ip - 2, newObject))
         {
            ip = failJump;
            endCreation(newObject, failJump, call->creationMark);
            break;
         }
         placeNewObject(newObject, placeAtRoot, placeAtRoot ? 0 : topInt());
         if (placeAtRoot)
            topInt() = newObject->getId();
         else
            pushInt(newObject->getId());
         break;
      }

      OPCODE(EndObject):
         if (U32(code[ip++]) == 0)
            popInt();
         endCreation(newObject, failJump, call->creationMark);
         break;

      OPCODE(JumpIfFloatZero):
         ip = popFloat() == 0.0 ? U32(code[ip]) : ip + 1;
         STOP_IF_INTERRUPTED();
         break;
      OPCODE(JumpIfZero):
         ip = popInt() == 0 ? U32(code[ip]) : ip + 1;
         STOP_IF_INTERRUPTED();
         break;
      OPCODE(JumpIfFloatNonZero):
         ip = popFloat() != 0.0 ? U32(code[ip]) : ip + 1;
         STOP_IF_INTERRUPTED();
         break;
      OPCODE(JumpIfNonZero):
         ip = popInt() != 0 ? U32(code[ip]) : ip + 1;
         STOP_IF_INTERRUPTED();
         break;
      OPCODE(JumpIfZeroKeep):
         if (topInt() == 0)
            ip = U32(code[ip]);
         else
         {
            popInt();
            ip++;
         }
         STOP_IF_INTERRUPTED();
         break;
      OPCODE(JumpIfNonZeroKeep):
         if (topInt() != 0)
            ip = U32(code[ip]);
         else
         {
            popInt();
            ip++;
         }
         STOP_IF_INTERRUPTED();
         break;
      OPCODE(Jump):
         ip = U32(code[ip]);
         STOP_IF_INTERRUPTED();
         break;

      // Each comparison has its own case, so that the comparison is fixed in it.
#define COMPARISON_CASE(compare)                                                                                     \
   OPCODE(compare) :                                                                                                 \
   {                                                                                                                 \
      F64 a, b;                                                                                                      \
      popTwo(gValueStacks.floatStack, gValueStacks.floatTop, a, b);                                                  \
      ip = branchOnFlag(code, ip, compareFloats(Op::compare, a, b));                                                 \
      STOP_IF_INTERRUPTED();                                                                                         \
      break;                                                                                                         \
   }
      FLOAT_COMPARISONS(COMPARISON_CASE)
#undef COMPARISON_CASE

      OPCODE(BitXor):
         combineInts(Op::BitXor);
         break;
      OPCODE(Modulo):
         combineInts(Op::Modulo);
         break;
      OPCODE(BitAnd):
         combineInts(Op::BitAnd);
         break;
      OPCODE(BitOr):
         combineInts(Op::BitOr);
         break;
      OPCODE(LogicalNot):
         topInt() = topInt() == 0;
         break;
      OPCODE(FloatNot):
         pushInt(popFloat() == 0.0);
         break;
      OPCODE(BitNot):
         topInt() = ~topInt();
         break;
      OPCODE(ShiftRight):
         combineInts(Op::ShiftRight);
         break;
      OPCODE(ShiftLeft):
         combineInts(Op::ShiftLeft);
         break;
      OPCODE(LogicalAnd):
         combineInts(Op::LogicalAnd);
         break;
      OPCODE(LogicalOr):
         combineInts(Op::LogicalOr);
         break;

      OPCODE(Add):
         combineFloats(Op::Add);
         break;
      OPCODE(Subtract):
         combineFloats(Op::Subtract);
         break;
      OPCODE(Multiply):
         combineFloats(Op::Multiply);
         break;
      OPCODE(Divide):
         combineFloats(Op::Divide);
         break;
      OPCODE(Negate):
         topFloat() = -topFloat();
         break;

      OPCODE(SelectVariable):
      OPCODE(SelectVariableCreate):
      {
         const U8 kind = fusedKinds[ip - 1];
         if (kind == FusedStep::TextAppendStore && appendTarget)
         {
            // Past the select and the store: the variable selected at the start is this one.
            curVar = appendTarget;
            appendTarget = nullptr;
            curVar->appendText(gStringStack.getStringValue(), gStringStack.getLength());
            ip += 2;
            break;
         }
         // A local's entry is looked up by name once per call, then kept in its slot.
         const U16 slot = slots ? siteSlots[ip] : U16(LocalSlotTable::NoSlot);
         if (slot == LocalSlotTable::NoSlot)
         {
            StringTableEntry name = codeToIdentifier(code[ip]);
            curVar = instruction == Op::SelectVariable ? selectVariable(name, frame)
                                                       : selectVariableCreate(name, frame);
         }
         else if (slots[slot])
            curVar = slots[slot];
         else
            curVar = slots[slot] =
               selectLocal(instruction == Op::SelectVariableCreate, codeToIdentifier(code[ip]), frame);
         ip++;
         if (!curVar)
            break;
         if (kind == FusedStep::TextAppend && curVar->type == VariableDictionary::TypeInternalString)
         {
            // `%s = %s @ ...`: the pieces are built from an empty string in place of the
            // variable's text, then appended to it (engine-bound variables keep the copy
            // through their setters).
            appendTarget = curVar;
            gStringStack.setStringValue("", 0);
            ip++;
         }
         else if (kind < FusedStep::TextAppend)
         {
            ip = fuseVariableFloatUse({code, siteSlots, slots, fusedKinds}, ip, kind, curVar);
            if (kind == FusedStep::VariableComparison)
               STOP_IF_INTERRUPTED();
         }
         break;
      }
      OPCODE(SelectArrayVariable):
         curVar = selectBuiltName(false, frame);
         break;
      OPCODE(SelectArrayVariableCreate):
         curVar = selectBuiltName(true, frame);
         break;

      OPCODE(LoadVariableInt):
         pushInt(curVar ? U32(curVar->getIntValue()) : 0);
         break;
      OPCODE(LoadVariableFloat):
         pushFloat(curVar ? F64(curVar->getFloatValue()) : 0.0);
         break;
      OPCODE(LoadVariableString):
         // A variable holding an object's name remembers the object it names; while it
         // holds, selecting the object needs no copy of the text (nothing after a
         // selection reads the current string).
         // One holding an id as a number names the object of that id: no text either.
         if (U32(code[ip]) == Op::SelectObject && curVar &&
             (curVar->type == VariableDictionary::TypeInternalString ||
              (curVar->type == VariableDictionary::TypeInternalInt && curVar->ival >= 0)))
         {
            ip++;
            if (curVar->type == VariableDictionary::TypeInternalInt)
               field.object = objectOfId(curVar);
            else if (curVar->objectEpoch == Sim::objectTablesEpoch() && curVar->object)
               field.object = curVar->object;
            else
            {
               loadVariableText(curVar);
               field.object = rememberedObject(curVar, gStringStack.getStringValue(), gStringStack.getLength());
            }
            if (U32(code[ip]) == Op::SelectField)
               ip = selectField(code, ip + 1, block->fieldSites, block->codeSize, field);
            break;
         }
         // A variable's text compared with a constant next (`%x $= "k"`, a `switch$` case)
         // is compared where it lies: neither text is copied, and the current string ends
         // empty as a comparison leaves it.
         if (U32(code[ip]) == Op::AdvanceStringTerminate && U32(code[ip + 1]) == Op::LoadString &&
             U32(code[ip + 3]) == Op::CompareString && curVar &&
             curVar->type == VariableDictionary::TypeInternalString)
         {
            const U32 after = ip + 4;
            ip = compareTextWithConstant(code, after, curVar->sval, curStrings + U32(code[ip + 2]));
            // A jump taken with the comparison looks for an interrupt as the jump would.
            if (ip != after)
               STOP_IF_INTERRUPTED();
            break;
         }
         // A call's argument is pushed at once (an argument never starts a statement, so no
         // breakpoint sits there); a local's text as the first argument lets a method call
         // take the object from the local.
         if (U32(code[ip]) == Op::PushArgument && curVar && curVar->name[0] == '%' &&
             curVar->type == VariableDictionary::TypeInternalString)
         {
            ip++;
            U32 length;
            const char* text = curVar->getStringValue(length);
            gStringStack.pushArgumentText(text, length, curVar);
            break;
         }
         if (U32(code[ip]) == Op::PushArgument && curVar && curVar->type == VariableDictionary::TypeInternalFloat)
         {
            ip++;
            gStringStack.pushFloatArgument(curVar->fval);
            break;
         }
         if (U32(code[ip]) == Op::PushArgument && curVar && curVar->type == VariableDictionary::TypeInternalInt)
         {
            ip++;
            gStringStack.pushWholeArgument(curVar->ival);
            break;
         }
         loadVariableText(curVar);
         if (U32(code[ip]) == Op::PushArgument)
         {
            ip++;
            gStringStack.advanceChar(0);
         }
         break;
      OPCODE(StoreVariableInt):
         if (curVar)
            curVar->setIntValue(S32(topInt()));
         else if (numberTarget)
            std::exchange(numberTarget, nullptr)->setInt(S32(topInt()));
         break;
      OPCODE(StoreVariableFloat):
         if (curVar)
            curVar->setFloatValue(F32(topFloat()));
         else if (numberTarget)
            std::exchange(numberTarget, nullptr)->setFloat(F32(topFloat()));
         break;
      OPCODE(StoreVariableString):
         if (curVar)
            storeCurrentString(curVar);
         break;

      OPCODE(SelectObject):
      {
         // A whole number names the object of that id: its text need not be written.
         S32 id;
         field.object = gStringStack.currentNumber(&id) && id >= 0
                           ? Sim::findObject(SimObjectId(id))
                           : objectNamedAt(block->objectNameSites.at(ip - 1, block->codeSize),
                                           gStringStack.getStringValue(), gStringStack.getLength());
         if (U32(code[ip]) == Op::SelectField)
            ip = selectField(code, ip + 1, block->fieldSites, block->codeSize, field);
         break;
      }
      OPCODE(SelectNewObject):
         field.object = newObject;
         if (U32(code[ip]) == Op::SelectField)
            ip = selectField(code, ip + 1, block->fieldSites, block->codeSize, field);
         break;
      OPCODE(SelectField):
         ip = selectField(code, ip, block->fieldSites, block->codeSize, field);
         break;
      OPCODE(SelectFieldIndex):
         setFieldIndex(gStringStack.getStringValue());
         field.siteIp = 0;
         break;

      OPCODE(LoadFieldInt):
      OPCODE(LoadFieldFloat):
      OPCODE(LoadFieldString):
      OPCODE(StoreFieldInt):
      OPCODE(StoreFieldFloat):
      OPCODE(StoreFieldString):
         // Whatever ran since the selection may have moved the inline caches.
         field.memory = field.siteIp ? block->fieldSites.at(field.siteIp, block->codeSize) : nullptr;
         runFieldAccess(instruction, field);
         break;

      OPCODE(StringToInt):
      {
         S32 number;
         pushInt(gStringStack.currentNumber(&number) ? U32(number) : U32(scriptAtoi(gStringStack.getStringValue())));
         break;
      }
      OPCODE(StringToFloat):
      {
         S32 number;
         pushFloat(gStringStack.currentNumber(&number) ? F64(number) : scriptAtof(gStringStack.getStringValue()));
         break;
      }
      OPCODE(StringToNone):
         break;
      OPCODE(FloatToInt):
         pushInt(floatToWord(popFloat()));
         break;
      OPCODE(FloatToString):
         ip = floatToString(code, ip, popFloat());
         break;
      OPCODE(FloatToNone):
         popFloat();
         break;
      OPCODE(IntToFloat):
         pushFloat(F64(popInt()));
         break;
      OPCODE(IntToString):
         gStringStack.setIntValue(S32(popInt()));
         if (U32(code[ip]) == Op::PushArgument)
         {
            ip++;
            gStringStack.advanceChar(0);
         }
         break;
      OPCODE(IntToNone):
         popInt();
         break;

      OPCODE(LoadInt):
         pushInt(U32(code[ip++]));
         break;
      OPCODE(LoadFloat):
      {
         const U8 kind = fusedKinds[ip - 1];
         if (FusedStep::isFieldStep(kind))
            if (const U32 next =
                   runFieldUpdate({code, siteSlots, slots, fusedKinds}, curFloats, ip - 1, kind, block, field, curVar))
            {
               ip = next;
               break;
            }
         const F64 constant = curFloats[U32(code[ip++])];
         // A constant is mostly combined with a local at once (`%i < 10`, `%i += 2`).
         if (kind != FusedStep::None && kind < FusedStep::TextAppend && floatRoom(2))
            if (VariableDictionary::Entry* var = selectedLocal({code, siteSlots, slots, fusedKinds}, ip))
            {
               curVar = var;
               const U32 op = U32(code[ip + 3]);
               if (kind == FusedStep::ConstantIntoLocalThenComparison)
               {
                  storeCompoundFloat(var, op, constant);
                  // The test's constant, comparison and jump.
                  const U32 test = ip - 2 + FusedStep::ConstantIntoLocalWords;
                  ip = branchOnFlag(code, test + 6,
                                    compareFloats(U32(code[test + 5]), F64(var->getFloatValue()),
                                                  curFloats[U32(code[test + 1])]));
                  STOP_IF_INTERRUPTED();
               }
               else if (kind == FusedStep::ConstantIntoLocal)
               {
                  storeCompoundFloat(var, op, constant);
                  ip += 2 + FusedStep::CompoundStoreWords;
               }
               else if (kind == FusedStep::ConstantComparison)
               {
                  ip = branchOnFlag(code, ip + 4, compareFloats(op, F64(var->getFloatValue()), constant));
                  STOP_IF_INTERRUPTED();
               }
               else
               {
                  // `f(%n - 1)`: a result made text at once goes straight to the string stack.
                  const F64 result = floatArithmetic(op, F64(var->getFloatValue()), constant);
                  ip += 4;
                  if (U32(code[ip]) == Op::FloatToString)
                     ip = floatToString(code, ip + 1, result);
                  else
                     pushFloat(result);
               }
               break;
            }
         pushFloat(constant);
         break;
      }

      OPCODE(LoadTaggedString):
      {
         char* text = const_cast<char*>(curStrings) + U32(code[ip]);
         if (text[0] != 1)
         {
            U32 id = ConsoleServices::hooks().addTaggedString(text);
            char tagged[16];
            S32 len = std::snprintf(tagged, sizeof(tagged), "\x01%u", id);
            if (len + 1 > S32(CodeBlock::TaggedStringSize))
            {
               // The id does not fit the slot: tag again on every run of this site.
               gStringStack.setStringValue(tagged);
               ip++;
               break;
            }
            std::memcpy(text, tagged, len + 1);
         }
         code[ip - 1] = Op::LoadString;
         gStringStack.setStringValue(text);
         ip++;
         break;
      }
      OPCODE(LoadString):
         // A constant compared next is compared where it lies.
         if (U32(code[ip + 1]) == Op::CompareString)
         {
            const U32 after = ip + 2;
            ip = branchOnFlag(code, after, gStringStack.compareWith(curStrings + U32(code[ip])));
            if (ip != after)
               STOP_IF_INTERRUPTED();
            break;
         }
         // A call's argument is pushed at once (an argument never starts a statement, so no
         // breakpoint sits there).
         if (U32(code[ip + 1]) == Op::PushArgument)
         {
            pushConstantArgument(curStrings, code[ip]);
            ip += 2;
            break;
         }
         gStringStack.setStringValue(curStrings + U32(code[ip++]));
         break;
      OPCODE(LoadIdentifier):
         if (U32(code[ip + 1]) == Op::PushArgument)
         {
            pushNameArgument(codeToIdentifier(code[ip]));
            ip += 2;
            break;
         }
      {
         // An identifier is interned: its length is kept beside it.
         const StringTableEntry name = codeToIdentifier(code[ip++]);
         gStringStack.setStringValue(name, StringTableClass::lengthOf(name));
         break;
      }

      OPCODE(CallResolve):
      OPCODE(Call):
      {
         const U32 callIp = ip - 1;
         StringTableEntry fnName = codeToIdentifier(code[ip]);
         const U32 callType = U32(code[ip + 2]);
         const U32 resolvedAt = U32(code[ip + 2] >> 32);
         Namespace::Entry* entry = nullptr;
         Namespace* ns = nullptr;

         if (callType == 0)
         {
            const U32 sequence = Namespace::getCacheSequence();
            if (instruction == Op::Call && resolvedAt == sequence + 1)
               entry = codeToPointer<Namespace::Entry>(code[ip + 1]);
            else
            {
               // First run of the site, or the namespaces changed since it was resolved.
               StringTableEntry nsName = plainCallNamespace(instruction, code, callIp);
               entry = resolvePlainCall(nsName, fnName);
               if (!entry)
               {
                  Con::warnf("%s: Unable to find function %s%s%s", block->getFileLine(callIp), nsName ? nsName : "",
                             nsName ? "::" : "", fnName);
                  gStringStack.getArgcArgv(fnName, &callArgc, callArgv);
                  gStringStack.setStringValue("");
                  ip += 3;
                  break;
               }
               code[ip + 1] = pointerToCode(entry);
               code[ip + 2] = kindWord(0, sequence + 1);
               code[callIp] = Op::Call;
            }
            // A function of this block whose run nothing can observe runs frameless,
            // straight from its arguments' frame.
            DirectCalls::Function* closed = nullptr;
            if (entry->mCode == block && !call->noCalls &&
                (!block->directCalls.knownVerdict(entry->mFunctionOffset, &closed) || closed))
               if (const DirectCalls::Outcome outcome =
                      DirectCalls::runPlainCall(block, entry, closed, fnName, gActivationCount);
                   outcome != DirectCalls::Outcome::NotRun)
               {
                  ip += 3;
                  if (frame)
                  {
                     frame->code = block;
                     frame->ip = callIp;
                  }
                  if (framelessCallEnds(outcome, 0, nullptr))
                     goto unwind;
                  break;
               }
         }
         ip += 3;

         if (frame)
         {
            frame->code = block;
            frame->ip = callIp;
         }
         // The arguments stay on the string stack: a script function binds them from there,
         // only engine functions get them as an argument vector.
         gStringStack.closeArguments(&callArgs);
         callArgc = S32(callArgs.count + 1);
         // A method's object is named by the first argument's text, or by the id it was
         // made of (the text need not be written then).
         KnownNumber firstNumber{0, 0, false};
         const char* firstText = callArgs.count && (callType == 1 || callArgs.firstSource)
                                    ? gStringStack.argumentKeepingName(callArgs, 0, &firstNumber)
                                    : nullptr;
         VariableDictionary::Entry* firstVar =
            firstText && callArgs.firstSource ? firstArgumentVariable(firstText, *callArgs.firstSource)
                                                       : nullptr;

         SimObject* savedThis = gEvalState.thisObject;
         if (callType == 1)
         {
            const char* objectName = firstText;
            SimObject* object = !objectName                                 ? nullptr
                                : firstNumber.known && firstNumber.value >= 0 ? Sim::findObject(SimObjectId(firstNumber.value))
                                                                              : methodObject(objectName, firstNumber, firstVar, block->objectNameSites.at(callIp, block->codeSize));
            if (!object)
            {
               if (objectName)
                  StringValueStack::writeNumberText(objectName, firstNumber);
               Con::warnf("%s: Unable to find object: '%s' attempting to call function '%s'",
                          block->getFileLine(callIp), objectName ? objectName : "", fnName);
               gStringStack.setStringValue("");
               break;
            }
            gEvalState.thisObject = object;
            ns = object->getNamespace();
            entry = ns ? lookupAtSite(block, callIp, ns, fnName) : nullptr;
         }
         else if (callType == 2)
         {
            ns = call->thisNamespace ? call->thisNamespace->mParent : nullptr;
            entry = ns ? lookupAtSite(block, callIp, ns, fnName) : nullptr;
         }

         if (!entry || call->noCalls)
         {
            if (!call->noCalls)
            {
               Con::warnf("%s: Unknown command %s.", block->getFileLine(callIp), fnName);
               if (callType == 1)
                  printNamespaceChain(gEvalState.thisObject, ns);
            }
            gStringStack.setStringValue("");
         }
         else if (entry->mType == Namespace::Entry::ScriptFunctionType)
         {
            if (entry->mFunctionOffset && entry->mCode)
            {
               // A method of this block whose run nothing can observe runs frameless (a
               // plain call was offered already); one known not to is not offered.
               DirectCalls::Function* closed = nullptr;
               if (entry->mCode == block && callType != 0 &&
                   (!block->directCalls.knownVerdict(entry->mFunctionOffset, &closed) || closed))
                  if (const DirectCalls::Outcome outcome =
                         DirectCalls::run(block, entry->mFunctionOffset, fnName, callArgs, gActivationCount);
                      outcome != DirectCalls::Outcome::NotRun)
                  {
                     if (framelessCallEnds(outcome, callType, savedThis))
                        goto unwind;
                     break;
                  }
               ENTER_SCRIPT_FUNCTION(entry, fnName, callType, savedThis);
               argsOnStack = true;
               firstArgVar = firstVar;
               goto enter;
            }
            gStringStack.setStringValue("");
         }
         else if (entry->mType < Namespace::Entry::ScriptFunctionType)
            gStringStack.setStringValue("");
         else if (!entry->takesArgumentCount(callArgc))
         {
            const char* nsName = entry->mNamespace && entry->mNamespace->mName ? entry->mNamespace->mName : "";
            Con::warnf(ConsoleLogEntry::Script, "%s: %s::%s - wrong number of arguments.", block->getFileLine(callIp),
                       nsName, fnName);
            Con::warnf(ConsoleLogEntry::Script, "%s: usage: %s", block->getFileLine(callIp),
                       entry->mUsage ? entry->mUsage : "");
            gStringStack.setStringValue("");
         }
         else if (Namespace::Entry* named = callType == 0 && callArgs.count && CallByName::isCall(entry)
                                               ? CallByName::scriptFunctionNamed(gStringStack.argumentText(callArgs, 0))
                                               : nullptr)
         {
            // `call(%name, ...)` of a script function: entered here, bound from the
            // arguments after the name.
            callArgs = ArgumentFrame{callArgs.first + 1, callArgs.count - 1, nullptr, callArgs.end};
            callArgc = S32(callArgs.count + 1);
            ENTER_SCRIPT_FUNCTION(named, named->mFunctionName, callType, savedThis);
            argsOnStack = true;
            firstArgVar = nullptr;
            goto enter;
         }
         else
         {
            SimObject* self = gEvalState.thisObject;
            // A function reading numbers takes them as the script made them.
            const bool readsNumbers = entry->numbersCb.mIntNumbersFunc != nullptr;
            if (!readsNumbers)
               gStringStack.argumentVector(callArgs, fnName, &callArgc, callArgv);
            const StringValueStack::CallbackMark savedStart = gStringStack.enterCallback(callArgs, readsNumbers);
            switch (entry->mType)
            {
            case Namespace::Entry::StringCallbackType:
            {
               const char* result = entry->cb.mStringCallbackFunc(self, callArgc, callArgv);
               gStringStack.leaveCallback(savedStart);
               gStringStack.setStringValue(result);
               break;
            }
            case Namespace::Entry::IntCallbackType:
            case Namespace::Entry::BoolCallbackType:
            {
               S32 result = entry->mType == Namespace::Entry::BoolCallbackType
                               ? S32(entry->cb.mBoolCallbackFunc(self, callArgc, callArgv))
                               : readsNumbers ? entry->numbersCb.mIntNumbersFunc(self, gStringStack.numberArguments(callArgs, fnName))
                                              : entry->cb.mIntCallbackFunc(self, callArgc, callArgv);
               gStringStack.leaveCallback(savedStart);
               ip = deliverWholeResult(code, ip, result);
               break;
            }
            case Namespace::Entry::FloatCallbackType:
            {
               F64 result = readsNumbers ? entry->numbersCb.mFloatNumbersFunc(self, gStringStack.numberArguments(callArgs, fnName))
                                         : entry->cb.mFloatCallbackFunc(self, callArgc, callArgv);
               gStringStack.leaveCallback(savedStart);
               ip = deliverFloatResult(code, ip, result);
               break;
            }
            default: // void
               entry->cb.mVoidCallbackFunc(self, callArgc, callArgv);
               gStringStack.leaveCallback(savedStart);
               if (U32(code[ip]) != Op::StringToNone)
                  Con::warnf("%s: Call to %s in %s uses result of void function call.", block->getFileLine(callIp),
                             fnName, call->functionName ? call->functionName : "");
               gStringStack.setStringValue("");
               break;
            }
         }
         if (finishCall(callType, savedThis))
            goto unwind;
         break;
      }

      OPCODE(AdvanceString):
         gStringStack.advance();
         break;
      OPCODE(AdvanceStringAppendChar):
         gStringStack.advanceChar(char(U32(code[ip++]) & 0xFF));
         break;
      OPCODE(AdvanceStringComma):
         gStringStack.advanceChar('_');
         break;
      OPCODE(AdvanceStringTerminate):
      OPCODE(PushArgument):
         gStringStack.advanceChar(0);
         break;
      OPCODE(RewindString):
         ip = rewindString(block, ip, frame, curVar, numberTarget);
         break;
      OPCODE(TerminateRewindString):
         gStringStack.rewindTerminate();
         break;
      OPCODE(CompareString):
         pushInt(gStringStack.compare());
         break;
      OPCODE(PushFrame):
         gStringStack.pushFrame();
         break;

      OPCODE(Breakpoint):
      {
         if (frame)
         {
            frame->code = block;
            frame->ip = ip - 1;
         }
         BreakLine covered = block->findBreakLine(ip - 1);
         if (covered.line && services.debuggerBreakpointHit)
            services.debuggerBreakpointHit(block, covered.line);
         instruction = covered.instruction;
         if (instruction == Op::Breakpoint)
            goto done;
         goto dispatch;
      }

      OPCODE(Reserved2):
      OPCODE(Reserved3):
      OPCODE(Reserved72):
         break;

      OPCODE(Return):
      default:
      op_Invalid:
         goto done;
      }
   }

enterLocalMethod:
   // A method call through locals enters the method (see localMethodCall): its arguments are
   // bound from the vector made of the locals.
   {
      ip = stepNext & ~EntersMethod;
      SimObject* savedThis = gEvalState.thisObject;
      gEvalState.thisObject = localMethod.object;
      callArgc = S32(localMethod.count + 1);
      const StringTableEntry calledName = codeToIdentifier(code[ip - 3]);
      ENTER_SCRIPT_FUNCTION(localMethod.entry, calledName, 1, savedThis);
      argNumbers = callNumbers;
      argsOnStack = false;
      goto enter;
   }

interrupted:
   ScriptInterrupt::reportStop(block->getFileLine(ip), call->functionName);
   gAbortEvaluation = true;

unwind:
   // The evaluation was ended: drop what this run left on the string stack.
   gStringStack.unwindTo(call->frameMark, call->startMark, call->stringMark);

done:
   // Correct code leaves the stacks as it found them; damaged code cannot leak into later runs.
   gValueStacks.intTop = call->intMark;
   gValueStacks.floatTop = call->floatMark;
   gEnclosingCreationCount = call->creationMark;
   if (gStringStack.frameCount() != call->frameMark || gStringStack.startCount() != call->startMark)
      gStringStack.unwindTo(call->frameMark, call->startMark, call->stringMark);
   if (call->sameBlock && !services.debuggerLeaveFrame && !gEvalState.traceOn) [[likely]]
   {
      // Nothing to tell and nothing of the block to give back: only the frame goes, and
      // the result is the current string already.
      gEvalState.popFrame();
      blockKept = true;
      result = gStringStack.currentStart();
      --gActivationCount;
      goto returned;
   }
   if (services.debuggerLeaveFrame && call->setFrame < 0)
      services.debuggerLeaveFrame();
   if (call->pushedFrame)
      gEvalState.popFrame();
   if (call->isFunction && gEvalState.traceOn)
      traceLeaving(call->packageName, call->thisNamespace, codeToIdentifier(code[call->functionIp]),
                   gStringStack.getStringValue());
   if (!call->isFunction)
      block->freeGlobalTables();
   blockKept = call->sameBlock;
   if (!blockKept)
   {
      CodeBlock::smCurrentCodeBlock = call->previousBlock;
      publishRunningFile(call->previousBlock, block);
   }

   // A result that is the current string stays as it is for a caller in this loop
   // (a number is handed over without text); anyone else gets the text.
   // (This call's own record is still counted.)
   result = gActivationCount - 1 > activationBase ? gStringStack.currentStart() : gStringStack.getStringValue();
   // An ended evaluation stops unwinding at the top-level code that started it.
   if (!call->isFunction)
   {
      gAbortEvaluation = false;
      gStringStack.clearOverflow();
   }
   if (--gActivationCount == 0)
   {
      gAbortEvaluation = false;
      gStringStack.clearOverflow();
      gStringStack.releaseRetired();
   }
   if (!blockKept)
      block->decRefCount(); // may delete the block

returned:
   if (gActivationCount > activationBase)
   {
      // Back in the caller that this loop ran the function for.
      call = &gActivations[gActivationCount - 1];
      block = call->block;
      ip = call->ip;
      frame = call->frame;
      slots = frame ? frame->slots : nullptr;
      curStrings = constantStrings(block, call->isFunction);
      curFloats = constantFloats(block, call->isFunction);
      curVar = call->curVar;
      field = call->field;
      newObject = call->newObject;
      failJump = call->failJump;
      if (!blockKept)
      {
         code = block->code;
         siteSlots = block->localSlots.sites();
         fusedKinds = block->fusedSteps.kinds();
         steps = block->fusedSteps.dispatch();
      }
      setResult(result);
      if (finishCall(call->callType, call->savedThis))
         goto unwind;
      goto resume;
   }
   return result;
#undef STOP_IF_INTERRUPTED
#undef ENTER_SCRIPT_FUNCTION
}
}

//------------------------------------------------------------------------------

const char* plainCallNamespace(U32 op, const CodeWord* code, U32 callIp)
{
   const U32 resolvedAt = U32(code[callIp + 3] >> 32);
   return op == Op::CallResolve && resolvedAt == 0
             ? codeToIdentifier(code[callIp + 2])
             : codeToPointer<Namespace::Entry>(code[callIp + 2])->mNamespace->mName;
}

void warnUnassignedVariable(const char* name)
{
   if (gWarnUndefinedScriptVariables)
      Con::warnf(ConsoleLogEntry::Script, "Variable referenced before assignment: %s", name);
}

void reportCallStackOverflow(const char* where, const char* functionName)
{
   Con::errorf(ConsoleLogEntry::Script, "%s: script call stack overflow in %s; the evaluation is ended.", where,
               functionName ? functionName : "<top level>");
}

const char* CodeBlock::exec(U32 ip, const char* functionName, Namespace* thisNamespace, S32 argc, const char** argv,
                            bool noCalls, const char* packageName, S32 setFrame, const KnownNumber* argNumbers)
{
   return interpret(this, ip, functionName, thisNamespace, argc, argv, noCalls, packageName, setFrame, argNumbers);
}
