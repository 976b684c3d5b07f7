#pragma once
// Calls that run frameless from the loop (see DirectCalls): the function a site keeps, calls
// among the arguments, method calls on a local or a named object, and what follows a
// frameless run that engine code started.
// Internal to the interpreter: interpreter.cpp alone includes it. Its helpers keep
// internal linkage, so that the dispatch loop inlines, specialises and register-allocates
// them as its own code.
#include "console/script/scriptCalls.h"

namespace
{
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

} // namespace
