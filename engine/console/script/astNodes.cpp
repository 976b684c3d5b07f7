// Syntax node factories and the switch rewriting done while parsing.
#include "console/script/ast.h"

#include "console/script/compiler.h"
#include "console/script/lexer.h"
#include "platform/platform.h"

#include <initializer_list>
#include <new>

namespace
{
// Builds a node in memory taken from Compiler::alloc. The StmtNode constructor runs as part of
// this and stamps the node with the current source position.
template <class T> T* newNode()
{
   return new (Compiler::alloc(sizeof(T))) T();
}

// Set by setDepth and left set until clearExpressionTooDeep, so one expression that is too deep is
// remembered however many nodes are built after it.
bool tooDeep = false;

/// Depth of a node over its children (any of them may be null).
template <class... Children> void setDepth(ExprNode* node, const Children*... children)
{
   // One more than the deepest child: children of depth 2 and 5 give 6, and a node whose children
   // are all null gets 1. Children must be complete before their parent, since depth is not
   // updated later.
   U32 depth = 0;
   for (const ExprNode* child : {static_cast<const ExprNode*>(children)...})
      if (child && child->depth > depth)
         depth = child->depth;
   node->depth = depth + 1;
   // The node is still built and returned. Going over the limit only raises the flag, which the
   // caller has to ask for through expressionTooDeep.
   if (node->depth > MaxExpressionDepth)
      tooDeep = true;
}

/// The deepest expression of a list linked through next.
const ExprNode* deepest(const ExprNode* list)
{
   // Stays null for an empty list, which setDepth accepts as a missing child. The members do not
   // nest in each other, so the largest depth counts and not the sum.
   const ExprNode* deepestNode = nullptr;
   for (const StmtNode* walk = list; walk; walk = walk->next)
   {
      const ExprNode* expr = static_cast<const ExprNode*>(walk);
      if (!deepestNode || expr->depth > deepestNode->depth)
         deepestNode = expr;
   }
   return deepestNode;
}

ExprNode* switchComparison(ExprNode* switchExpr, ExprNode* value, bool string)
{
   // A text switch compares strings. Otherwise the numeric comparison is used, which reads both
   // sides as floats.
   if (string)
      return StreqExprNode::make(switchExpr, value, true);
   return IntBinaryExprNode::make(OpEqual, switchExpr, value);
}

/// The OR of comparisons between the switch expression and each case value, nested to the
/// right: one value gives a single comparison, more give (first || (second || ...)).
ExprNode* buildSwitchTest(ExprNode* values, ExprNode* switchExpr, bool string)
{
   // Reverse the value list, then fold from the last value back to the first.
   ExprNode* reversed = nullptr;
   // Relinks the nodes in place, so the caller's list no longer exists in its old order
   // afterwards.
   while (values)
   {
      ExprNode* next = static_cast<ExprNode*>(values->next);
      values->next = reversed;
      reversed = values;
      values = next;
   }
   ExprNode* test = nullptr;
   while (reversed)
   {
      ExprNode* value = reversed;
      reversed = static_cast<ExprNode*>(reversed->next);
      // The value becomes an operand of a comparison here and must not drag the rest of the list
      // along through next.
      value->next = nullptr;
      // The same switch expression node is shared by all comparisons, so its code is emitted, and
      // may run, once for each case value.
      ExprNode* comparison = switchComparison(switchExpr, value, string);
      // Values 1, 2, 3 arrive as 3, 2, 1 and fold into (x == 1 || (x == 2 || x == 3)), so they are
      // tested in source order and the first match ends the test. Each further value adds a level
      // of depth that counts towards MaxExpressionDepth.
      test = test ? IntBinaryExprNode::make(OpLogicalOr, comparison, test) : comparison;
   }
   return test;
}
}

bool expressionTooDeep()
{
   return tooDeep;
}

void clearExpressionTooDeep()
{
   tooDeep = false;
}

StmtNode::StmtNode()
{
   setPosition();
}

// Records where the lexer stands when the node is built. For a statement made after its body was
// read, that is already past its first line, which is why the if and loop factories take a line
// number.
void StmtNode::setPosition()
{
   dbgFileName = getCurrentFile();
   dbgLineNumber = getCurrentLine();
}

void StmtNode::append(StmtNode* node)
{
   // Walks to the end on each call, so the cost grows with the list. The appended node may itself
   // head a list, which is then joined whole, but it must not be in this list already, or the list
   // would loop.
   StmtNode* walk = this;
   while (walk->next)
      walk = walk->next;
   walk->next = node;
}

void StmtNode::assignPackage(StringTableEntry)
{
}

// Of the node classes here, function declarations alone keep the package. It has to be set before
// code generation, which writes it as an operand of the declaration.
void FunctionDeclStmtNode::assignPackage(StringTableEntry packageName)
{
   package = packageName;
}

//---------------------------------------------------------------------------------------

BreakStmtNode* BreakStmtNode::make()
{
   return newNode<BreakStmtNode>();
}

ContinueStmtNode* ContinueStmtNode::make()
{
   return newNode<ContinueStmtNode>();
}

ReturnStmtNode* ReturnStmtNode::make(ExprNode* expr)
{
   ReturnStmtNode* node = newNode<ReturnStmtNode>();
   node->expr = expr;
   return node;
}

IfStmtNode* IfStmtNode::make(S32 lineNumber, ExprNode* testExpr, StmtNode* ifBlock, StmtNode* elseBlock,
                             bool propagate)
{
   IfStmtNode* node = newNode<IfStmtNode>();
   node->dbgLineNumber = lineNumber;
   // For a case of a switch this holds the linked list of case values at first.
   // propagateSwitchExpr has to turn it into a real test before any code is emitted.
   node->testExpr = testExpr;
   node->ifBlock = ifBlock;
   node->elseBlock = elseBlock;
   node->propagate = propagate;
   return node;
}

// Rewrites one case and then goes down the else chain to the following ones. It must run just once
// per chain, because it replaces the value list with the finished test.
void IfStmtNode::propagateSwitchExpr(ExprNode* switchExpr, bool string)
{
   testExpr = buildSwitchTest(testExpr, switchExpr, string);
   // The cast is valid only because propagate promises that the else block is the IfStmtNode of
   // the next case. Any other else block, such as plain statements, must come with propagate
   // false.
   if (propagate && elseBlock)
      static_cast<IfStmtNode*>(elseBlock)->propagateSwitchExpr(switchExpr, string);
}

LoopStmtNode* LoopStmtNode::make(S32 lineNumber, ExprNode* initExpr, ExprNode* testExpr, ExprNode* endLoopExpr,
                                 StmtNode* loopBlock)
{
   LoopStmtNode* node = newNode<LoopStmtNode>();
   node->dbgLineNumber = lineNumber;
   // The test is required, since emission uses it without a check. The initializer and the step
   // may be null.
   node->testExpr = testExpr;
   node->initExpr = initExpr;
   node->endLoopExpr = endLoopExpr;
   node->loopBlock = loopBlock;
   return node;
}

FunctionDeclStmtNode* FunctionDeclStmtNode::make(StringTableEntry fnName, StringTableEntry nameSpace, VarNode* args,
                                                 StmtNode* stmts)
{
   // The package is not a parameter here and is filled in later through assignPackage.
   FunctionDeclStmtNode* node = newNode<FunctionDeclStmtNode>();
   node->fnName = fnName;
   node->nameSpace = nameSpace;
   node->args = args;
   node->stmts = stmts;
   return node;
}

//---------------------------------------------------------------------------------------

IntNode* IntNode::make(S32 value)
{
   IntNode* node = newNode<IntNode>();
   node->value = value;
   return node;
}

FloatNode* FloatNode::make(F64 value)
{
   FloatNode* node = newNode<FloatNode>();
   node->value = value;
   return node;
}

StrConstNode* StrConstNode::make(const char* str, bool tag)
{
   StrConstNode* node = newNode<StrConstNode>();
   // The text is copied, so the node does not depend on the caller's buffer staying unchanged.
   node->str = Compiler::copyString(str);
   node->tag = tag;
   return node;
}

ConstantNode* ConstantNode::make(StringTableEntry value)
{
   ConstantNode* node = newNode<ConstantNode>();
   node->value = value;
   return node;
}

VarNode* VarNode::make(StringTableEntry varName, ExprNode* arrayIndex)
{
   VarNode* node = newNode<VarNode>();
   node->varName = varName;
   // Null for a plain variable. Emission uses this to choose between selecting by name alone and
   // building an array name.
   node->arrayIndex = arrayIndex;
   setDepth(node, arrayIndex);
   return node;
}

IntUnaryExprNode* IntUnaryExprNode::make(S32 op, ExprNode* expr)
{
   IntUnaryExprNode* node = newNode<IntUnaryExprNode>();
   node->op = op;
   node->expr = expr;
   setDepth(node, expr);
   return node;
}

FloatUnaryExprNode* FloatUnaryExprNode::make(S32 op, ExprNode* expr)
{
   FloatUnaryExprNode* node = newNode<FloatUnaryExprNode>();
   node->op = op;
   node->expr = expr;
   setDepth(node, expr);
   return node;
}

ConditionalExprNode* ConditionalExprNode::make(ExprNode* testExpr, ExprNode* trueExpr, ExprNode* falseExpr)
{
   ConditionalExprNode* node = newNode<ConditionalExprNode>();
   node->testExpr = testExpr;
   node->trueExpr = trueExpr;
   node->falseExpr = falseExpr;
   setDepth(node, testExpr, trueExpr, falseExpr);
   return node;
}

AssignExprNode* AssignExprNode::make(StringTableEntry varName, ExprNode* arrayIndex, ExprNode* expr)
{
   AssignExprNode* node = newNode<AssignExprNode>();
   node->varName = varName;
   node->expr = expr;
   // The index is emitted after the value in the generated code, although it comes first in the
   // parameter list.
   node->arrayIndex = arrayIndex;
   setDepth(node, arrayIndex, expr);
   return node;
}

AssignOpExprNode* AssignOpExprNode::make(StringTableEntry varName, ExprNode* arrayIndex, ExprNode* expr, S32 op)
{
   AssignOpExprNode* node = newNode<AssignOpExprNode>();
   node->varName = varName;
   node->expr = expr;
   node->arrayIndex = arrayIndex;
   node->op = op;
   setDepth(node, arrayIndex, expr);
   return node;
}

FuncCallExprNode* FuncCallExprNode::make(StringTableEntry funcName, StringTableEntry nameSpace, ExprNode* args,
                                         bool dot)
{
   FuncCallExprNode* node = newNode<FuncCallExprNode>();
   node->funcName = funcName;
   node->nameSpace = nameSpace;
   node->args = args;
   // A dot call is a method call whatever the namespace says. Otherwise the namespace Parent, in
   // any letter case, makes a parent call, and a null namespace leads to a plain function call.
   if (dot)
      node->callType = MethodCall;
   else if (nameSpace && Platform::stricmp(nameSpace, "Parent") == 0)
      node->callType = ParentCall;
   else
      node->callType = FunctionCall;
   // Only the deepest argument matters, so many shallow arguments do not make a call deep.
   setDepth(node, deepest(args));
   return node;
}

SlotAccessNode* SlotAccessNode::make(ExprNode* objectExpr, ExprNode* arrayExpr, StringTableEntry slotName)
{
   SlotAccessNode* node = newNode<SlotAccessNode>();
   node->objectExpr = objectExpr;
   node->arrayExpr = arrayExpr;
   node->slotName = slotName;
   setDepth(node, objectExpr, arrayExpr);
   return node;
}

SlotAssignNode* SlotAssignNode::make(ExprNode* objectExpr, ExprNode* arrayExpr, StringTableEntry slotName,
                                     ExprNode* valueExpr)
{
   SlotAssignNode* node = newNode<SlotAssignNode>();
   // Null inside an object body, where the slot belongs to the object under construction. setDepth
   // accepts the null.
   node->objectExpr = objectExpr;
   node->arrayExpr = arrayExpr;
   node->slotName = slotName;
   node->valueExpr = valueExpr;
   setDepth(node, objectExpr, arrayExpr, valueExpr);
   return node;
}

SlotAssignOpNode* SlotAssignOpNode::make(ExprNode* objectExpr, ExprNode* arrayExpr, StringTableEntry slotName, S32 op,
                                         ExprNode* valueExpr)
{
   SlotAssignOpNode* node = newNode<SlotAssignOpNode>();
   node->objectExpr = objectExpr;
   node->arrayExpr = arrayExpr;
   node->slotName = slotName;
   node->op = op;
   // Evaluated as a number of the operator's kind when emitted, not as text like the value of a
   // plain slot assignment.
   node->valueExpr = valueExpr;
   setDepth(node, objectExpr, arrayExpr, valueExpr);
   return node;
}

ObjectDeclNode* ObjectDeclNode::make(ExprNode* classNameExpr, ExprNode* objectNameExpr, ExprNode* argList,
                                     StringTableEntry parentObject, SlotAssignNode* slotDecls,
                                     ObjectDeclNode* subObjects, bool structDecl)
{
   ObjectDeclNode* node = newNode<ObjectDeclNode>();
   node->classNameExpr = classNameExpr;
   // A missing parent is replaced by a string table entry, so code generation can note and write
   // it like any other identifier.
   node->parentObject = parentObject ? parentObject : StringTable->insert("");
   node->objectNameExpr = objectNameExpr;
   node->argList = argList;
   node->slotDecls = slotDecls;
   node->subObjects = subObjects;
   node->structDecl = structDecl;
   // Slots and sub-objects are not counted here. The slot assignments had their own depth checked
   // when they were built.
   setDepth(node, classNameExpr, objectNameExpr, deepest(argList));
   return node;
}

TTagDerefNode* TTagDerefNode::make(ExprNode* expr)
{
   TTagDerefNode* node = newNode<TTagDerefNode>();
   node->expr = expr;
   setDepth(node, expr);
   return node;
}

FloatBinaryExprNode* FloatBinaryExprNode::make(S32 op, ExprNode* left, ExprNode* right)
{
   FloatBinaryExprNode* node = newNode<FloatBinaryExprNode>();
   node->op = op;
   node->left = left;
   node->right = right;
   setDepth(node, left, right);
   return node;
}

IntBinaryExprNode* IntBinaryExprNode::make(S32 op, ExprNode* left, ExprNode* right)
{
   IntBinaryExprNode* node = newNode<IntBinaryExprNode>();
   // Also takes the comparisons and the logical operators. Their instruction and operand kind are
   // worked out from op when code is emitted.
   node->op = op;
   node->left = left;
   node->right = right;
   setDepth(node, left, right);
   return node;
}

StreqExprNode* StreqExprNode::make(ExprNode* left, ExprNode* right, bool eq)
{
   StreqExprNode* node = newNode<StreqExprNode>();
   node->left = left;
   node->right = right;
   // False gives the negated comparison, emitted as the same compare followed by a logical not.
   node->eq = eq;
   setDepth(node, left, right);
   return node;
}

StrcatExprNode* StrcatExprNode::make(ExprNode* left, ExprNode* right, S32 appendChar)
{
   StrcatExprNode* node = newNode<StrcatExprNode>();
   node->left = left;
   node->right = right;
   node->appendChar = appendChar;
   setDepth(node, left, right);
   return node;
}

CommaCatExprNode* CommaCatExprNode::make(ExprNode* left, ExprNode* right)
{
   CommaCatExprNode* node = newNode<CommaCatExprNode>();
   node->left = left;
   node->right = right;
   setDepth(node, left, right);
   return node;
}
