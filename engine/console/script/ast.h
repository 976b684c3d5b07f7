#pragma once
// Syntax tree of the script language. The parser builds it; code generation runs the
// same emit functions twice: into a counting sink (which sizes the code and fills the
// tables) and into a writing sink over an array of that size (see CodeSink).
// Nodes live in the compiler's chunk allocator and are dropped with it (no destructors run).
#include "console/script/codeBlock.h"
#include "console/script/compiler.h"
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

/// Where code generation puts its words. The counting run (the first over a program)
/// only advances the position; it is also the run that fills the string and float tables,
/// notes identifiers and warns. The writing run stores the words into an array of the
/// counted size. Both runs go through the same emit functions, so the sizes agree.
class CodeSink
{
public:
   /// A counting sink.
   CodeSink() = default;
   /// A writing sink over `size` words; a run that disagreed with its count stores nothing
   /// past them (Compiler::emitProgram reports it).
   CodeSink(CodeWord* code, U32 size) : mCode(code), mSize(size) {}

   bool counting() const { return !mCode; }
   U32 ip() const { return mIp; }

   void put(CodeWord word)
   {
      if (mIp < mSize)
         mCode[mIp] = word;
      ++mIp;
   }
   /// An identifier operand (Compiler::identifierOperand); the counting run notes
   /// identifiers itself, in the order the tables expect.
   void putIdentifier(StringTableEntry identifier)
   {
      if (mIp < mSize)
         mCode[mIp] = Compiler::identifierOperand(identifier, mIp);
      ++mIp;
   }
   /// A forward jump target not known yet: its position, for patchHere.
   U32 placeholder()
   {
      put(0);
      return mIp - 1;
   }
   /// Makes the target at `at` the current position.
   void patchHere(U32 at)
   {
      if (at < mSize)
         mCode[at] = mIp;
   }
   /// On a counting run: words the writing run emits again from code already counted.
   void skip(U32 count) { mIp += count; }
   /// A line entry for the statement at the current position (when line recording is on).
   void lineEntry(S32 line)
   {
      if (mCode)
         Compiler::storeLineEntry(U32(line), mIp);
      else
         Compiler::countLineEntry();
   }

private:
   CodeWord* mCode = nullptr;
   U32 mSize = 0;
   U32 mIp = 0;
};

/// Targets of break and continue inside a loop body.
struct LoopTargets
{
   U32 continuePoint;
   U32 breakPoint;
};

struct StmtNode
{
   StmtNode* next = nullptr;
   StringTableEntry dbgFileName = nullptr;
   S32 dbgLineNumber = 0;

   /// Links node behind the last element of this list.
   void append(StmtNode* node);

   /// loop is null outside a loop body (inside a function body too).
   virtual void emitStatement(CodeSink& out, const LoopTargets* loop);
   virtual void assignPackage(StringTableEntry packageName);

protected:
   StmtNode();
   /// File and line of the scanner at this moment.
   void setPosition();
};

void emitList(StmtNode* list, CodeSink& out, const LoopTargets* loop);

struct BreakStmtNode : StmtNode
{
   /// Outside a loop it is warned about and left out.
   static BreakStmtNode* make();
   void emitStatement(CodeSink& out, const LoopTargets* loop) override;
};

struct ContinueStmtNode : StmtNode
{
   static ContinueStmtNode* make();
   void emitStatement(CodeSink& out, const LoopTargets* loop) override;
};

struct ReturnStmtNode : StmtNode
{
   ExprNode* expr = nullptr;
   static ReturnStmtNode* make(ExprNode* expr);
   void emitStatement(CodeSink& out, const LoopTargets* loop) override;
};

struct IfStmtNode : StmtNode
{
   ExprNode* testExpr = nullptr;
   StmtNode* ifBlock = nullptr;
   StmtNode* elseBlock = nullptr;
   bool propagate = false; ///< the else-part is the next case of a switch

   static IfStmtNode* make(S32 lineNumber, ExprNode* testExpr, StmtNode* ifBlock, StmtNode* elseBlock,
                           bool propagate);
   /// Turns a chain of case nodes (whose tests hold the case values) into comparisons
   /// with the switch expression: string comparisons for `switch$`, numeric ones for `switch`.
   void propagateSwitchExpr(ExprNode* switchExpr, bool string);
   void emitStatement(CodeSink& out, const LoopTargets* loop) override;
};

struct LoopStmtNode : StmtNode
{
   ExprNode* testExpr = nullptr;
   ExprNode* initExpr = nullptr;
   ExprNode* endLoopExpr = nullptr;
   StmtNode* loopBlock = nullptr;
   /// Offsets from the loop's start, recorded on every run: the writing run's break and
   /// continue targets are the counting run's.
   U32 breakOffset = 0;
   U32 continueOffset = 0;

   static LoopStmtNode* make(S32 lineNumber, ExprNode* initExpr, ExprNode* testExpr, ExprNode* endLoopExpr,
                             StmtNode* loopBlock);
   void emitStatement(CodeSink& out, const LoopTargets* loop) override;
};

struct FunctionDeclStmtNode : StmtNode
{
   StringTableEntry fnName = nullptr;
   StringTableEntry nameSpace = nullptr;
   StringTableEntry package = nullptr;
   VarNode* args = nullptr;
   StmtNode* stmts = nullptr;

   static FunctionDeclStmtNode* make(StringTableEntry fnName, StringTableEntry nameSpace, VarNode* args,
                                     StmtNode* stmts);
   void emitStatement(CodeSink& out, const LoopTargets* loop) override;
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
   void emitStatement(CodeSink& out, const LoopTargets* loop) override;

   /// The code that leaves the value in `kind` (no value for KindNone).
   virtual void emit(CodeSink& out, U32 kind) = 0;
   virtual U32 preferredKind() = 0;
};

struct IntNode : ExprNode
{
   S32 value = 0;
   U32 index = 0; ///< float or string table slot
   static IntNode* make(S32 value);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct FloatNode : ExprNode
{
   F64 value = 0;
   U32 index = 0;
   static FloatNode* make(F64 value);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindFloat; }
};

struct StrConstNode : ExprNode
{
   char* str = nullptr;
   F64 fVal = 0;
   U32 index = 0;
   bool tag = false;
   static StrConstNode* make(const char* str, bool tag);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

/// An identifier used as a value.
struct ConstantNode : ExprNode
{
   StringTableEntry value = nullptr;
   F64 fVal = 0;
   U32 index = 0;
   static ConstantNode* make(StringTableEntry value);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

struct VarNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* arrayIndex = nullptr;
   static VarNode* make(StringTableEntry varName, ExprNode* arrayIndex);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindNone; }
};

struct IntUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   static IntUnaryExprNode* make(S32 op, ExprNode* expr);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct FloatUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   static FloatUnaryExprNode* make(S32 op, ExprNode* expr);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindFloat; }
};

struct ConditionalExprNode : ExprNode
{
   ExprNode* testExpr = nullptr;
   ExprNode* trueExpr = nullptr;
   ExprNode* falseExpr = nullptr;
   static ConditionalExprNode* make(ExprNode* testExpr, ExprNode* trueExpr, ExprNode* falseExpr);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override;
};

struct AssignExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* expr = nullptr;
   ExprNode* arrayIndex = nullptr;
   U32 subKind = KindNone;
   static AssignExprNode* make(StringTableEntry varName, ExprNode* arrayIndex, ExprNode* expr);
   void emit(CodeSink& out, U32 kind) override;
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
   void emit(CodeSink& out, U32 kind) override;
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
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

struct SlotAccessNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* arrayExpr = nullptr;
   StringTableEntry slotName = nullptr;
   static SlotAccessNode* make(ExprNode* objectExpr, ExprNode* arrayExpr, StringTableEntry slotName);
   void emit(CodeSink& out, U32 kind) override;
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
   void emit(CodeSink& out, U32 kind) override;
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
   void emit(CodeSink& out, U32 kind) override;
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

   static ObjectDeclNode* make(ExprNode* classNameExpr, ExprNode* objectNameExpr, ExprNode* argList,
                               StringTableEntry parentObject, SlotAssignNode* slotDecls,
                               ObjectDeclNode* subObjects, bool structDecl);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
   void emitSubObject(CodeSink& out, bool root);
};

/// Prefix `*`: yields its operand's value unchanged.
struct TTagDerefNode : ExprNode
{
   ExprNode* expr = nullptr;
   static TTagDerefNode* make(ExprNode* expr);
   void emit(CodeSink& out, U32 kind) override;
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
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindFloat; }
};

struct IntBinaryExprNode : BinaryExprNode
{
   U32 subKind = KindInt;
   U32 operand = 0;
   static IntBinaryExprNode* make(S32 op, ExprNode* left, ExprNode* right);
   void getSubKindOperand();
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct StreqExprNode : BinaryExprNode
{
   bool eq = true;
   static StreqExprNode* make(ExprNode* left, ExprNode* right, bool eq);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindInt; }
};

struct StrcatExprNode : BinaryExprNode
{
   S32 appendChar = 0;
   static StrcatExprNode* make(ExprNode* left, ExprNode* right, S32 appendChar);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};

/// `a, b` inside an array index: joined with an underscore.
struct CommaCatExprNode : BinaryExprNode
{
   static CommaCatExprNode* make(ExprNode* left, ExprNode* right);
   void emit(CodeSink& out, U32 kind) override;
   U32 preferredKind() override { return KindString; }
};
