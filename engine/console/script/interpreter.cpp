// The byte-code interpreter: runs the top-level code of a code block and every
// script function call, on the string value stack and the integer and float stacks.
//
// A script call runs in its caller's loop (see Activation). The loop's helpers live in the
// headers of their concerns (values, fields, variables, fused steps, calls, frameless calls,
// object creation), all part of this file's translation unit; call resolution and the call
// trace, off the hot path, are compiled apart (callResolution.h).
#include "console/script/framelessCalls.h"
#include "console/script/objectCreation.h"
#include "console/console.h"
#include "console/core/consoleServices.h"

namespace
{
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
         // Most arguments are whole numbers not written as text, bound to the parameter's
         // own slot: taken as they are held, nothing copied or looked at besides.
         S32 whole;
         if (argsOnStack && slot == U32(i) && gStringStack.pendingWholeArgument(callArgs, U32(i), &whole))
         {
            slots[slot] = frame->addFreshLocal(param, whole);
            continue;
         }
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
            // Most texts come with their length.
            var->setStringValue(text, number.sized ? number.length : U32(std::strlen(text)));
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
         gStringStack.advanceName(base, StringTableClass::lengthOf(base));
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
         // take the object from the local (a global may be deleted by a later argument's
         // call, so its entry is not kept).
         if (U32(code[ip]) == Op::PushArgument && curVar && curVar->type == VariableDictionary::TypeInternalString)
         {
            ip++;
            gStringStack.pushArgumentText(curVar->sval, curVar->textLength, curVar->name[0] == '%' ? curVar : nullptr);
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
         loadConstantText(curStrings, code[ip++]);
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
         // Set aside, its text is written only when read: an array element is found by its
         // array's name itself.
         if (U32(code[ip]) == Op::AdvanceString)
         {
            gStringStack.advanceName(name, StringTableClass::lengthOf(name));
            ip++;
            break;
         }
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
                                               ? scriptFunctionCalledByName(callArgs)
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
               if (readsNumbers)
               {
                  callTextFunction(entry, fnName, self, callArgs, savedStart);
                  break;
               }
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
         gStringStack.advanceIndex();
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
} // namespace

void warnUnassignedVariable(const char* name)
{
   if (gWarnUndefinedScriptVariables)
      Con::warnf(ConsoleLogEntry::Script, "Variable referenced before assignment: %s", name);
}

const char* CodeBlock::exec(U32 ip, const char* functionName, Namespace* thisNamespace, S32 argc, const char** argv,
                            bool noCalls, const char* packageName, S32 setFrame, const KnownNumber* argNumbers)
{
   return interpret(this, ip, functionName, thisNamespace, argc, argv, noCalls, packageName, setFrame, argNumbers);
}
