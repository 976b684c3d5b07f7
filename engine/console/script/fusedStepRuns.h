#pragma once
// How the fused steps run: the superinstructions the block's FusedStepTable marks, and the
// specialised steps with their operations fixed.
// Internal to the interpreter: interpreter.cpp alone includes it. Its helpers keep
// internal linkage, so that the dispatch loop inlines, specialises and register-allocates
// them as its own code.
#include "console/script/scriptVariables.h"
#include "console/script/fusedSteps.h"

namespace
{
// The specialised steps check no room: their code never goes deeper than this below where a
// call started, and every call starts with the headroom free.
static_assert(U32(FusedStep::MaxVerifiedDepth) < U32(ScriptLimits::StackHeadroom));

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

} // namespace
