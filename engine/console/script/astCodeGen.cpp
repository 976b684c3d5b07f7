// The two code generation passes over the syntax tree. `measure` returns exactly the
// number of words `emit` writes for the same value kind; both also see the line entries
// the same way. Identifier operands go through Compiler::identifierOperand.
#include "console/script/ast.h"

#include "console/script/compiler.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

namespace
{
U32 conversionWords(U32 requested, U32 produced)
{
   return chooseConversion(requested, produced) == Op::Invalid ? 0 : 1;
}

U32 emitConversion(CodeWord* code, U32 ip, U32 requested, U32 produced)
{
   const U32 op = chooseConversion(requested, produced);
   if (op != Op::Invalid)
      code[ip++] = op;
   return ip;
}

U32 emitIdentifier(CodeWord* code, U32 ip, StringTableEntry identifier)
{
   code[ip] = Compiler::identifierOperand(identifier, ip);
   return ip + 1;
}

U32 loadVariableOp(U32 kind)
{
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
   return test->preferredKind() == KindInt ? KindInt : KindFloat;
}

/// Instruction and operand kind of an assignment operator.
void assignOperator(S32 op, U32* instruction, U32* kind)
{
   *kind = KindInt;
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
   default:
      *instruction = Op::ShiftRight;
      break;
   }
}

ExprNode* nextExpr(StmtNode* node)
{
   return static_cast<ExprNode*>(node->next);
}

/// Words of `index as string` between the name building instructions of an array variable:
/// LoadIdentifier name, AdvanceString, index, RewindString, Select...ArrayVariable.
U32 arrayNameWords(ExprNode* index)
{
   return 5 + index->measure(KindString);
}

U32 emitArrayName(CodeWord* code, U32 ip, StringTableEntry name, ExprNode* index, U32 selectOp)
{
   code[ip++] = Op::LoadIdentifier;
   ip = emitIdentifier(code, ip, name);
   code[ip++] = Op::AdvanceString;
   ip = index->emit(code, ip, KindString);
   code[ip++] = Op::RewindString;
   code[ip++] = selectOp;
   return ip;
}

/// `object.slot[index]` selection shared by slot reads and assignments: (index,
/// AdvanceString), object, SelectObject, SelectField, (TerminateRewindString, SelectFieldIndex).
U32 slotSelectWords(ExprNode* object, ExprNode* index)
{
   U32 words = object->measure(KindString) + 1 + 2;
   if (index)
      words += index->measure(KindString) + 1 + 2;
   return words;
}

U32 emitSlotSelect(CodeWord* code, U32 ip, ExprNode* object, ExprNode* index, StringTableEntry slot)
{
   if (index)
   {
      ip = index->emit(code, ip, KindString);
      code[ip++] = Op::AdvanceString;
   }
   ip = object->emit(code, ip, KindString);
   code[ip++] = Op::SelectObject;
   code[ip++] = Op::SelectField;
   ip = emitIdentifier(code, ip, slot);
   if (index)
   {
      code[ip++] = Op::TerminateRewindString;
      code[ip++] = Op::SelectFieldIndex;
   }
   return ip;
}

/// A constant in the requested kind: LoadInt of its integer value, LoadFloat of its float
/// table slot, or the string instruction given with its operand.
U32 emitConstant(CodeWord* code, U32 ip, U32 kind, U32 intValue, U32 floatIndex, U32 stringOp, CodeWord stringOperand)
{
   switch (kind)
   {
   case KindInt:
      code[ip++] = Op::LoadInt;
      code[ip++] = intValue;
      break;
   case KindFloat:
      code[ip++] = Op::LoadFloat;
      code[ip++] = floatIndex;
      break;
   case KindString:
      code[ip++] = stringOp;
      code[ip++] = stringOperand;
      break;
   }
   return ip;
}

const char* fileText(StringTableEntry file)
{
   return Platform::textOrNull(file);
}
}

//---------------------------------------------------------------------------------------

void StmtNode::countLineEntry()
{
   Compiler::countLineEntry();
}

void StmtNode::storeLineEntry(U32 ip)
{
   Compiler::storeLineEntry(U32(dbgLineNumber), ip);
}

U32 StmtNode::measureStatement(U32)
{
   return 0;
}

U32 StmtNode::emitStatement(CodeWord*, U32 ip, U32, U32)
{
   return ip;
}

U32 measureList(StmtNode* list, U32 loopDepth)
{
   U32 words = 0;
   for (StmtNode* walk = list; walk; walk = walk->next)
      words += walk->measureStatement(loopDepth);
   return words;
}

U32 emitList(StmtNode* list, CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint)
{
   for (StmtNode* walk = list; walk; walk = walk->next)
      ip = walk->emitStatement(code, ip, continuePoint, breakPoint);
   return ip;
}

U32 BreakStmtNode::measureStatement(U32 loopDepth)
{
   dropped = loopDepth == 0;
   if (dropped)
   {
      Con::warnf("%s (%d): break outside of loop... ignoring.", fileText(dbgFileName), dbgLineNumber);
      return 0;
   }
   countLineEntry();
   return 2;
}

U32 BreakStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32 breakPoint)
{
   if (dropped)
      return ip;
   storeLineEntry(ip);
   code[ip++] = Op::Jump;
   code[ip++] = breakPoint;
   return ip;
}

U32 ContinueStmtNode::measureStatement(U32 loopDepth)
{
   dropped = loopDepth == 0;
   if (dropped)
   {
      Con::warnf("%s (%d): continue outside of loop... ignoring.", fileText(dbgFileName), dbgLineNumber);
      return 0;
   }
   countLineEntry();
   return 2;
}

U32 ContinueStmtNode::emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32)
{
   if (dropped)
      return ip;
   storeLineEntry(ip);
   code[ip++] = Op::Jump;
   code[ip++] = continuePoint;
   return ip;
}

U32 ReturnStmtNode::measureStatement(U32)
{
   countLineEntry();
   return (expr ? expr->measure(KindString) : 0) + 1;
}

U32 ReturnStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   storeLineEntry(ip);
   if (expr)
      ip = expr->emit(code, ip, KindString);
   code[ip++] = Op::Return;
   return ip;
}

U32 IfStmtNode::measureStatement(U32 loopDepth)
{
   countLineEntry();
   integer = testKind(testExpr) == KindInt;
   U32 words = testExpr->measure(integer ? KindInt : KindFloat) + 2;
   words += measureList(ifBlock, loopDepth);
   if (elseBlock)
   {
      words += 2;
      elseOffset = words;
      words += measureList(elseBlock, loopDepth);
   }
   endifOffset = words;
   if (!elseBlock)
      elseOffset = endifOffset;
   return words;
}

U32 IfStmtNode::emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint)
{
   const U32 start = ip;
   storeLineEntry(ip);
   ip = testExpr->emit(code, ip, integer ? KindInt : KindFloat);
   code[ip++] = integer ? Op::JumpIfZero : Op::JumpIfFloatZero;
   code[ip++] = start + elseOffset;
   ip = emitList(ifBlock, code, ip, continuePoint, breakPoint);
   if (elseBlock)
   {
      code[ip++] = Op::Jump;
      code[ip++] = start + endifOffset;
      ip = emitList(elseBlock, code, ip, continuePoint, breakPoint);
   }
   return ip;
}

U32 LoopStmtNode::measureStatement(U32 loopDepth)
{
   countLineEntry();
   integer = testKind(testExpr) == KindInt;
   // The test is emitted twice: before the body and again after the step.
   const U32 testWords = testExpr->measure(integer ? KindInt : KindFloat);
   U32 words = initExpr ? initExpr->measure(KindNone) : 0;
   words += testWords + 2;
   loopBlockStartOffset = words;
   words += measureList(loopBlock, loopDepth + 1);
   continueOffset = words;
   words += endLoopExpr ? endLoopExpr->measure(KindNone) : 0;
   words += testWords + 2;
   breakOffset = words;
   return words;
}

U32 LoopStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   const U32 start = ip;
   const U32 kind = integer ? KindInt : KindFloat;
   storeLineEntry(ip);
   if (initExpr)
      ip = initExpr->emit(code, ip, KindNone);
   ip = testExpr->emit(code, ip, kind);
   code[ip++] = integer ? Op::JumpIfZero : Op::JumpIfFloatZero;
   code[ip++] = start + breakOffset;
   ip = emitList(loopBlock, code, ip, start + continueOffset, start + breakOffset);
   if (endLoopExpr)
      ip = endLoopExpr->emit(code, ip, KindNone);
   ip = testExpr->emit(code, ip, kind);
   code[ip++] = integer ? Op::JumpIfNonZero : Op::JumpIfFloatNonZero;
   code[ip++] = start + loopBlockStartOffset;
   return ip;
}

U32 FunctionDeclStmtNode::measureStatement(U32)
{
   Compiler::noteIdentifier(fnName);
   Compiler::noteIdentifier(nameSpace);
   Compiler::noteIdentifier(package);
   argc = 0;
   for (StmtNode* walk = args; walk; walk = walk->next)
   {
      Compiler::noteIdentifier(static_cast<VarNode*>(walk)->varName);
      ++argc;
   }
   Compiler::useFunctionTables(true);
   Compiler::setLineRecording(true);
   // DeclareFunction and its six fixed operands, the parameters, the body, Return.
   endOffset = 7 + argc + measureList(stmts, 0) + 1;
   Compiler::setLineRecording(false);
   Compiler::useFunctionTables(false);
   return endOffset;
}

U32 FunctionDeclStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   const U32 start = ip;
   code[ip++] = Op::DeclareFunction;
   ip = emitIdentifier(code, ip, fnName);
   ip = emitIdentifier(code, ip, nameSpace);
   ip = emitIdentifier(code, ip, package);
   code[ip++] = stmts ? 1 : 0;
   code[ip++] = start + endOffset;
   code[ip++] = argc;
   for (StmtNode* walk = args; walk; walk = walk->next)
      ip = emitIdentifier(code, ip, static_cast<VarNode*>(walk)->varName);
   Compiler::useFunctionTables(true);
   Compiler::setLineRecording(true);
   ip = emitList(stmts, code, ip, 0, 0);
   Compiler::setLineRecording(false);
   Compiler::useFunctionTables(false);
   code[ip++] = Op::Return;
   return ip;
}

//---------------------------------------------------------------------------------------

U32 ExprNode::measureStatement(U32)
{
   countLineEntry();
   return measure(KindNone);
}

U32 ExprNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   storeLineEntry(ip);
   return emit(code, ip, KindNone);
}

U32 IntNode::measure(U32 kind)
{
   if (kind == KindFloat)
      index = Compiler::currentFloats().add(value);
   else if (kind == KindString)
      index = Compiler::currentStrings().addInt(value);
   return kind == KindNone ? 0 : 2;
}

U32 IntNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   return emitConstant(code, ip, kind, U32(value), index, Op::LoadString, index);
}

U32 FloatNode::measure(U32 kind)
{
   if (kind == KindFloat)
      index = Compiler::currentFloats().add(value);
   else if (kind == KindString)
      index = Compiler::currentStrings().addFloat(value);
   return kind == KindNone ? 0 : 2;
}

U32 FloatNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   return emitConstant(code, ip, kind, U32(scriptFloatToS32(value)), index, Op::LoadString, index);
}

U32 StrConstNode::measure(U32 kind)
{
   if (kind == KindString)
      index = Compiler::currentStrings().add(str, true, tag);
   else if (kind != KindNone)
   {
      fVal = Compiler::stringToNumber(str, dbgFileName, dbgLineNumber);
      if (kind == KindFloat)
         index = Compiler::currentFloats().add(fVal);
   }
   return kind == KindNone ? 0 : 2;
}

U32 StrConstNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   return emitConstant(code, ip, kind, U32(scriptFloatToS32(fVal)), index, tag ? Op::LoadTaggedString : Op::LoadString,
                       index);
}

U32 ConstantNode::measure(U32 kind)
{
   Compiler::globalStrings().add(value, true, false);
   if (kind == KindInt || kind == KindFloat)
   {
      fVal = Compiler::stringToNumber(value, dbgFileName, dbgLineNumber);
      if (kind == KindFloat)
         index = Compiler::currentFloats().add(fVal);
   }
   return kind == KindNone ? 0 : 2;
}

U32 ConstantNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   if (kind == KindString)
   {
      code[ip++] = Op::LoadIdentifier;
      return emitIdentifier(code, ip, value);
   }
   return emitConstant(code, ip, kind, U32(scriptFloatToS32(fVal)), index, Op::Invalid, 0);
}

U32 VarNode::measure(U32 kind)
{
   if (kind == KindNone)
      return 0;
   Compiler::noteIdentifier(varName);
   return arrayIndex ? arrayNameWords(arrayIndex) + 1 : 3;
}

U32 VarNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   if (kind == KindNone)
      return ip;
   if (arrayIndex)
      ip = emitArrayName(code, ip, varName, arrayIndex, Op::SelectArrayVariable);
   else
   {
      code[ip++] = Op::SelectVariable;
      ip = emitIdentifier(code, ip, varName);
   }
   code[ip++] = loadVariableOp(kind);
   return ip;
}

U32 TTagDerefNode::measure(U32 kind)
{
   return expr->measure(kind);
}

U32 TTagDerefNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   return expr->emit(code, ip, kind);
}

U32 IntUnaryExprNode::measure(U32 kind)
{
   const U32 prefer = expr->preferredKind();
   integer = !(op == '!' && (prefer == KindFloat || prefer == KindString));
   return expr->measure(integer ? KindInt : KindFloat) + 1 + conversionWords(kind, KindInt);
}

U32 IntUnaryExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = expr->emit(code, ip, integer ? KindInt : KindFloat);
   if (op == '!')
      code[ip++] = integer ? Op::LogicalNot : Op::FloatNot;
   else
      code[ip++] = Op::BitNot;
   return emitConversion(code, ip, kind, KindInt);
}

U32 FloatUnaryExprNode::measure(U32 kind)
{
   return expr->measure(KindFloat) + 1 + conversionWords(kind, KindFloat);
}

U32 FloatUnaryExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = expr->emit(code, ip, KindFloat);
   code[ip++] = Op::Negate;
   return emitConversion(code, ip, kind, KindFloat);
}

U32 ConditionalExprNode::preferredKind()
{
   return trueExpr->preferredKind();
}

U32 ConditionalExprNode::measure(U32 kind)
{
   integer = testKind(testExpr) == KindInt;
   return testExpr->measure(integer ? KindInt : KindFloat) + 2 + trueExpr->measure(kind) + 2 +
          falseExpr->measure(kind);
}

U32 ConditionalExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = testExpr->emit(code, ip, integer ? KindInt : KindFloat);
   code[ip++] = integer ? Op::JumpIfZero : Op::JumpIfFloatZero;
   const U32 falseJump = ip++;
   ip = trueExpr->emit(code, ip, kind);
   code[ip++] = Op::Jump;
   const U32 endJump = ip++;
   code[falseJump] = ip;
   ip = falseExpr->emit(code, ip, kind);
   code[endJump] = ip;
   return ip;
}

U32 AssignExprNode::preferredKind()
{
   return expr->preferredKind();
}

U32 AssignExprNode::measure(U32 kind)
{
   subKind = expr->preferredKind();
   if (subKind == KindNone)
      subKind = kind == KindNone ? U32(KindString) : kind;
   Compiler::noteIdentifier(varName);
   U32 words = expr->measure(subKind);
   if (arrayIndex)
      words += arrayNameWords(arrayIndex) + (subKind == KindString ? 2 : 0);
   else
      words += 2;
   return words + 1 + conversionWords(kind, subKind);
}

U32 AssignExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = expr->emit(code, ip, subKind);
   if (arrayIndex)
   {
      // A string value stays on the string stack while the name is built after it.
      if (subKind == KindString)
         code[ip++] = Op::AdvanceString;
      ip = emitArrayName(code, ip, varName, arrayIndex, Op::SelectArrayVariableCreate);
      if (subKind == KindString)
         code[ip++] = Op::TerminateRewindString;
   }
   else
   {
      code[ip++] = Op::SelectVariableCreate;
      ip = emitIdentifier(code, ip, varName);
   }
   code[ip++] = storeVariableOp(subKind);
   return emitConversion(code, ip, kind, subKind);
}

U32 AssignOpExprNode::preferredKind()
{
   assignOperator(op, &operand, &subKind);
   return subKind;
}

U32 AssignOpExprNode::measure(U32 kind)
{
   assignOperator(op, &operand, &subKind);
   Compiler::noteIdentifier(varName);
   U32 words = expr->measure(subKind);
   words += arrayIndex ? arrayNameWords(arrayIndex) : 2;
   return words + 3 + conversionWords(kind, subKind);
}

U32 AssignOpExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = expr->emit(code, ip, subKind);
   if (arrayIndex)
      ip = emitArrayName(code, ip, varName, arrayIndex, Op::SelectArrayVariableCreate);
   else
   {
      code[ip++] = Op::SelectVariableCreate;
      ip = emitIdentifier(code, ip, varName);
   }
   code[ip++] = subKind == KindInt ? Op::LoadVariableInt : Op::LoadVariableFloat;
   code[ip++] = operand;
   code[ip++] = subKind == KindInt ? Op::StoreVariableInt : Op::StoreVariableFloat;
   return emitConversion(code, ip, kind, subKind);
}

U32 FloatBinaryExprNode::measure(U32 kind)
{
   return right->measure(KindFloat) + left->measure(KindFloat) + 1 + conversionWords(kind, KindFloat);
}

U32 FloatBinaryExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = right->emit(code, ip, KindFloat);
   ip = left->emit(code, ip, KindFloat);
   switch (op)
   {
   case '+':
      code[ip++] = Op::Add;
      break;
   case '-':
      code[ip++] = Op::Subtract;
      break;
   case '*':
      code[ip++] = Op::Multiply;
      break;
   default:
      code[ip++] = Op::Divide;
      break;
   }
   return emitConversion(code, ip, kind, KindFloat);
}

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

U32 IntBinaryExprNode::measure(U32 kind)
{
   getSubKindOperand();
   U32 words;
   if (op == OpLogicalAnd || op == OpLogicalOr)
      words = left->measure(KindInt) + 2 + right->measure(KindInt);
   else
      words = right->measure(subKind) + left->measure(subKind) + 1;
   return words + conversionWords(kind, KindInt);
}

U32 IntBinaryExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   if (op == OpLogicalAnd || op == OpLogicalOr)
   {
      // The deciding operand's value is the result: jump past the right side keeping it.
      ip = left->emit(code, ip, KindInt);
      code[ip++] = operand;
      const U32 endJump = ip++;
      ip = right->emit(code, ip, KindInt);
      code[endJump] = ip;
   }
   else
   {
      ip = right->emit(code, ip, subKind);
      ip = left->emit(code, ip, subKind);
      code[ip++] = operand;
   }
   return emitConversion(code, ip, kind, KindInt);
}

U32 StreqExprNode::measure(U32 kind)
{
   return left->measure(KindString) + 1 + right->measure(KindString) + 1 + (eq ? 0 : 1) +
          conversionWords(kind, KindInt);
}

U32 StreqExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = left->emit(code, ip, KindString);
   code[ip++] = Op::AdvanceStringTerminate;
   ip = right->emit(code, ip, KindString);
   code[ip++] = Op::CompareString;
   if (!eq)
      code[ip++] = Op::LogicalNot;
   return emitConversion(code, ip, kind, KindInt);
}

U32 StrcatExprNode::measure(U32 kind)
{
   return left->measure(KindString) + (appendChar ? 2 : 1) + right->measure(KindString) + 1 +
          conversionWords(kind, KindString);
}

U32 StrcatExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = left->emit(code, ip, KindString);
   if (appendChar)
   {
      code[ip++] = Op::AdvanceStringAppendChar;
      code[ip++] = U32(appendChar);
   }
   else
      code[ip++] = Op::AdvanceString;
   ip = right->emit(code, ip, KindString);
   code[ip++] = Op::RewindString;
   return emitConversion(code, ip, kind, KindString);
}

U32 CommaCatExprNode::measure(U32 kind)
{
   if (kind == KindInt || kind == KindFloat)
      Con::warnf("%s (%d): converting comma string to a number... probably wrong.", fileText(dbgFileName),
                 dbgLineNumber);
   return left->measure(KindString) + 1 + right->measure(KindString) + 1 + conversionWords(kind, KindString);
}

U32 CommaCatExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = left->emit(code, ip, KindString);
   code[ip++] = Op::AdvanceStringComma;
   ip = right->emit(code, ip, KindString);
   code[ip++] = Op::RewindString;
   return emitConversion(code, ip, kind, KindString);
}

U32 FuncCallExprNode::measure(U32 kind)
{
   Compiler::noteIdentifier(funcName);
   Compiler::noteIdentifier(nameSpace);
   U32 words = 1;
   for (ExprNode* walk = args; walk; walk = nextExpr(walk))
      words += walk->measure(KindString) + 1;
   return words + 4 + conversionWords(kind, KindString);
}

U32 FuncCallExprNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   code[ip++] = Op::PushFrame;
   for (ExprNode* walk = args; walk; walk = nextExpr(walk))
   {
      ip = walk->emit(code, ip, KindString);
      code[ip++] = Op::PushArgument;
   }
   code[ip++] = callType == MethodCall || callType == ParentCall ? Op::Call : Op::CallResolve;
   ip = emitIdentifier(code, ip, funcName);
   ip = emitIdentifier(code, ip, nameSpace);
   code[ip++] = callType;
   return emitConversion(code, ip, kind, KindString);
}

U32 SlotAccessNode::measure(U32 kind)
{
   if (kind == KindNone)
      return 0;
   Compiler::noteIdentifier(slotName);
   return slotSelectWords(objectExpr, arrayExpr) + 1;
}

U32 SlotAccessNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   if (kind == KindNone)
      return ip;
   ip = emitSlotSelect(code, ip, objectExpr, arrayExpr, slotName);
   code[ip++] = loadFieldOp(kind);
   return ip;
}

U32 SlotAssignNode::measure(U32 kind)
{
   Compiler::noteIdentifier(slotName);
   U32 words = valueExpr->measure(KindString) + 1;
   if (objectExpr)
      words += slotSelectWords(objectExpr, arrayExpr);
   else
      words += 1 + 2 + (arrayExpr ? arrayExpr->measure(KindString) + 1 + 2 : 0);
   return words + 2 + conversionWords(kind, KindString);
}

U32 SlotAssignNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = valueExpr->emit(code, ip, KindString);
   code[ip++] = Op::AdvanceString;
   if (objectExpr)
      ip = emitSlotSelect(code, ip, objectExpr, arrayExpr, slotName);
   else
   {
      // Inside an object body: the object under construction.
      if (arrayExpr)
      {
         ip = arrayExpr->emit(code, ip, KindString);
         code[ip++] = Op::AdvanceString;
      }
      code[ip++] = Op::SelectNewObject;
      code[ip++] = Op::SelectField;
      ip = emitIdentifier(code, ip, slotName);
      if (arrayExpr)
      {
         code[ip++] = Op::TerminateRewindString;
         code[ip++] = Op::SelectFieldIndex;
      }
   }
   code[ip++] = Op::TerminateRewindString;
   code[ip++] = Op::StoreFieldString;
   return emitConversion(code, ip, kind, KindString);
}

U32 SlotAssignOpNode::preferredKind()
{
   assignOperator(op, &operand, &subKind);
   return subKind;
}

U32 SlotAssignOpNode::measure(U32 kind)
{
   assignOperator(op, &operand, &subKind);
   Compiler::noteIdentifier(slotName);
   return valueExpr->measure(subKind) + slotSelectWords(objectExpr, arrayExpr) + 3 + conversionWords(kind, subKind);
}

U32 SlotAssignOpNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   ip = valueExpr->emit(code, ip, subKind);
   ip = emitSlotSelect(code, ip, objectExpr, arrayExpr, slotName);
   code[ip++] = subKind == KindInt ? Op::LoadFieldInt : Op::LoadFieldFloat;
   code[ip++] = operand;
   code[ip++] = subKind == KindInt ? Op::StoreFieldInt : Op::StoreFieldFloat;
   return emitConversion(code, ip, kind, subKind);
}

U32 ObjectDeclNode::measureSubObject()
{
   Compiler::noteIdentifier(parentObject);
   U32 words = classNameExpr->measure(KindString) + objectNameExpr->measure(KindString);
   for (ExprNode* walk = argList; walk; walk = nextExpr(walk))
      words += walk->measure(KindString) + 1;
   for (StmtNode* walk = slotDecls; walk; walk = walk->next)
      words += static_cast<SlotAssignNode*>(walk)->measure(KindNone);
   for (StmtNode* walk = subObjects; walk; walk = walk->next)
      words += static_cast<ObjectDeclNode*>(walk)->measureSubObject();
   // PushFrame, two PushArguments, CreateObject with 3 operands, AddObject and EndObject with one.
   failOffset = words + 11;
   return failOffset;
}

U32 ObjectDeclNode::emitSubObject(CodeWord* code, U32 ip, bool root)
{
   const U32 start = ip;
   code[ip++] = Op::PushFrame;
   ip = classNameExpr->emit(code, ip, KindString);
   code[ip++] = Op::PushArgument;
   ip = objectNameExpr->emit(code, ip, KindString);
   code[ip++] = Op::PushArgument;
   for (ExprNode* walk = argList; walk; walk = nextExpr(walk))
   {
      ip = walk->emit(code, ip, KindString);
      code[ip++] = Op::PushArgument;
   }
   code[ip++] = Op::CreateObject;
   ip = emitIdentifier(code, ip, parentObject);
   code[ip++] = structDecl ? 1 : 0;
   code[ip++] = start + failOffset;
   for (StmtNode* walk = slotDecls; walk; walk = walk->next)
      ip = static_cast<SlotAssignNode*>(walk)->emit(code, ip, KindNone);
   code[ip++] = Op::AddObject;
   code[ip++] = root ? 1 : 0;
   for (StmtNode* walk = subObjects; walk; walk = walk->next)
      ip = static_cast<ObjectDeclNode*>(walk)->emitSubObject(code, ip, false);
   code[ip++] = Op::EndObject;
   code[ip++] = root || structDecl ? 1 : 0;
   return ip;
}

U32 ObjectDeclNode::measure(U32 kind)
{
   return 2 + measureSubObject() + conversionWords(kind, KindInt);
}

U32 ObjectDeclNode::emit(CodeWord* code, U32 ip, U32 kind)
{
   code[ip++] = Op::LoadInt;
   code[ip++] = 0;
   ip = emitSubObject(code, ip, true);
   return emitConversion(code, ip, kind, KindInt);
}
