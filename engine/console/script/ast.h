#pragma once
// Syntax tree of the script language. The parser builds it; two passes turn it into
// byte code: `measure` computes each node's exact word count (fixing jump offsets,
// value kinds and table slots) and `emit` writes the words into an array of that size.
// Nodes live in the compiler's chunk allocator and are dropped with it (no destructors run).
#include "console/script/codeBlock.h"
#include "core/stringTable.h"
#include "platform/types.h"

struct ExprNode;
struct VarNode;
struct SlotAssignNode;
struct ObjectDeclNode;

/// Operator codes stored in nodes: single-character operators are their character,
/// the longer ones the codes below.
enum OperatorCode : S32
{
   OpEqual = 256, ///< ==
   OpNotEqual,    ///< !=
   OpLessEqual,   ///< <=
   OpGreaterEqual,///< >=
   OpLogicalAnd,  ///< &&
   OpLogicalOr,   ///< ||
   OpShiftLeft,   ///< <<
   OpShiftRight,  ///< >>
};

struct StmtNode
{
   StmtNode* next = nullptr;
   StringTableEntry dbgFileName = nullptr;
   S32 dbgLineNumber = 0;

   /// Links node behind the last element of this list.
   void append(StmtNode* node);

   virtual U32 measureStatement(U32 loopDepth);
   virtual U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint);
   virtual void assignPackage(StringTableEntry packageName);

protected:
   StmtNode();
   /// File and line of the scanner at this moment.
   void setPosition();
   /// One line entry, counted while measuring and stored while emitting, when line recording is on.
   void countLineEntry();
   void storeLineEntry(U32 ip);
};

U32 measureList(StmtNode* list, U32 loopDepth);
U32 emitList(StmtNode* list, CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint);

struct BreakStmtNode : StmtNode
{
   bool dropped = false; ///< outside a loop: warned about and left out
   static BreakStmtNode* make();
   U32 measureStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint) override;
};

struct ContinueStmtNode : StmtNode
{
   bool dropped = false;
   static ContinueStmtNode* make();
   U32 measureStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint) override;
};

struct ReturnStmtNode : StmtNode
{
   ExprNode* expr = nullptr;
   static ReturnStmtNode* make(ExprNode* expr);
   U32 measureStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint) override;
};

struct IfStmtNode : StmtNode
{
   ExprNode* testExpr = nullptr;
   StmtNode* ifBlock = nullptr;
   StmtNode* elseBlock = nullptr;
   U32 endifOffset = 0;
   U32 elseOffset = 0;
   bool integer = false;
   bool propagate = false; ///< the else-part is the next case of a switch

   static IfStmtNode* make(S32 lineNumber, ExprNode* testExpr, StmtNode* ifBlock, StmtNode* elseBlock,
                           bool propagate);
   /// Turns a chain of case nodes (whose tests hold the case values) into comparisons
   /// with the switch expression: string comparisons for `switch$`, numeric ones for `switch`.
   void propagateSwitchExpr(ExprNode* switchExpr, bool string);
   U32 measureStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint) override;
};

struct LoopStmtNode : StmtNode
{
   ExprNode* testExpr = nullptr;
   ExprNode* initExpr = nullptr;
   ExprNode* endLoopExpr = nullptr;
   StmtNode* loopBlock = nullptr;
   U32 breakOffset = 0;
   U32 continueOffset = 0;
   U32 loopBlockStartOffset = 0;
   bool integer = false;

   static LoopStmtNode* make(S32 lineNumber, ExprNode* initExpr, ExprNode* testExpr, ExprNode* endLoopExpr,
                             StmtNode* loopBlock);
   U32 measureStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint) override;
};

struct FunctionDeclStmtNode : StmtNode
{
   StringTableEntry fnName = nullptr;
   StringTableEntry nameSpace = nullptr;
   StringTableEntry package = nullptr;
   VarNode* args = nullptr;
   StmtNode* stmts = nullptr;
   U32 endOffset = 0;
   U32 argc = 0;

   static FunctionDeclStmtNode* make(StringTableEntry fnName, StringTableEntry nameSpace, VarNode* args,
                                     StmtNode* stmts);
   U32 measureStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint) override;
   void assignPackage(StringTableEntry packageName) override;
};

/// Code generation recurses once per level of an expression. Nesting inside brackets is
/// bounded by the parser's stack, but a chain of left-associative operators (a + b + c ...)
/// is not, so the depth of every expression is counted and bounded here.
constexpr U32 MaxExpressionDepth = 4096;
/// Set when a node deeper than MaxExpressionDepth was made since the last clear.
bool expressionTooDeep();
void clearExpressionTooDeep();

struct ExprNode : StmtNode
{
   U32 depth = 1; ///< levels of expression nodes from here down

   /// An expression used as a statement is evaluated for no value.
   U32 measureStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint) override;

   virtual U32 measure(U32 kind) = 0;
   virtual U32 emit(CodeWord* code, U32 ip, U32 kind) = 0;
   virtual U32 preferredKind() = 0;
};

struct IntNode : ExprNode
{
   S32 value = 0;
   U32 index = 0; ///< float or string table slot
   static IntNode* make(S32 value);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct FloatNode : ExprNode
{
   F64 value = 0;
   U32 index = 0;
   static FloatNode* make(F64 value);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindFloat; }
};

struct StrConstNode : ExprNode
{
   char* str = nullptr;
   F64 fVal = 0;
   U32 index = 0;
   bool tag = false;
   static StrConstNode* make(const char* str, bool tag);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

/// An identifier used as a value.
struct ConstantNode : ExprNode
{
   StringTableEntry value = nullptr;
   F64 fVal = 0;
   U32 index = 0;
   static ConstantNode* make(StringTableEntry value);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

struct VarNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* arrayIndex = nullptr;
   static VarNode* make(StringTableEntry varName, ExprNode* arrayIndex);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindNone; }
};

struct IntUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   bool integer = false;
   static IntUnaryExprNode* make(S32 op, ExprNode* expr);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct FloatUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   static FloatUnaryExprNode* make(S32 op, ExprNode* expr);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindFloat; }
};

struct ConditionalExprNode : ExprNode
{
   ExprNode* testExpr = nullptr;
   ExprNode* trueExpr = nullptr;
   ExprNode* falseExpr = nullptr;
   bool integer = false;
   static ConditionalExprNode* make(ExprNode* testExpr, ExprNode* trueExpr, ExprNode* falseExpr);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override;
};

struct AssignExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* expr = nullptr;
   ExprNode* arrayIndex = nullptr;
   U32 subKind = KindNone;
   static AssignExprNode* make(StringTableEntry varName, ExprNode* arrayIndex, ExprNode* expr);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override;
};

struct AssignOpExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* expr = nullptr;
   ExprNode* arrayIndex = nullptr;
   S32 op = 0;
   U32 operand = 0; ///< the instruction
   U32 subKind = KindNone;
   static AssignOpExprNode* make(StringTableEntry varName, ExprNode* arrayIndex, ExprNode* expr, S32 op);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override;
};

struct FuncCallExprNode : ExprNode
{
   enum CallKind : U32
   {
      FunctionCall = 0,
      MethodCall = 1,
      ParentCall = 2,
   };
   StringTableEntry funcName = nullptr;
   StringTableEntry nameSpace = nullptr;
   ExprNode* args = nullptr;
   U32 callType = FunctionCall;
   static FuncCallExprNode* make(StringTableEntry funcName, StringTableEntry nameSpace, ExprNode* args,
                                 bool dot);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

struct SlotAccessNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* arrayExpr = nullptr;
   StringTableEntry slotName = nullptr;
   static SlotAccessNode* make(ExprNode* objectExpr, ExprNode* arrayExpr, StringTableEntry slotName);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindNone; }
};

struct SlotAssignNode : ExprNode
{
   ExprNode* objectExpr = nullptr; ///< null inside an object body
   ExprNode* arrayExpr = nullptr;
   StringTableEntry slotName = nullptr;
   ExprNode* valueExpr = nullptr;
   static SlotAssignNode* make(ExprNode* objectExpr, ExprNode* arrayExpr, StringTableEntry slotName,
                               ExprNode* valueExpr);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

struct SlotAssignOpNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* arrayExpr = nullptr;
   StringTableEntry slotName = nullptr;
   S32 op = 0;
   ExprNode* valueExpr = nullptr;
   U32 operand = 0;
   U32 subKind = KindNone;
   static SlotAssignOpNode* make(ExprNode* objectExpr, ExprNode* arrayExpr, StringTableEntry slotName, S32 op,
                                 ExprNode* valueExpr);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override;
};

struct ObjectDeclNode : ExprNode
{
   ExprNode* classNameExpr = nullptr;
   StringTableEntry parentObject = nullptr; ///< "" when there is none
   ExprNode* objectNameExpr = nullptr;
   ExprNode* argList = nullptr;
   SlotAssignNode* slotDecls = nullptr;
   ObjectDeclNode* subObjects = nullptr;
   bool structDecl = false; ///< a datablock
   U32 failOffset = 0;      ///< length of the object sequence

   static ObjectDeclNode* make(ExprNode* classNameExpr, ExprNode* objectNameExpr, ExprNode* argList,
                               StringTableEntry parentObject, SlotAssignNode* slotDecls,
                               ObjectDeclNode* subObjects, bool structDecl);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
   U32 measureSubObject();
   U32 emitSubObject(CodeWord* code, U32 ip, bool root);
};

/// Prefix `*`: yields its operand's value unchanged.
struct TTagDerefNode : ExprNode
{
   ExprNode* expr = nullptr;
   static TTagDerefNode* make(ExprNode* expr);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindNone; }
};

struct BinaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* left = nullptr;
   ExprNode* right = nullptr;
};

struct FloatBinaryExprNode : BinaryExprNode
{
   static FloatBinaryExprNode* make(S32 op, ExprNode* left, ExprNode* right);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindFloat; }
};

struct IntBinaryExprNode : BinaryExprNode
{
   U32 subKind = KindInt;
   U32 operand = 0;
   static IntBinaryExprNode* make(S32 op, ExprNode* left, ExprNode* right);
   void getSubKindOperand();
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct StreqExprNode : BinaryExprNode
{
   bool eq = true;
   static StreqExprNode* make(ExprNode* left, ExprNode* right, bool eq);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct StrcatExprNode : BinaryExprNode
{
   S32 appendChar = 0;
   static StrcatExprNode* make(ExprNode* left, ExprNode* right, S32 appendChar);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

/// `a, b` inside an array index: joined with an underscore.
struct CommaCatExprNode : BinaryExprNode
{
   static CommaCatExprNode* make(ExprNode* left, ExprNode* right);
   U32 measure(U32 kind) override;
   U32 emit(CodeWord* code, U32 ip, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};
