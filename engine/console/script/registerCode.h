#pragma once
// Register code: a script function's instructions translated once into instructions whose
// operands are registers or constants, run by the register loop (registerLoop.h). Registers
// 0..n-1 are the function's locals (its slots); after them come its temporaries, one per
// position of each stack the byte code computes on, and one for the current string. The
// instruction is chosen from its operands when translating: a constant operand takes the
// constant form, a comparison that a conditional jump takes becomes one compare-and-jump,
// a local read where it is used is that local's register, a conversion of a register of
// known kind is nothing or a typed move.
// Today this serves the functions that run frameless (directCalls.h); it is the form the
// whole interpreter is to run.
#include "console/script/scriptValue.h"
#include "platform/types.h"

#include <vector>

/// Every register instruction: its name, its operands (D a destination register, R a
/// source register, K a float constant, W a whole constant, T a text constant, J a jump
/// target, C a call site) in the order a, b, c (constants in `constant`), and whether it
/// jumps. Float operands (F) read a local as a variable gives its float, a temporary as
/// it is; whole operands (I) the same for whole numbers.
#define REGISTER_INSTRUCTIONS(X)                                                                                 \
   /* a = F(b) op F(c), or F(b) op k */                                                                         \
   X(AddRR, "DRR", false) X(AddRK, "DRK", false) X(SubtractRR, "DRR", false) X(SubtractRK, "DRK", false)       \
   X(MultiplyRR, "DRR", false) X(MultiplyRK, "DRK", false) X(DivideRR, "DRR", false) X(DivideRK, "DRK", false) \
   /* a = F(b) cmp F(c) (or k), a whole 0 or 1 */                                                               \
   X(EqualRR, "DRR", false) X(EqualRK, "DRK", false) X(GreaterRR, "DRR", false) X(GreaterRK, "DRK", false)     \
   X(GreaterEqualRR, "DRR", false) X(GreaterEqualRK, "DRK", false) X(LessRR, "DRR", false)                     \
   X(LessRK, "DRK", false) X(LessEqualRR, "DRR", false) X(LessEqualRK, "DRK", false)                          \
   X(NotEqualRR, "DRR", false) X(NotEqualRK, "DRK", false)                                                    \
   /* jump when F(a) cmp F(b) (or k) holds, or unless it holds */                                             \
   X(JumpIfEqualRR, "RRJ", true) X(JumpIfEqualRK, "RKJ", true) X(JumpIfGreaterRR, "RRJ", true)                 \
   X(JumpIfGreaterRK, "RKJ", true) X(JumpIfGreaterEqualRR, "RRJ", true) X(JumpIfGreaterEqualRK, "RKJ", true)   \
   X(JumpIfLessRR, "RRJ", true) X(JumpIfLessRK, "RKJ", true) X(JumpIfLessEqualRR, "RRJ", true)                 \
   X(JumpIfLessEqualRK, "RKJ", true) X(JumpIfNotEqualRR, "RRJ", true) X(JumpIfNotEqualRK, "RKJ", true)         \
   X(JumpUnlessEqualRR, "RRJ", true) X(JumpUnlessEqualRK, "RKJ", true) X(JumpUnlessGreaterRR, "RRJ", true)     \
   X(JumpUnlessGreaterRK, "RKJ", true) X(JumpUnlessGreaterEqualRR, "RRJ", true)                                \
   X(JumpUnlessGreaterEqualRK, "RKJ", true) X(JumpUnlessLessRR, "RRJ", true) X(JumpUnlessLessRK, "RKJ", true)  \
   X(JumpUnlessLessEqualRR, "RRJ", true) X(JumpUnlessLessEqualRK, "RKJ", true)                                 \
   X(JumpUnlessNotEqualRR, "RRJ", true) X(JumpUnlessNotEqualRK, "RKJ", true)                                   \
   /* a = I(b) op I(c), or I(b) op k */                                                                         \
   X(BitXorRR, "DRR", false) X(BitXorRK, "DRW", false) X(ModuloRR, "DRR", false) X(ModuloRK, "DRW", false)     \
   X(BitAndRR, "DRR", false) X(BitAndRK, "DRW", false) X(BitOrRR, "DRR", false) X(BitOrRK, "DRW", false)       \
   X(ShiftRightRR, "DRR", false) X(ShiftRightRK, "DRW", false) X(ShiftLeftRR, "DRR", false)                    \
   X(ShiftLeftRK, "DRW", false) X(LogicalAndRR, "DRR", false) X(LogicalAndRK, "DRW", false)                    \
   X(LogicalOrRR, "DRR", false) X(LogicalOrRK, "DRW", false)                                                  \
   /* one operand */                                                                                             \
   X(Negate, "DR", false) X(LogicalNot, "DR", false) X(BitNot, "DR", false) X(FloatNot, "DR", false)          \
   /* conversions: a float to a whole (truncated), a whole to a float (unsigned), a value's text read */        \
   X(FloatToWhole, "DR", false) X(WholeToFloat, "DR", false) X(ValueToWhole, "DR", false)                      \
   X(ValueToFloat, "DR", false)                                                                                \
   /* moves: a read as a float, a whole, a value; a copy of a temporary; constants */                           \
   X(MoveFloat, "DR", false) X(MoveWhole, "DR", false) X(MoveValue, "DR", false) X(Copy, "DR", false)         \
   X(LoadFloat, "DK", false) X(LoadWhole, "DW", false) X(LoadText, "DT", false)                                \
   /* locals: made empty when unset (a store's target); stores keep the variables' kinds */                     \
   X(CreateLocal, "R", false) X(StoreFloat, "RR", false) X(StoreFloatK, "RK", false)                           \
   X(StoreWhole, "RR", false) X(StoreWholeK, "RW", false) X(StoreValue, "RR", false)                           \
   X(StoreText, "RT", false)                                                                                  \
   /* texts compared ignoring case: a = (b $= c), or jump if (or unless) a $= b */                            \
   X(TextEqualRR, "DRR", false) X(TextEqualRK, "DRT", false) X(JumpIfTextEqualRR, "RRJ", true)                  \
   X(JumpIfTextEqualRK, "RTJ", true) X(JumpUnlessTextEqualRR, "RRJ", true)                                     \
   X(JumpUnlessTextEqualRK, "RTJ", true)                                                                     \
   /* jumps: always, if (or unless) F(a) != 0, if (or unless) I(a) != 0 */                                     \
   X(Jump, "J", true) X(JumpIfFloat, "RJ", true) X(JumpUnlessFloat, "RJ", true) X(JumpIfWhole, "RJ", true)     \
   X(JumpUnlessWhole, "RJ", true)                                                                            \
   /* a call (its site names the callee, the arguments in a row of registers, the result) */                   \
   X(Call, "C", false)                                                                                        \
   /* the result: a register read as a value, a float or whole temporary, a text constant */                  \
   X(Return, "R", false) X(ReturnFloat, "R", false) X(ReturnWhole, "R", false) X(ReturnText, "T", false)

namespace RegisterOp
{
enum : U8
{
#define REGISTER_OP_NUMBER(name, operands, jumps) name,
   REGISTER_INSTRUCTIONS(REGISTER_OP_NUMBER)
#undef REGISTER_OP_NUMBER
      Count,
};

struct Info
{
   const char* name;
   const char* operands;
   bool jumps;
};
const Info& info(U32 op);
}

struct RegisterFunction;

/// One instruction: a the destination (or the first source of an instruction without
/// one), b and c sources, each the byte offset of its register from the function's first;
/// `constant` a K, W or T operand (a T's length in `length`), a call's site index in
/// `constant.word`; `target` a jump's instruction index.
struct RegisterInstruction
{
   U8 op;
   U16 a, b, c;
   U32 target;
   U32 length;
   union
   {
      F64 number;
      U32 word;
      const char* text;
   } constant;
};
static_assert(sizeof(RegisterInstruction) == 24, "instructions stay small");

/// A call: whom, with which arguments, where its result goes (register numbers), and what
/// the limits count where it is made (the byte code's stack depths there).
struct RegisterCallSite
{
   enum Result : U8
   {
      AsValue, ///< the current string
      AsFloat, ///< read as a float at once (the current string is not read again)
   };
   enum : U16
   {
      NoRegister = 0xFFFF,
   };
   const RegisterFunction* callee;
   const char* name;
   U16 firstArgument;
   U16 argumentCount;
   U16 result;
   /// The current string the call found, which the callee starts with (NoRegister when the
   /// callee never reads it).
   U16 savedCurrent;
   Result resultAs;
   /// The byte code's int and float stack depths, open frames, and open frames and starts
   /// (arguments and texts set aside) below the call: 16 bits each (see packDepths).
   U64 depths;

   static U64 packDepths(U32 ints, U32 floats, U32 frames, U32 starts)
   {
      return U64(ints) | U64(floats) << 16 | U64(frames) << 32 | U64(starts) << 48;
   }
};

/// A function translated: its code and what a call of it binds.
struct RegisterFunction
{
   /// A parameter the function reads: argument index and its local.
   struct Parameter
   {
      U16 argument;
      U16 slot;
   };
   U32 functionIp = 0; ///< its DeclareFunction name operand (for messages)
   U32 slotCount = 0;
   U32 registerCount = 0;
   U16 currentRegister = 0;
   /// Whether its result can be the current string it starts with (a call must hand it
   /// the caller's).
   bool readsEntryCurrent = false;
   std::vector<Parameter> readParameters;
   /// The arguments a call must give for every read parameter to take one.
   U32 argumentsRead = 0;
   /// The locals its code selects that are not read parameters: only these start unset.
   std::vector<U16> otherSelected;
   /// The name of each local, for the warning of an unset one.
   std::vector<const char*> slotNames;
   std::vector<RegisterInstruction> code;
   std::vector<RegisterCallSite> callSites;
};

/// One byte-code instruction of a function body as the translation takes it.
struct SourceInstruction
{
   U32 op;        ///< Op:: number (Call for CallResolve)
   U32 target;    ///< of a jump: the body index it goes to
   bool landed;   ///< a jump goes here
   U16 slot;      ///< of a select: its local
   F64 number;    ///< LoadFloat
   U32 word;      ///< LoadInt
   const char* text; ///< LoadString, LoadIdentifier; a select's and a call's name
   U32 length;    ///< of text
   RegisterFunction* callee; ///< Call
};

namespace RegisterCode
{
/// Whether the body's result can be the current string it starts with, given whether each
/// callee's can (a call hands its callee the current string it found).
bool readsEntryCurrent(const std::vector<SourceInstruction>& body);

/// Translates a body (whose stack depths hold on every path, see DirectCallTable) into
/// `function.code`; its callees' readsEntryCurrent must be final. False for a body the
/// translation does not take (byte code the compiler never writes): the function then
/// runs on the ordinary path.
bool translate(const std::vector<SourceInstruction>& body, RegisterFunction& function);
}
