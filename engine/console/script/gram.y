%{
// Grammar of the script language. The scanner is hand-written (lexer.cpp); the
// parser builds the syntax tree of ast.h while it reduces and appends every complete
// top-level declaration to the statement list root.
#include "console/console.h"
#include "console/script/ast.h"
#include "console/script/compiler.h"
#include "console/script/lexer.h"
#include "console/script/parser.h"

#include <cstring>
#include <new>

// A rule value larger than a word lives in node memory, so that the value union stays one
// word: the parser copies a union on every reduction.
template <class T> static T* nodeValue(const T& value)
{
   return new (Compiler::alloc(sizeof(T))) T(value);
}

// One entry more than the 350 the stack may hold: bison reports exhaustion when a
// push fills the last slot, so the 351st entry is the one that overflows.
#define YYINITDEPTH 351
#define YYMAXDEPTH 351

// The prefixed name of yyerror collides with the prefixed error token.
#undef yyerror
#define yyerror parseError
static void parseError(const char* message);
%}

%code requires {
#include "console/script/ast.h"

/// The three parts of `object.slot[index]`.
struct SlotReference
{
   ExprNode* object;
   StringTableEntry slotName;
   ExprNode* index;
};

/// An assignment operator with its right-hand side (`++` and `--` carry 1).
struct CompoundOperator
{
   S32 op;
   ExprNode* expr;
};

/// Fields and sub-objects of an object body.
struct ObjectBody
{
   SlotAssignNode* slots;
   ObjectDeclNode* decls;
};
}

%define api.prefix {CMD}
%define parse.error simple
// The one conflict is the dangling else, which belongs to the nearest if (shift).
%expect 1

%union {
   S32 i;
   F64 f;
   char* str;
   StringTableEntry s;
   StmtNode* stmt;
   ExprNode* expr;
   SlotAssignNode* slist;
   VarNode* var;
   SlotReference* slot;
   ObjectBody* odcl;
   ObjectDeclNode* od;
   CompoundOperator* asn;
   IfStmtNode* ifnode;
}

%token <i> rwDEFINE rwDATABLOCK rwELSE rwWHILE rwIF rwFOR rwCONTINUE rwBREAK rwRETURN
%token <i> rwNEW rwCASE rwSWITCH rwSWITCHSTR rwDEFAULT rwPACKAGE rwCASEOR
%token ILLEGAL_TOKEN
%token <i> INTCONST
%token <str> STRATOM TAGATOM
%token <f> FLTCONST
%token <s> VAR IDENT
%token <i> opCAT
%token <i> opMINUSMINUS opPLUSPLUS opSTREQ opSTRNE opCOLONCOLON
%token <i> opSHL opSHR opEQ opNE opGE opLE opAND opOR
%token <i> opPLASN opMIASN opMLASN opDVASN opMODASN opANDASN opXORASN opORASN opSLASN opSRASN
%token <i> '+' '-' '*' '/' '<' '>' '=' '.' '|' '&' '%' '(' ')' ',' ':' ';' '{' '}' '^' '~' '!' '?' '[' ']'

%type <s> parent_block
%type <ifnode> case_block
%type <stmt> decl package_decl fn_decl_stmt fn_decl_list statement_list stmt stmt_block
%type <stmt> if_stmt while_stmt for_stmt switch_stmt datablock_decl expression_stmt
%type <expr> expr stmt_expr funcall_expr expr_list expr_list_decl aidx_expr
%type <expr> object_name object_args case_expr_list class_name_expr
%type <od> object_decl object_decl_list
%type <odcl> object_declare_block
%type <slist> slot_assign_list slot_assign
%type <slot> slot_acc
%type <var> var_list var_list_decl
%type <asn> assign_op_struct

%precedence '=' opPLASN opMIASN opMLASN opDVASN opMODASN opANDASN opXORASN opORASN opSLASN opSRASN
%left '?' ':'
%left opOR
%left opAND
%left '|'
%left '^'
%left '&'
%left opEQ opNE
%left '<' opLE '>' opGE
%left opCAT opSTREQ opSTRNE
%left opSHL opSHR
%left '+' '-'
%left '*' '/' '%'
%precedence '!' '~' UNARY
%precedence '.'

%%

start
   : decl_list
   ;

decl_list
   : %empty
   | decl_list decl
      {
         if (expressionTooDeep())
         {
            reportSyntaxError("Expression nesting too deep");
            YYABORT;
         }
         appendStatementRoot($2);
      }
   ;

decl
   : stmt
   | fn_decl_stmt
   | package_decl
   ;

package_decl
   : rwPACKAGE IDENT '{' fn_decl_list '}' ';'
      { $$ = $4; for (StmtNode* walk = $4; walk; walk = walk->next) walk->assignPackage($2); }
   ;

fn_decl_list
   : fn_decl_stmt
   | fn_decl_list fn_decl_stmt
      { $$ = $1; $1->append($2); }
   ;

fn_decl_stmt
   : rwDEFINE IDENT '(' var_list_decl ')' '{' statement_list '}'
      { $$ = FunctionDeclStmtNode::make($2, nullptr, $4, $7); }
   | rwDEFINE IDENT opCOLONCOLON IDENT '(' var_list_decl ')' '{' statement_list '}'
      { $$ = FunctionDeclStmtNode::make($4, $2, $6, $9); }
   ;

var_list_decl
   : %empty
      { $$ = nullptr; }
   | var_list
   ;

var_list
   : VAR
      { $$ = VarNode::make($1, nullptr); }
   | var_list ',' VAR
      { $$ = $1; $1->append(VarNode::make($3, nullptr)); }
   ;

statement_list
   : %empty
      { $$ = nullptr; }
   | statement_list stmt
      { if ($1) { $1->append($2); $$ = $1; } else $$ = $2; }
   ;

stmt
   : expression_stmt ';'
   | rwRETURN expr ';'
      { $$ = ReturnStmtNode::make($2); }
   | rwRETURN ';'
      { $$ = ReturnStmtNode::make(nullptr); }
   | rwCONTINUE ';'
      { $$ = ContinueStmtNode::make(); }
   | rwBREAK ';'
      { $$ = BreakStmtNode::make(); }
   | if_stmt
   | while_stmt
   | for_stmt
   | datablock_decl
   | switch_stmt
   ;

expression_stmt
   : stmt_expr
      { $$ = $1; }
   ;

stmt_expr
   : VAR '=' expr
      { $$ = AssignExprNode::make($1, nullptr, $3); }
   | VAR '[' aidx_expr ']' '=' expr
      { $$ = AssignExprNode::make($1, $3, $6); }
   | slot_acc '=' expr
      { $$ = SlotAssignNode::make($1->object, $1->index, $1->slotName, $3); }
   | slot_acc '=' '{' expr_list '}'
      { $$ = SlotAssignNode::make($1->object, $1->index, $1->slotName, $4); }
   | slot_acc assign_op_struct
      { $$ = SlotAssignOpNode::make($1->object, $1->index, $1->slotName, $2->op, $2->expr); }
   | VAR '[' aidx_expr ']' assign_op_struct
      { $$ = AssignOpExprNode::make($1, $3, $5->expr, $5->op); }
   | VAR assign_op_struct
      { $$ = AssignOpExprNode::make($1, nullptr, $2->expr, $2->op); }
   | object_decl
      { $$ = $1; }
   | funcall_expr
   ;

assign_op_struct
   : opPLASN expr
      { $$ = nodeValue(CompoundOperator{'+', $2}); }
   | opMIASN expr
      { $$ = nodeValue(CompoundOperator{'-', $2}); }
   | opMLASN expr
      { $$ = nodeValue(CompoundOperator{'*', $2}); }
   | opDVASN expr
      { $$ = nodeValue(CompoundOperator{'/', $2}); }
   | opMODASN expr
      { $$ = nodeValue(CompoundOperator{'%', $2}); }
   | opANDASN expr
      { $$ = nodeValue(CompoundOperator{'&', $2}); }
   | opXORASN expr
      { $$ = nodeValue(CompoundOperator{'^', $2}); }
   | opORASN expr
      { $$ = nodeValue(CompoundOperator{'|', $2}); }
   | opSLASN expr
      { $$ = nodeValue(CompoundOperator{OpShiftLeft, $2}); }
   | opSRASN expr
      { $$ = nodeValue(CompoundOperator{OpShiftRight, $2}); }
   | opPLUSPLUS
      { $$ = nodeValue(CompoundOperator{'+', FloatNode::make(1)}); }
   | opMINUSMINUS
      { $$ = nodeValue(CompoundOperator{'-', FloatNode::make(1)}); }
   ;

if_stmt
   : rwIF '(' expr ')' stmt_block
      { $$ = IfStmtNode::make($1, $3, $5, nullptr, false); }
   | rwIF '(' expr ')' stmt_block rwELSE stmt_block
      { $$ = IfStmtNode::make($1, $3, $5, $7, false); }
   ;

while_stmt
   : rwWHILE '(' expr ')' stmt_block
      { $$ = LoopStmtNode::make($1, nullptr, $3, nullptr, $5); }
   ;

for_stmt
   : rwFOR '(' expr ';' expr ';' expr ')' stmt_block
      { $$ = LoopStmtNode::make($1, $3, $5, $7, $9); }
   ;

stmt_block
   : stmt
   | '{' statement_list '}'
      { $$ = $2; }
   ;

switch_stmt
   : rwSWITCH '(' expr ')' '{' case_block '}'
      { $6->propagateSwitchExpr($3, false); $$ = $6; }
   | rwSWITCHSTR '(' expr ')' '{' case_block '}'
      { $6->propagateSwitchExpr($3, true); $$ = $6; }
   ;

case_block
   : rwCASE case_expr_list ':' statement_list
      { $$ = IfStmtNode::make($1, $2, $4, nullptr, false); }
   | rwCASE case_expr_list ':' statement_list rwDEFAULT ':' statement_list
      { $$ = IfStmtNode::make($1, $2, $4, $7, false); }
   | rwCASE case_expr_list ':' statement_list case_block
      { $$ = IfStmtNode::make($1, $2, $4, $5, true); }
   ;

case_expr_list
   : expr
   | case_expr_list rwCASEOR expr
      { $1->append($3); $$ = $1; }
   ;

datablock_decl
   : rwDATABLOCK IDENT '(' IDENT parent_block ')' '{' slot_assign_list '}' ';'
      { $$ = ObjectDeclNode::make(ConstantNode::make($2), ConstantNode::make($4), nullptr, $5, $8, nullptr, true); }
   ;

object_decl
   : rwNEW class_name_expr '(' object_name parent_block object_args ')'
      { $$ = ObjectDeclNode::make($2, $4, $6, $5, nullptr, nullptr, false); }
   | rwNEW class_name_expr '(' object_name parent_block object_args ')' '{' object_declare_block '}'
      { $$ = ObjectDeclNode::make($2, $4, $6, $5, $9->slots, $9->decls, false); }
   ;

class_name_expr
   : IDENT
      { $$ = ConstantNode::make($1); }
   | '(' expr ')'
      { $$ = $2; }
   ;

object_name
   : %empty
      { $$ = StrConstNode::make("", false); }
   | expr
   ;

parent_block
   : %empty
      { $$ = nullptr; }
   | ':' IDENT
      { $$ = $2; }
   ;

object_args
   : %empty
      { $$ = nullptr; }
   | ',' expr_list
      { $$ = $2; }
   ;

object_declare_block
   : %empty
      { $$ = nodeValue(ObjectBody{nullptr, nullptr}); }
   | slot_assign_list
      { $$ = nodeValue(ObjectBody{$1, nullptr}); }
   | object_decl_list
      { $$ = nodeValue(ObjectBody{nullptr, $1}); }
   | slot_assign_list object_decl_list
      { $$ = nodeValue(ObjectBody{$1, $2}); }
   ;

slot_assign_list
   : slot_assign
   | slot_assign_list slot_assign
      { $1->append($2); $$ = $1; }
   ;

slot_assign
   : IDENT '=' expr ';'
      { $$ = SlotAssignNode::make(nullptr, nullptr, $1, $3); }
   | IDENT '[' aidx_expr ']' '=' expr ';'
      { $$ = SlotAssignNode::make(nullptr, $3, $1, $6); }
   | rwDATABLOCK '=' expr ';'
      { $$ = SlotAssignNode::make(nullptr, nullptr, StringTable->insert("datablock"), $3); }
   ;

object_decl_list
   : object_decl ';'
   | object_decl_list object_decl ';'
      { $1->append($2); $$ = $1; }
   ;

funcall_expr
   : IDENT '(' expr_list_decl ')'
      { $$ = FuncCallExprNode::make($1, nullptr, $3, false); }
   | IDENT opCOLONCOLON IDENT '(' expr_list_decl ')'
      { $$ = FuncCallExprNode::make($3, $1, $5, false); }
   | expr '.' IDENT '(' expr_list_decl ')'
      { $1->append($5); $$ = FuncCallExprNode::make($3, nullptr, $1, true); }
   ;

expr_list_decl
   : %empty
      { $$ = nullptr; }
   | expr_list
   ;

expr_list
   : expr
   | expr_list ',' expr
      { $1->append($3); $$ = $1; }
   ;

aidx_expr
   : expr
   | aidx_expr ',' expr
      { $$ = CommaCatExprNode::make($1, $3); }
   ;

slot_acc
   : expr '.' IDENT
      { $$ = nodeValue(SlotReference{$1, $3, nullptr}); }
   | expr '.' IDENT '[' aidx_expr ']'
      { $$ = nodeValue(SlotReference{$1, $3, $5}); }
   ;

expr
   : stmt_expr
   | '(' expr ')'
      { $$ = $2; }
   | expr '?' expr ':' expr
      { $$ = ConditionalExprNode::make($1, $3, $5); }
   | expr opOR expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr opAND expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr '|' expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr '^' expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr '&' expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr opEQ expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr opNE expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr '<' expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr '>' expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr opLE expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr opGE expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr opCAT expr
      { $$ = StrcatExprNode::make($1, $3, $2); }
   | expr opSTREQ expr
      { $$ = StreqExprNode::make($1, $3, true); }
   | expr opSTRNE expr
      { $$ = StreqExprNode::make($1, $3, false); }
   | expr opSHL expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr opSHR expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | expr '+' expr
      { $$ = FloatBinaryExprNode::make($2, $1, $3); }
   | expr '-' expr
      { $$ = FloatBinaryExprNode::make($2, $1, $3); }
   | expr '*' expr
      { $$ = FloatBinaryExprNode::make($2, $1, $3); }
   | expr '/' expr
      { $$ = FloatBinaryExprNode::make($2, $1, $3); }
   | expr '%' expr
      { $$ = IntBinaryExprNode::make($2, $1, $3); }
   | '-' expr %prec UNARY
      { $$ = FloatUnaryExprNode::make($1, $2); }
   | '!' expr
      { $$ = IntUnaryExprNode::make($1, $2); }
   | '~' expr
      { $$ = IntUnaryExprNode::make($1, $2); }
   | '*' expr %prec UNARY
      { $$ = TTagDerefNode::make($2); }
   | slot_acc
      { $$ = SlotAccessNode::make($1->object, $1->index, $1->slotName); }
   | IDENT
      { $$ = ConstantNode::make($1); }
   | rwBREAK
      { $$ = ConstantNode::make(StringTable->insert("break")); }
   | VAR
      { $$ = VarNode::make($1, nullptr); }
   | VAR '[' aidx_expr ']'
      { $$ = VarNode::make($1, $3); }
   | STRATOM
      { $$ = StrConstNode::make($1, false); }
   | TAGATOM
      { $$ = StrConstNode::make($1, true); }
   | INTCONST
      { $$ = IntNode::make($1); }
   | FLTCONST
      { $$ = FloatNode::make($1); }
   ;

%%

static void parseError(const char* message)
{
   // Bison reports a full stack as "memory exhausted".
   if (std::strcmp(message, "memory exhausted") != 0)
   {
      reportSyntaxError("Syntax error");
      return;
   }
   reportSyntaxError("Parser stack overflow");
   // The report itself only says "Syntax error": name the limit that was reached.
   Con::errorf(ConsoleLogEntry::Script,
               "Parser stack overflow: the script nests deeper than the parser's %d-entry stack holds.",
               YYMAXDEPTH - 1);
}

namespace
{
StmtNode* statementRoot = nullptr;
StmtNode* statementTail = nullptr; ///< last node of the root list, so appending stays cheap
}

S32 parseScript()
{
   clearExpressionTooDeep();
   return CMDparse() == 0 ? 0 : 1;
}

StmtNode* getStatementRoot()
{
   return statementRoot;
}

void setStatementRoot(StmtNode* root)
{
   statementRoot = root;
   statementTail = root;
   while (statementTail && statementTail->next)
      statementTail = statementTail->next;
}

void appendStatementRoot(StmtNode* node)
{
   if (!node)
      return;
   if (statementTail)
      statementTail->next = node;
   else
      statementRoot = node;
   statementTail = node;
   while (statementTail->next)
      statementTail = statementTail->next;
}

StmtNode* parseSource(const char* text, StringTableEntry fileName, bool* syntaxError)
{
   setStatementRoot(nullptr);
   setScanBuffer(text, fileName);
   resetScanner();
   const bool failed = parseScript() != 0;
   if (syntaxError)
      *syntaxError = failed;
   return statementRoot;
}
