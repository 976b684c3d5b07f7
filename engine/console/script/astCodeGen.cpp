// Code generation over the syntax tree. Every node has one emit function, run twice
// per program (CodeSink): the counting run sizes the code, takes table slots, notes
// identifiers and warns; the writing run stores the same words. Forward jumps are
// patched once their target is known; a loop's break and continue targets, which its
// body needs before they are known, come from the counting run.
#include "console/script/ast.h"

#include "console/script/compiler.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

namespace
{
// Writes nothing when chooseConversion answers Op::Invalid, which stands for no instruction
// needed. Emit functions call it last, with the kind they were asked for and the kind their own
// code left behind.
void emitConversion(CodeSink& out, U32 requested, U32 produced)
{
   const U32 op = chooseConversion(requested, produced);
   if (op != Op::Invalid)
      out.put(op);
}

/// Notes an identifier on the counting run, where the tables take their order.
void noteIdentifier(const CodeSink& out, StringTableEntry identifier)
{
   if (out.counting())
      Compiler::noteIdentifier(identifier);
}

U32 loadVariableOp(U32 kind)
{
   // Kinds other than KindInt and KindFloat fall into the string form, so KindNone has to be
   // handled before this is called, as VarNode::emit does by returning early.
   return kind == KindInt ? Op::LoadVariableInt : kind == KindFloat ? Op::LoadVariableFloat : Op::LoadVariableString;
}

U32 storeVariableOp(U32 kind)
{
   return kind == KindInt ? Op::StoreVariableInt : kind == KindFloat ? Op::StoreVariableFloat : Op::StoreVariableString;
}

U32 loadFieldOp(U32 kind)
{
   return kind == KindInt ? Op::LoadFieldInt : kind == KindFloat ? Op::LoadFieldFloat : Op::LoadFieldString;
}

/// Kind to evaluate a test of if, loops and ?: in.
U32 testKind(ExprNode* test)
{
   // Text and other non-integer preferences are tested as floats. A test value of 0.5 then counts
   // as true, where cutting it to the integer 0 would take the false path.
   return test->preferredKind() == KindInt ? KindInt : KindFloat;
}

/// Instruction and operand kind of an assignment operator.
void assignOperator(S32 op, U32* instruction, U32* kind)
{
   *kind = KindInt;
   // The four arithmetic operators work on floats, while remainder, bit operations and shifts keep
   // the KindInt set above.
   switch (op)
   {
   case '+':
      *instruction = Op::Add;
      *kind = KindFloat;
      break;
   case '-':
      *instruction = Op::Subtract;
      *kind = KindFloat;
      break;
   case '*':
      *instruction = Op::Multiply;
      *kind = KindFloat;
      break;
   case '/':
      *instruction = Op::Divide;
      *kind = KindFloat;
      break;
   case '%':
      *instruction = Op::Modulo;
      break;
   case '&':
      *instruction = Op::BitAnd;
      break;
   case '^':
      *instruction = Op::BitXor;
      break;
   case '|':
      *instruction = Op::BitOr;
      break;
   case OpShiftLeft:
      *instruction = Op::ShiftLeft;
      break;
   // Every operator without a case of its own ends here and becomes a right shift, so a new
   // operator must get its own case.
   default:
      *instruction = Op::ShiftRight;
      break;
   }
}

ExprNode* nextExpr(StmtNode* node)
{
   // The cast is unchecked, so this may be used only on lists made up entirely of expressions,
   // such as call arguments.
   return static_cast<ExprNode*>(node->next);
}

/// The name of an array variable built on the string stack, then its selection:
/// LoadIdentifier name, AdvanceString, index as string, RewindString, selectOp.
void emitArrayName(CodeSink& out, StringTableEntry name, ExprNode* index, U32 selectOp)
{
   out.put(Op::LoadIdentifier);
   out.putIdentifier(name);
   // The advance keeps the name in place while the index text is written after it, and the rewind
   // joins the two, as in StrcatExprNode. Name a with index 3 selects the variable a3.
   out.put(Op::AdvanceString);
   index->emit(out, KindString);
   out.put(Op::RewindString);
   out.put(selectOp);
}

/// `index as string, AdvanceString` of a field selection.
void emitFieldIndex(CodeSink& out, ExprNode* index)
{
   index->emit(out, KindString);
   out.put(Op::AdvanceString);
}

/// `object.slot[index]` selection shared by slot reads and assignments: (index,
/// AdvanceString), object, SelectObject, SelectField, (TerminateRewindString, SelectFieldIndex).
void emitSlotSelect(CodeSink& out, ExprNode* object, ExprNode* index, StringTableEntry slot)
{
   // The counting run takes the object before the index: their names and constants join
   // the tables in that order (the sizes do not depend on it).
   if (index && !out.counting())
      emitFieldIndex(out, index);
   object->emit(out, KindString);
   if (index && out.counting())
      emitFieldIndex(out, index);
   out.put(Op::SelectObject);
   out.put(Op::SelectField);
   out.putIdentifier(slot);
   if (index)
   {
      // SelectObject has used the object's text by now, so the rewind goes back to the index text
      // that was left below it.
      out.put(Op::TerminateRewindString);
      out.put(Op::SelectFieldIndex);
   }
}

/// A constant in the requested kind: LoadInt of its integer value, LoadFloat of its float
/// table slot, or the string instruction given with its operand.
void emitConstant(CodeSink& out, U32 kind, U32 intValue, U32 floatIndex, U32 stringOp, CodeWord stringOperand)
{
   // KindNone matches no case, so a constant whose value is not wanted takes no words at all.
   switch (kind)
   {
   case KindInt:
      out.put(Op::LoadInt);
      out.put(intValue);
      break;
   case KindFloat:
      out.put(Op::LoadFloat);
      out.put(floatIndex);
      break;
   case KindString:
      out.put(stringOp);
      out.put(stringOperand);
      break;
   }
}

const char* fileText(StringTableEntry file)
{
   return Platform::textOrNull(file);
}
}

//---------------------------------------------------------------------------------------

void StmtNode::emitStatement(CodeSink&, const LoopTargets*)
{
}

// Passes the same loop targets to each statement, which is how a break inside an if reaches the
// loop around that if. An empty list emits nothing.
void emitList(StmtNode* list, CodeSink& out, const LoopTargets* loop)
{
   for (StmtNode* walk = list; walk; walk = walk->next)
      walk->emitStatement(out, loop);
}

void BreakStmtNode::emitStatement(CodeSink& out, const LoopTargets* loop)
{
   if (!loop)
   {
      // Warning on the counting run alone keeps the message from appearing twice. Both runs return
      // without writing a word, so their sizes still agree.
      if (out.counting())
         Con::warnf("%s (%d): break outside of loop... ignoring.", fileText(dbgFileName), dbgLineNumber);
      return;
   }
   out.lineEntry(dbgLineNumber);
   out.put(Op::Jump);
   // On the counting run this target is not final yet, and only the word it occupies matters
   // there. The writing run stores the real address.
   out.put(loop->breakPoint);
}

void ContinueStmtNode::emitStatement(CodeSink& out, const LoopTargets* loop)
{
   // Handled as in BreakStmtNode: no enclosing loop means no code in either run.
   if (!loop)
   {
      if (out.counting())
         Con::warnf("%s (%d): continue outside of loop... ignoring.", fileText(dbgFileName), dbgLineNumber);
      return;
   }
   out.lineEntry(dbgLineNumber);
   out.put(Op::Jump);
   out.put(loop->continuePoint);
}

void ReturnStmtNode::emitStatement(CodeSink& out, const LoopTargets*)
{
   out.lineEntry(dbgLineNumber);
   // A return value is handed over as text, the kind FuncCallExprNode::emit converts from. A bare
   // return emits just the instruction.
   if (expr)
      expr->emit(out, KindString);
   out.put(Op::Return);
}

// Layout is test, jump to else, if block, jump to end, else block. Without an else block the
// second jump is dropped and the first one lands directly behind the if block.
void IfStmtNode::emitStatement(CodeSink& out, const LoopTargets* loop)
{
   out.lineEntry(dbgLineNumber);
   const bool integer = testKind(testExpr) == KindInt;
   testExpr->emit(out, integer ? KindInt : KindFloat);
   out.put(integer ? Op::JumpIfZero : Op::JumpIfFloatZero);
   const U32 elseJump = out.placeholder();
   emitList(ifBlock, out, loop);
   if (elseBlock)
   {
      out.put(Op::Jump);
      const U32 endJump = out.placeholder();
      // Patched after the Jump and its operand have been written, so a false test lands on the
      // first word of the else block and not on the jump that skips it.
      out.patchHere(elseJump);
      emitList(elseBlock, out, loop);
      out.patchHere(endJump);
   }
   else
      out.patchHere(elseJump);
}

// Layout is initializer, test, exit jump, body, step, test again, jump back to the body. The
// counting run leaves continueOffset and breakOffset in the node, relative to the loop's start,
// and the writing run adds its own start: with a start of 100 and a breakOffset of 40, break jumps
// to 140. The two runs must therefore emit equally many words.
void LoopStmtNode::emitStatement(CodeSink& out, const LoopTargets*)
{
   const U32 start = out.ip();
   const bool integer = testKind(testExpr) == KindInt;
   const U32 kind = integer ? KindInt : KindFloat;
   out.lineEntry(dbgLineNumber);
   // The test is emitted twice: before the body and again after the step. The counting
   // run takes it once, ahead of the initializer (its names and constants join the tables
   // first), and skips the words of the second copy (which would warn again).
   U32 testWords = 0;
   if (out.counting())
   {
      testExpr->emit(out, kind);
      // Measured from start, so on this run nothing else that takes words may come before the
      // test.
      testWords = out.ip() - start;
   }
   if (initExpr)
      initExpr->emit(out, KindNone);
   if (!out.counting())
      testExpr->emit(out, kind);
   out.put(integer ? Op::JumpIfZero : Op::JumpIfFloatZero);
   out.put(start + breakOffset);
   // The backward jump needs no help from the counting run, since its target is already known
   // here.
   const U32 bodyStart = out.ip();
   // A fresh set of targets replaces the enclosing loop's for the body, so break and continue act
   // on the innermost loop.
   const LoopTargets targets = {start + continueOffset, start + breakOffset};
   emitList(loopBlock, out, &targets);
   // Continue lands on the step expression, so the step still runs before the next test. With no
   // step it lands on the test itself.
   continueOffset = out.ip() - start;
   if (endLoopExpr)
      endLoopExpr->emit(out, KindNone);
   if (out.counting())
      out.skip(testWords);
   else
      testExpr->emit(out, kind);
   out.put(integer ? Op::JumpIfNonZero : Op::JumpIfFloatNonZero);
   out.put(bodyStart);
   // Taken after the final jump and its operand, so break lands on the first word behind the loop.
   // The writing run arrives at the same value again.
   breakOffset = out.ip() - start;
}

void FunctionDeclStmtNode::emitStatement(CodeSink& out, const LoopTargets*)
{
   // The counting run notes the names in a fixed order, function, namespace, package and then
   // parameters, before anything in the body can add its own.
   noteIdentifier(out, fnName);
   noteIdentifier(out, nameSpace);
   noteIdentifier(out, package);
   U32 argc = 0;
   for (StmtNode* walk = args; walk; walk = walk->next)
   {
      noteIdentifier(out, static_cast<VarNode*>(walk)->varName);
      ++argc;
   }
   out.put(Op::DeclareFunction);
   out.putIdentifier(fnName);
   out.putIdentifier(nameSpace);
   out.putIdentifier(package);
   // Tells a declaration with a body from an empty one, although the code that follows has the
   // same form for both.
   out.put(stmts ? 1 : 0);
   // Leads past the body, so the code around the declaration continues behind it instead of
   // running into it.
   const U32 endJump = out.placeholder();
   out.put(argc);
   for (StmtNode* walk = args; walk; walk = walk->next)
      out.putIdentifier(static_cast<VarNode*>(walk)->varName);
   // Table choice and line recording are switched for the body alone and put back straight after
   // it, because the statements behind the declaration belong to the surrounding code again.
   Compiler::useFunctionTables(true);
   Compiler::setLineRecording(true);
   // Null targets keep a break in the body from binding to a loop that surrounds the declaration.
   emitList(stmts, out, nullptr);
   Compiler::setLineRecording(false);
   Compiler::useFunctionTables(false);
   // Ends a body that runs off its end without a return statement of its own.
   out.put(Op::Return);
   out.patchHere(endJump);
}

//---------------------------------------------------------------------------------------

void ExprNode::emitStatement(CodeSink& out, const LoopTargets*)
{
   out.lineEntry(dbgLineNumber);
   // An expression used as a statement is emitted for its effects alone. KindNone lets nodes
   // without effects, such as constants and variables, emit nothing.
   emit(out, KindNone);
}

void IntNode::emit(CodeSink& out, U32 kind)
{
   // The table slot is taken on the counting run and kept in index for the writing run. An integer
   // request needs no slot, because the value itself is the operand.
   if (out.counting())
   {
      if (kind == KindFloat)
         index = Compiler::currentFloats().add(value);
      else if (kind == KindString)
         index = Compiler::currentStrings().addInt(value);
   }
   emitConstant(out, kind, U32(value), index, Op::LoadString, index);
}

void FloatNode::emit(CodeSink& out, U32 kind)
{
   if (out.counting())
   {
      if (kind == KindFloat)
         index = Compiler::currentFloats().add(value);
      else if (kind == KindString)
         index = Compiler::currentStrings().addFloat(value);
   }
   // The integer form is worked out on every call but reaches the code only for KindInt, where 2.5
   // is stored as a whole number.
   emitConstant(out, kind, U32(scriptFloatToS32(value)), index, Op::LoadString, index);
}

void StrConstNode::emit(CodeSink& out, U32 kind)
{
   if (out.counting())
   {
      if (kind == KindString)
         index = Compiler::currentStrings().add(str, true, tag);
      else if (kind != KindNone)
      {
         // The text is turned into a number only when a number is asked for, and only on the
         // counting run. The file and line go along for messages, and fVal keeps the result for
         // the writing run.
         fVal = Compiler::stringToNumber(str, dbgFileName, dbgLineNumber);
         if (kind == KindFloat)
            index = Compiler::currentFloats().add(fVal);
      }
   }
   emitConstant(out, kind, U32(scriptFloatToS32(fVal)), index, tag ? Op::LoadTaggedString : Op::LoadString, index);
}

void ConstantNode::emit(CodeSink& out, U32 kind)
{
   if (out.counting())
   {
      // The name joins the global strings whatever kind is requested, even when it is used as a
      // number or not at all.
      Compiler::globalStrings().add(value, true, false);
      if (kind == KindInt || kind == KindFloat)
      {
         fVal = Compiler::stringToNumber(value, dbgFileName, dbgLineNumber);
         if (kind == KindFloat)
            index = Compiler::currentFloats().add(fVal);
      }
   }
   if (kind == KindString)
   {
      // As text the constant is written as an identifier operand and not as an index into the
      // current string table, which is why emitConstant below gets no usable string instruction.
      out.put(Op::LoadIdentifier);
      out.putIdentifier(value);
   }
   else
      emitConstant(out, kind, U32(scriptFloatToS32(fVal)), index, Op::Invalid, 0);
}

void VarNode::emit(CodeSink& out, U32 kind)
{
   // An unwanted variable value emits nothing, its index expression included, and its name is not
   // noted either.
   if (kind == KindNone)
      return;
   noteIdentifier(out, varName);
   if (arrayIndex)
      emitArrayName(out, varName, arrayIndex, Op::SelectArrayVariable);
   else
   {
      out.put(Op::SelectVariable);
      out.putIdentifier(varName);
   }
   out.put(loadVariableOp(kind));
}

void TTagDerefNode::emit(CodeSink& out, U32 kind)
{
   // The node adds no instruction of its own and passes the requested kind straight to its
   // operand.
   expr->emit(out, kind);
}

void IntUnaryExprNode::emit(CodeSink& out, U32 kind)
{
   const U32 prefer = expr->preferredKind();
   // Logical not on a float or text operand tests it as a float: !0.5 gives 0, where cutting 0.5
   // to an integer first would give 1. Bitwise not works on integers whatever the operand prefers.
   const bool integer = !(op == '!' && (prefer == KindFloat || prefer == KindString));
   expr->emit(out, integer ? KindInt : KindFloat);
   if (op == '!')
      out.put(integer ? Op::LogicalNot : Op::FloatNot);
   else
      out.put(Op::BitNot);
   // Both forms of logical not leave an integer, so the conversion starts from KindInt even after
   // a float test.
   emitConversion(out, kind, KindInt);
}

void FloatUnaryExprNode::emit(CodeSink& out, U32 kind)
{
   expr->emit(out, KindFloat);
   out.put(Op::Negate);
   emitConversion(out, kind, KindFloat);
}

U32 ConditionalExprNode::preferredKind()
{
   // Where the two values are of different kinds the result is taken as text, which either
   // reads back as it was: the true value's kind would cut a float or a text in the false
   // value to a whole number.
   const U32 trueKind = trueExpr->preferredKind();
   return trueKind == falseExpr->preferredKind() ? trueKind : U32(KindString);
}

void ConditionalExprNode::emit(CodeSink& out, U32 kind)
{
   const bool integer = testKind(testExpr) == KindInt;
   testExpr->emit(out, integer ? KindInt : KindFloat);
   out.put(integer ? Op::JumpIfZero : Op::JumpIfFloatZero);
   const U32 falseJump = out.placeholder();
   // Both values are emitted in the requested kind, so the code behind the expression finds the
   // same kind whichever branch ran.
   trueExpr->emit(out, kind);
   out.put(Op::Jump);
   const U32 endJump = out.placeholder();
   out.patchHere(falseJump);
   falseExpr->emit(out, kind);
   out.patchHere(endJump);
}

U32 AssignExprNode::preferredKind()
{
   return expr->preferredKind();
}

void AssignExprNode::emit(CodeSink& out, U32 kind)
{
   subKind = expr->preferredKind();
   // A value without a preference is stored in the kind the surrounding expression wants, or as
   // text when the assignment stands alone as a statement.
   if (subKind == KindNone)
      subKind = kind == KindNone ? U32(KindString) : kind;
   noteIdentifier(out, varName);
   expr->emit(out, subKind);
   if (arrayIndex)
   {
      // A string value stays on the string stack while the name is built after it.
      if (subKind == KindString)
         out.put(Op::AdvanceString);
      emitArrayName(out, varName, arrayIndex, Op::SelectArrayVariableCreate);
      // With the variable selected, the name is finished with, and the rewind brings the value
      // back for the store.
      if (subKind == KindString)
         out.put(Op::TerminateRewindString);
   }
   else
   {
      out.put(Op::SelectVariableCreate);
      out.putIdentifier(varName);
   }
   out.put(storeVariableOp(subKind));
   // The store leaves the value in place, which lets an assignment serve as an operand of a larger
   // expression.
   emitConversion(out, kind, subKind);
}

U32 AssignOpExprNode::preferredKind()
{
   // Fills operand and subKind as a side effect. The emit function works them out again, so it
   // does not depend on this having been called.
   assignOperator(op, &operand, &subKind);
   return subKind;
}

void AssignOpExprNode::emit(CodeSink& out, U32 kind)
{
   assignOperator(op, &operand, &subKind);
   noteIdentifier(out, varName);
   // The right side goes first and the variable's current value is loaded on top, the operand
   // order FloatBinaryExprNode uses. For a variable holding 10 and -= 3, the code loads 3, then
   // 10, and Subtract gives 7.
   expr->emit(out, subKind);
   if (arrayIndex)
      emitArrayName(out, varName, arrayIndex, Op::SelectArrayVariableCreate);
   else
   {
      out.put(Op::SelectVariableCreate);
      out.putIdentifier(varName);
   }
   out.put(subKind == KindInt ? Op::LoadVariableInt : Op::LoadVariableFloat);
   out.put(operand);
   out.put(subKind == KindInt ? Op::StoreVariableInt : Op::StoreVariableFloat);
   emitConversion(out, kind, subKind);
}

void FloatBinaryExprNode::emit(CodeSink& out, U32 kind)
{
   // The right operand is emitted before the left, so its side effects happen first. Subtract and
   // Divide rely on this order: 10 - 4 loads 4, then 10.
   right->emit(out, KindFloat);
   left->emit(out, KindFloat);
   switch (op)
   {
   case '+':
      out.put(Op::Add);
      break;
   case '-':
      out.put(Op::Subtract);
      break;
   case '*':
      out.put(Op::Multiply);
      break;
   default:
      out.put(Op::Divide);
      break;
   }
   emitConversion(out, kind, KindFloat);
}

// Comparisons read their operands as floats, though their result is an integer. For the logical
// operators operand is a jump instruction, which emit follows with a target.
void IntBinaryExprNode::getSubKindOperand()
{
   subKind = KindInt;
   switch (op)
   {
   case '<':
      operand = Op::CompareLess;
      subKind = KindFloat;
      break;
   case '>':
      operand = Op::CompareGreater;
      subKind = KindFloat;
      break;
   case OpLessEqual:
      operand = Op::CompareLessEqual;
      subKind = KindFloat;
      break;
   case OpGreaterEqual:
      operand = Op::CompareGreaterEqual;
      subKind = KindFloat;
      break;
   case OpEqual:
      operand = Op::CompareEqual;
      subKind = KindFloat;
      break;
   case OpNotEqual:
      operand = Op::CompareNotEqual;
      subKind = KindFloat;
      break;
   case OpLogicalAnd:
      operand = Op::JumpIfZeroKeep;
      break;
   case OpLogicalOr:
      operand = Op::JumpIfNonZeroKeep;
      break;
   default:
      assignOperator(op, &operand, &subKind);
      break;
   }
}

void IntBinaryExprNode::emit(CodeSink& out, U32 kind)
{
   getSubKindOperand();
   if (op == OpLogicalAnd || op == OpLogicalOr)
   {
      // The deciding operand's value is the result: jump past the right side keeping it.
      left->emit(out, KindInt);
      // With || a left value of 5 jumps to the end and stays as the result, while 0 falls through
      // and the right side supplies it. With && it is the zero that jumps.
      out.put(operand);
      const U32 endJump = out.placeholder();
      right->emit(out, KindInt);
      out.patchHere(endJump);
   }
   else
   {
      // The right operand comes first, as in FloatBinaryExprNode, because the comparisons, the
      // remainder and the shifts depend on operand order.
      right->emit(out, subKind);
      left->emit(out, subKind);
      out.put(operand);
   }
   emitConversion(out, kind, KindInt);
}

void StreqExprNode::emit(CodeSink& out, U32 kind)
{
   left->emit(out, KindString);
   // Terminating the left text keeps the two operands apart, so they can be compared and are not
   // joined as in a concatenation.
   out.put(Op::AdvanceStringTerminate);
   right->emit(out, KindString);
   out.put(Op::CompareString);
   if (!eq)
      out.put(Op::LogicalNot);
   emitConversion(out, kind, KindInt);
}

void StrcatExprNode::emit(CodeSink& out, U32 kind)
{
   left->emit(out, KindString);
   // A nonzero appendChar goes between the two texts as part of the advance, and zero means a
   // plain join.
   if (appendChar)
   {
      out.put(Op::AdvanceStringAppendChar);
      out.put(U32(appendChar));
   }
   else
      out.put(Op::AdvanceString);
   right->emit(out, KindString);
   out.put(Op::RewindString);
   emitConversion(out, kind, KindString);
}

void CommaCatExprNode::emit(CodeSink& out, U32 kind)
{
   if (out.counting() && (kind == KindInt || kind == KindFloat))
      Con::warnf("%s (%d): converting comma string to a number... probably wrong.", fileText(dbgFileName),
                 dbgLineNumber);
   left->emit(out, KindString);
   out.put(Op::AdvanceStringComma);
   right->emit(out, KindString);
   out.put(Op::RewindString);
   emitConversion(out, kind, KindString);
}

void FuncCallExprNode::emit(CodeSink& out, U32 kind)
{
   noteIdentifier(out, funcName);
   noteIdentifier(out, nameSpace);
   // The frame is opened before the first argument, so a call nested in an argument collects its
   // own arguments in a frame of its own.
   out.put(Op::PushFrame);
   for (ExprNode* walk = args; walk; walk = nextExpr(walk))
   {
      walk->emit(out, KindString);
      out.put(Op::PushArgument);
   }
   out.put(callType == MethodCall || callType == ParentCall ? Op::Call : Op::CallResolve);
   out.putIdentifier(funcName);
   out.putIdentifier(nameSpace);
   // Several call types share an instruction, so the type follows as an operand to tell them
   // apart.
   out.put(callType);
   emitConversion(out, kind, KindString);
}

void SlotAccessNode::emit(CodeSink& out, U32 kind)
{
   if (kind == KindNone)
      return;
   noteIdentifier(out, slotName);
   emitSlotSelect(out, objectExpr, arrayExpr, slotName);
   out.put(loadFieldOp(kind));
}

void SlotAssignNode::emit(CodeSink& out, U32 kind)
{
   noteIdentifier(out, slotName);
   // The value is emitted first, as text, and stays on the string stack while object and index are
   // built after it.
   valueExpr->emit(out, KindString);
   out.put(Op::AdvanceString);
   if (objectExpr)
      emitSlotSelect(out, objectExpr, arrayExpr, slotName);
   else
   {
      // Inside an object body: the object under construction.
      if (arrayExpr)
         emitFieldIndex(out, arrayExpr);
      out.put(Op::SelectNewObject);
      out.put(Op::SelectField);
      out.putIdentifier(slotName);
      if (arrayExpr)
      {
         out.put(Op::TerminateRewindString);
         out.put(Op::SelectFieldIndex);
      }
   }
   // Goes back to the value under the selection. With an index this is the second rewind, the
   // first having returned to the index text.
   out.put(Op::TerminateRewindString);
   out.put(Op::StoreFieldString);
   emitConversion(out, kind, KindString);
}

U32 SlotAssignOpNode::preferredKind()
{
   assignOperator(op, &operand, &subKind);
   return subKind;
}

void SlotAssignOpNode::emit(CodeSink& out, U32 kind)
{
   assignOperator(op, &operand, &subKind);
   noteIdentifier(out, slotName);
   // The operand is a number and so not on the string stack, which is why the selection needs no
   // advance before it and no rewind after it, unlike in SlotAssignNode.
   valueExpr->emit(out, subKind);
   emitSlotSelect(out, objectExpr, arrayExpr, slotName);
   out.put(subKind == KindInt ? Op::LoadFieldInt : Op::LoadFieldFloat);
   out.put(operand);
   out.put(subKind == KindInt ? Op::StoreFieldInt : Op::StoreFieldFloat);
   emitConversion(out, kind, subKind);
}

// Emits one object and then, recursively, its sub-objects. Class name and object name are pushed
// as the first two arguments, ahead of the declared ones, so creation can rely on their positions.
void ObjectDeclNode::emitSubObject(CodeSink& out, bool root)
{
   noteIdentifier(out, parentObject);
   out.put(Op::PushFrame);
   classNameExpr->emit(out, KindString);
   out.put(Op::PushArgument);
   objectNameExpr->emit(out, KindString);
   out.put(Op::PushArgument);
   for (ExprNode* walk = argList; walk; walk = nextExpr(walk))
   {
      walk->emit(out, KindString);
      out.put(Op::PushArgument);
   }
   out.put(Op::CreateObject);
   out.putIdentifier(parentObject);
   out.put(structDecl ? 1 : 0);
   // Where a failed creation continues: past the whole object sequence.
   const U32 failJump = out.placeholder();
   // Slots are assigned between CreateObject and AddObject, so the object has its fields by the
   // time it is added. Sub-objects follow, once their parent has been added.
   for (StmtNode* walk = slotDecls; walk; walk = walk->next)
      static_cast<SlotAssignNode*>(walk)->emit(out, KindNone);
   out.put(Op::AddObject);
   out.put(root ? 1 : 0);
   for (StmtNode* walk = subObjects; walk; walk = walk->next)
      static_cast<ObjectDeclNode*>(walk)->emitSubObject(out, false);
   out.put(Op::EndObject);
   out.put(root || structDecl ? 1 : 0);
   // Patched behind EndObject, so a failed creation also skips the slots and all nested objects.
   out.patchHere(failJump);
}

void ObjectDeclNode::emit(CodeSink& out, U32 kind)
{
   // Pushed once, for the outermost object only. Nested objects go through emitSubObject and do
   // not push it again.
   out.put(Op::LoadInt);
   out.put(0);
   emitSubObject(out, true);
   emitConversion(out, kind, KindInt);
}
