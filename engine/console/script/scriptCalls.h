#pragma once
// Script and engine calls as the loop makes them: the records of running calls, what follows
// every call, engine functions reading numbers, method calls on locals, and arguments pushed.
// Internal to the interpreter: interpreter.cpp alone includes it. Its helpers keep
// internal linkage, so that the dispatch loop inlines, specialises and register-allocates
// them as its own code.
#include "console/script/fusedStepRuns.h"
#include "console/script/callByName.h"
#include "console/script/callResolution.h"
#include "console/script/directCalls.h"
#include "console/script/localExpressions.h"
#include "console/script/scriptInterrupt.h"
#include "console/consoleArguments.h"

namespace
{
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

/// Records of the calls running in some loop, innermost last; each loop owns those from
/// the count it found. Every running call has one: the count is the call depth.
Activation gActivations[ScriptLimits::MaxCallDepth];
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

/// The script function `call` runs for the name its closed frame `args` starts with (see
/// CallByName).
[[gnu::noinline]] Namespace::Entry* scriptFunctionCalledByName(const ArgumentFrame& args)
{
   U32 length;
   const char* name = gStringStack.argumentText(args, 0, &length);
   return CallByName::scriptFunctionNamed(name, length);
}

/// Whether `entry` is an engine function reading its arguments as numbers (see
/// ConsoleNumberFunction; whatever it returns) that takes argc of them (the name counted).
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

/// Calls `entry`, an engine function returning a text and reading its arguments as numbers,
/// within enterCallback's `mark`, and makes its result the current string without counting it.
[[gnu::always_inline]] inline void callTextFunction(const Namespace::Entry* entry, SimObject* self, const ConsoleArguments& arguments,
                                        const StringValueStack::CallbackMark& mark)
{
   const ConsoleText result = entry->numbersCb.mTextNumbersFunc(self, arguments);
   gStringStack.leaveCallback(mark);
   gStringStack.setStringValue(result.text, result.length);
}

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
   if (entry->mType == Namespace::Entry::StringCallbackType)
   {
      callTextFunction(entry, self, arguments, mark);
      next = callIp + 4;
   }
   else if (entry->mType == Namespace::Entry::FloatCallbackType)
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

/// callTextFunction with the closed frame `args` where it lies (enterCallback holding it).
[[gnu::noinline]] void callTextFunction(const Namespace::Entry* entry, const char* name, SimObject* self,
                                        const ArgumentFrame& args, const StringValueStack::CallbackMark& mark)
{
   callTextFunction(entry, self, gStringStack.numberArguments(args, name), mark);
}

/// True when no call may start: the evaluation is ending, scripts are being stopped, or the
/// call depth or one of the stacks has no room left for another call (one test for all).
inline bool noRoomForCall()
{
   return gAbortEvaluation | ScriptInterrupt::pending() | (gActivationCount >= ScriptLimits::MaxCallDepth) |
          (gValueStacks.intTop + ScriptLimits::StackHeadroom >= ValueStacks::Size) |
          (gValueStacks.floatTop + ScriptLimits::StackHeadroom >= ValueStacks::Size) |
          (gStringStack.frameCount() + ScriptLimits::StackHeadroom >= StringValueStack::MaxStackDepth) |
          (gStringStack.startCount() + ScriptLimits::StackHeadroom >= StringValueStack::MaxStackDepth);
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

/// The local a call's first argument (`text`) was pushed from, when it still holds that
/// text.
VariableDictionary::Entry* firstArgumentVariable(const char* text, const ArgumentSource& source)
{
   auto* var = static_cast<VariableDictionary::Entry*>(const_cast<void*>(source.variable));
   if (!var || var->type != VariableDictionary::TypeInternalString)
      return nullptr;
   const U32 length = var->textLength;
   return length == source.length && text[length] == 0 && sameBytes(var->sval, text, length) ? var : nullptr;
}

/// The object a text names, remembered by the site's inline cache (null for a site beyond a
/// block's most).
[[gnu::noinline]] SimObject* objectNamedAt(NamedObjectMemory* memory, const char* text, U32 length)
{
   return memory ? memory->find(text, length) : Sim::findObjectRemembered(text, length);
}

/// The object the first argument (`text`, held as `held` tells) of the method call at
/// `callIp` names: remembered by the local it came from (firstArgumentVariable), else by
/// the call site; a name whose text is not written yet, by the name.
[[gnu::noinline]] SimObject* methodObject(const char* text, const KnownNumber& held, VariableDictionary::Entry* source,
                                         NamedObjectMemory* memory)
{
   if (held.pending && held.isName)
      return memory ? memory->findInterned(held.name())
                    : Sim::findObjectRemembered(held.name(), StringTableClass::lengthOf(held.name()));
   // A negative whole number's text is still to be written.
   KnownNumber written = held;
   StringValueStack::writeNumberText(text, written);
   if (source)
      return rememberedObject(source, text, source->textLength);
   return objectNamedAt(memory, text, written.sized ? written.length : U32(std::strlen(text)));
}

/// What a LoadString operand's high half keeps about its text once loaded (0 before): the
/// text's length plus one, or, with WholeMark, the whole number (offset by WholeOffset)
/// whose own text it is.
enum : U32
{
   WholeMark = 0x80000000u,
   WholeOffset = 1000000, ///< whole numbers kept are those a float argument would keep (see pushFloatArgument)
};

/// What a LoadString operand's high half keeps about `text` (see WholeMark).
[[gnu::noinline]] U32 constantArgumentKind(const char* text)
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

/// What the LoadString operand `operand` keeps about its text, looked at on its first load.
inline U32 keptConstantKind(const char* text, CodeWord& operand)
{
   U32 kept = U32(operand >> 32);
   if (kept == 0) [[unlikely]]
   {
      kept = constantArgumentKind(text);
      operand = CodeWord(U32(operand)) | CodeWord(kept) << 32;
   }
   return kept;
}

/// pushConstantArgument of a constant that is not a whole number's text, or not looked at yet.
[[gnu::noinline]] void pushConstantTextArgument(const char* strings, CodeWord& operand)
{
   const char* text = strings + U32(operand);
   const U32 kept = keptConstantKind(text, operand);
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

/// A constant text of the running string table (`strings`) made the current string, its
/// length taken from what the operand keeps (see WholeMark): a function's `return "word"`
/// and every other constant load go without counting the text; a whole number's text
/// (`return 1`) is made as the number, which its reader mostly takes as a number.
inline void loadConstantText(const char* strings, CodeWord& operand)
{
   const char* text = strings + U32(operand);
   const U32 kept = keptConstantKind(text, operand);
   if (kept & WholeMark)
      gStringStack.setIntValue(S32(kept & ~WholeMark) - S32(WholeOffset));
   else
      gStringStack.setStringValue(text, kept - 1);
}

/// A name pushed as a call's argument at once (see pushConstantArgument), its text written
/// only when read.
[[gnu::noinline]] void pushNameArgument(StringTableEntry name)
{
   gStringStack.pushNameText(name, StringTableClass::lengthOf(name));
}

} // namespace
