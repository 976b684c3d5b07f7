#pragma once
// Variables and array elements: selecting them (by name, through slots, by an index computed
// at run time), the objects they name, and their values as the loop loads and stores them.
// Internal to the interpreter: interpreter.cpp alone includes it. Its helpers keep
// internal linkage, so that the dispatch loop inlines, specialises and register-allocates
// them as its own code.
#include "console/script/scriptFields.h"
#include "console/core/consoleInternal.h"
#include "core/stringTable.h"

namespace
{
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

/// The local the select's name operand at `site` names, when this call selected it.
inline VariableDictionary::Entry* stepLocal(VariableDictionary::Entry** slots, const U16* siteSlots, U32 site)
{
   return slots ? slots[siteSlots[site]] : nullptr;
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
[[gnu::always_inline]] inline SimObject* objectOfId(VariableDictionary::Entry* var)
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

/// The interned name of the element base[index] selected at the site, kept by the code
/// block; intern() interns it when the block does not know it yet.
template <class Intern>
StringTableEntry knownElementName(CodeBlock* block, ArrayBaseMemory* memory, StringTableEntry base, S32 index,
                                  const Intern& intern)
{
   const ArrayElementNamePage* names = block->arrayElementNames.find(base, index, memory->namePage);
   if (names && names->names[ArrayElementNames::slotOf(index)])
      return names->names[ArrayElementNames::slotOf(index)];
   const StringTableEntry interned = intern();
   block->arrayElementNames.pageOf(base, index).names[ArrayElementNames::slotOf(index)] = interned;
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

/// An element whose selection found its indexes as whole numbers after its array's name
/// (interned): `index` alone, or `first` and `index` (paired: `$a[first, index]`, the
/// element named "$a" first "_" index).
struct ElementIndexes
{
   StringTableEntry array;
   S32 index;
   bool paired = false;
   S32 first = 0;
};

/// The element's name written as the current string (where it must be found or made by
/// name), or with `withIndex` false its base's (the array's name, with the first index and
/// '_' when paired).
void writeElementName(const ElementIndexes& indexes, bool withIndex)
{
   gStringStack.setStringValue(indexes.array, StringTableClass::lengthOf(indexes.array));
   if (indexes.paired)
      gStringStack.appendNumberText(indexes.first, '_');
   if (withIndex)
      gStringStack.appendNumberText(indexes.index);
}

/// The base of an element and the page of its elements found last.
struct ElementBase
{
   StringTableEntry name;
   VariableDictionary::Elements::PageMemory* page;
};

/// The page of the paired base of the site's array and the element's first index, where
/// the base is interned now (its text written as the current string).
[[gnu::noinline]] ArrayPairedBasePage* newPairedBase(CodeBlock* block, ArrayBaseMemory* memory,
                                                     const ElementIndexes& indexes)
{
   ArrayPairedBasePage* page = &block->arrayPairedBases.pageOf(memory->base, indexes.first);
   writeElementName(indexes, false);
   page->bases[ArrayPairedBases::slotOf(indexes.first)] =
      StringTable->insertn(gStringStack.getStringValue(), S32(gStringStack.getLength()));
   return page;
}

/// The base of the paired element of the site's array (the array's name, the first index
/// and '_': "$a7_"), interned once for the code block.
inline ElementBase pairedBase(CodeBlock* block, ArrayBaseMemory* memory, const ElementIndexes& indexes)
{
   const U32 slot = ArrayPairedBases::slotOf(indexes.first);
   ArrayPairedBasePage* page = block->arrayPairedBases.find(memory->base, indexes.first, memory->pairedBasePage);
   if (!page || !page->bases[slot]) [[unlikely]]
      page = newPairedBase(block, memory, indexes);
   return {page->bases[slot], &page->elementPages[slot]};
}

/// SelectArrayVariable(Create) at ip of an element whose indexes are whole numbers, its
/// name not written (writeElementName writes it where it is needed). The element is found through its dictionary's element index by its base (the
/// array's name, or the paired base) and last index; one held there as a number is loaded
/// or stored in place by the next instruction where that is a number's load or store
/// (curVar is then null). Otherwise curVar becomes the element's entry, made or found by
/// the name (interned once for the code block). Returns the position after the
/// instructions run. Out of line: selectArrayElement runs what the site finds as it found
/// it last.
[[gnu::noinline]] U32 selectArrayElementOfSite(CodeBlock* block, U32 ip, ElementIndexes indexes,
                                               VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                                               VariableDictionary::Element*& numberTarget)
{
   const bool create = U32(block->code[ip]) == Op::SelectArrayVariableCreate;
   const StringTableEntry array = indexes.array;
   const U32 arrayLength = StringTableClass::lengthOf(array);
   const S32 index = indexes.index;
   VariableDictionary* dictionary = array[0] == '$' ? &gEvalState.globalVars : frame;
   ArrayBaseMemory* memory = block->arraySites.at(ip, block->codeSize);
   const auto intern = [&] {
      writeElementName(indexes, true);
      return StringTable->insertn(gStringStack.getStringValue(), S32(gStringStack.getLength()));
   };
   const auto byName = [&](StringTableEntry interned) {
      return create ? selectVariableCreate(interned, frame) : selectVariable(interned, frame);
   };
   curVar = nullptr;
   if (!dictionary || !memory || arrayLength == 0)
   {
      curVar = byName(intern());
      return ip + 1;
   }
   if (memory->base != array)
      *memory = ArrayBaseMemory{array, !Platform::isdigit(U8(array[arrayLength - 1])), {}, {}, {}};
   // A paired base ends in '_': its elements are indexed whatever the array's name ends in.
   const ElementBase found =
      indexes.paired ? pairedBase(block, memory, indexes) : ElementBase{memory->base, &memory->page};
   const StringTableEntry base = found.name;
   if ((indexes.paired || memory->indexed) && index >= 0)
   {
      VariableDictionary::Element* element = dictionary->findElement(base, index, *found.page);
      if (element && element->entry)
      {
         curVar = element->entry;
         return ip + 1;
      }
      // A new element's name is interned as its text is spelt where it is first made, as
      // an entry's would be.
      const auto newElement = [&]() -> VariableDictionary::Element& {
         knownElementName(block, memory, base, index, intern);
         return dictionary->elementForNumber(base, index);
      };
      if (create && isTextStoreAfter(block->code, ip))
         return storeTextInElement(ip, dictionary, frame, base, index, element,
                                   [&] { return knownElementName(block, memory, base, index, intern); }, curVar);
      if (const U32 next = elementNumberStep(block->code, ip, create, element, newElement, numberTarget))
         return next;
   }
   curVar = byName(knownElementName(block, memory, base, index, intern));
   return ip + 1;
}

/// selectArrayElementOfSite, without it where the site's memory knows the array and the
/// element exists in the pages it found last, and its entry is selected, the number it holds
/// is loaded or stored by the next instruction, or a text is stored in it: what a walk over
/// an array's elements meets.
[[gnu::always_inline]] inline U32 selectArrayElement(CodeBlock* block, U32 ip, ElementIndexes indexes,
                                                     VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                                                     VariableDictionary::Element*& numberTarget)
{
   VariableDictionary* dictionary = indexes.array[0] == '$' ? &gEvalState.globalVars : frame;
   ArrayBaseMemory* memory = block->arraySites.ran(ip);
   if (!dictionary || !memory || indexes.index < 0 || memory->base != indexes.array ||
       !(indexes.paired || memory->indexed))
      return selectArrayElementOfSite(block, ip, indexes, frame, curVar, numberTarget);
   // Only in the pages the site found last: the searches are selectArrayElementOfSite's.
   ElementBase found{memory->base, &memory->page};
   if (indexes.paired)
   {
      const U32 slot = ArrayPairedBases::slotOf(indexes.first);
      ArrayPairedBasePage* page =
         block->arrayPairedBases.remembered(memory->base, indexes.first, memory->pairedBasePage);
      if (!page || !page->bases[slot])
         return selectArrayElementOfSite(block, ip, indexes, frame, curVar, numberTarget);
      found = ElementBase{page->bases[slot], &page->elementPages[slot]};
   }
   VariableDictionary::Element* element = dictionary->rememberedElement(found.name, indexes.index, *found.page);
   if (!element || !(element->entry || element->holdsNumber()))
      return selectArrayElementOfSite(block, ip, indexes, frame, curVar, numberTarget);
   curVar = element->entry;
   if (curVar)
      return ip + 1;
   const bool create = U32(block->code[ip]) == Op::SelectArrayVariableCreate;
   // The element found needs no name made.
   if (create && isTextStoreAfter(block->code, ip))
      return storeTextInElement(ip, dictionary, frame, found.name, indexes.index, element,
                                [] { return StringTableEntry(nullptr); }, curVar);
   const auto held = [element]() -> VariableDictionary::Element& { return *element; };
   if (const U32 next = elementNumberStep(block->code, ip, create, element, held, numberTarget))
      return next;
   return selectArrayElementOfSite(block, ip, indexes, frame, curVar, numberTarget);
}

inline bool isElementSelection(U32 op)
{
   return op == Op::SelectArrayVariable || op == Op::SelectArrayVariableCreate;
}

/// RewindString, the instruction after it at ip. An array element's name is its array's
/// name set aside (advanceName) and its index: a whole-number index finds the element
/// without the name (selectArrayElement runs the selection after it), and so do two (the
/// rewind of the index list, the name's, then the selection). Returns the position to go
/// on from.
U32 rewindString(CodeBlock* block, U32 ip, VariableDictionary* frame, VariableDictionary::Entry*& curVar,
                 VariableDictionary::Element*& numberTarget)
{
   ElementIndexes indexes;
   // Only a whole number ends the name of an element found by its indexes: the string
   // stack is asked first, as most rewinds join texts.
   if (gStringStack.currentNumber(&indexes.index))
   {
      const U32 next = U32(block->code[ip]);
      U32 selectIp = 0;
      if (isElementSelection(next) && gStringStack.rewindNumber(&indexes.index, &indexes.array))
         selectIp = ip;
      else if (next == Op::RewindString && ip + 1 < block->codeSize && isElementSelection(U32(block->code[ip + 1])) &&
               gStringStack.rewindIndexPair(&indexes.first, &indexes.index, &indexes.array))
      {
         indexes.paired = true;
         selectIp = ip + 1;
      }
      if (selectIp)
         return selectArrayElement(block, selectIp, indexes, frame, curVar, numberTarget);
   }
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
      knownElementName(block, site.memory, base, index, [&] { return VariableDictionary::elementName(base, index); });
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
                                return knownElementName(block, site.memory, base, index,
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
   gStringStack.advanceName(base, StringTableClass::lengthOf(base));
   gStringStack.setFloatValue(value);
   return ip;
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

} // namespace
