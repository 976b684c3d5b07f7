#pragma once
// Direct calls: a script function whose whole run nothing can observe runs frameless.
//
// A function qualifies when its code reads and writes only its own locals (all in slots),
// computes with numbers, compares numbers and texts (`$=`, `switch$`), jumps forward and
// returns, builds no text but whole values (constants, a local's text, a number made
// text), and calls only plain functions
// of its own block that qualify as well: every call site it can reach resolves, now, to
// such a function (the closed world). While it runs, no engine code and no other script
// can run (the one exception is the warning for an unset local, printed as it always is),
// so nothing can look at frames, definitions or variables: the run needs no dictionary
// frame, no string-stack frame and no activation record. Its code is translated into
// register code (registerCode.h) and run by the register loop (registerLoop.h), its calls
// included, and its result is handed back as the current string exactly as the ordinary
// path leaves it.
//
// The verdict is kept per function and taken again when the namespaces change (a function
// defined, a package activated: Namespace::getCacheSequence()) or any code is patched (a
// breakpoint set or cleared). Tracing and an attached debugger client send every call down
// the ordinary path.
#include "console/core/consoleInternal.h"
#include "platform/types.h"

#include <memory>
#include <vector>

class CodeBlock;
struct ArgumentFrame;
struct KnownNumber;

namespace DirectCalls
{
struct Function;

enum class Outcome
{
   /// The ordinary path runs the call.
   NotRun,
   /// The call ran; its result is the current string.
   Ran,
   /// A call made while it ran found no room (or scripts were being stopped): the error is
   /// printed, the evaluation must end.
   Overflow,
   /// The call itself found no room (or scripts were being stopped; the function did not
   /// start): the error is printed.
   NoRoom,
};

/// Runs the call of the function whose DeclareFunction name operand is at functionIp in
/// `block` (the block of the running caller) with the arguments engine code gave (argv[0]
/// the name called, numbers as StringValueStack::argumentVector gives them, or null when
/// every argument is text), when it qualifies; `callDepth` is the number of calls running
/// (the caller's included).
Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, S32 argc, const char** argv,
            const KnownNumber* numbers, U32 callDepth);
/// The same for a script call, its arguments still in their closed frame on the string stack.
Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, const ArgumentFrame& args, U32 callDepth);

/// The same for a plain call of `entry` (a function of `block`, its mCode) whose arguments
/// lie in the string stack's innermost open frame, still open: it is closed only when the
/// call runs frameless (NotRun leaves it open for the ordinary path).
/// `closed` is the function when knownVerdict found it runs frameless, else null (no
/// verdict known: it is taken first).
Outcome runPlainCall(CodeBlock* block, const Namespace::Entry* entry, const Function* closed, const char* fnName,
                     U32 callDepth);

/// An argument read straight from a caller's local: its text, or (text null) the whole
/// number it holds.
struct LocalArgument
{
   const char* text;
   S32 number;
};

/// An argument given as a value: a whole number (text as setIntValue makes it), a float
/// (text as setFloatValue makes it) or a text that stays where it is while the call runs.
struct ValueArgument
{
   enum Kind : U8
   {
      Whole,
      Float,
      Text,
   };
   Kind kind;
   S32 whole;
   U32 length; ///< of the text
   F64 real;
   const char* text;
};

/// Whether a call of `closed` (null: a function that does not run frameless) would run
/// frameless now rather than be left to the ordinary path. Nothing a frameless run does
/// changes the answer: one test serves a call and the calls among its arguments.
bool runsNow(const Function* closed);

/// Runs a call of `closed` (a function of `block` that runsNow accepted) whose arguments
/// are given as values, no frame opened for them (never NotRun).
Outcome run(CodeBlock* block, const Function* closed, const char* fnName, const ValueArgument* args, U32 count,
            U32 callDepth);

/// The same for a method call whose arguments are the caller's locals, nothing pushed.
Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, const LocalArgument* args, U32 count,
            U32 callDepth);

/// Some code block's words were patched (breakpoints): every verdict is taken again.
void noteCodePatched();
/// Bumped by noteCodePatched.
extern U32 gCodeGeneration;
/// Bumped whenever a code block's functions are forgotten (DirectCallTable::clear): a
/// function kept elsewhere is valid only while it stays the same.
extern U32 gFunctionsForgotten;
}

/// The functions of one code block that may run frameless, and their verdicts.
class DirectCallTable
{
public:
   DirectCallTable();
   ~DirectCallTable();
   DirectCallTable(const DirectCallTable&) = delete;
   DirectCallTable& operator=(const DirectCallTable&) = delete;

   /// Forgets every function (the code changed or is gone).
   void clear();

   /// The function whose name operand is at functionIp when it runs frameless now, else
   /// null. Inline where the verdict is kept (every call after the first): a call the
   /// ordinary path runs learns so at once.
   DirectCalls::Function* closedFunction(CodeBlock& block, U32 functionIp)
   {
      DirectCalls::Function* closed;
      return knownVerdict(functionIp, &closed) ? closed : decideClosure(block, functionIp);
   }
   /// Whether the verdict on the function at functionIp holds now, with closedFunction's
   /// answer.
   [[gnu::always_inline]] bool knownVerdict(U32 functionIp, DirectCalls::Function** closed) const
   {
      if (mSequence != Namespace::getCacheSequence() || mGeneration != DirectCalls::gCodeGeneration ||
          functionIp >= mIndexCount)
         return false;
      const U32 at = mIndexAt[functionIp];
      *closed = at & KnownClosed ? mFunctions[(at & IndexBits) - 1].get() : nullptr;
      return (at & (KnownClosed | KnownOpen)) != 0;
   }

private:
   enum : U32
   {
      /// In mIndexAt: the function's verdict, kept beside the index of its record.
      KnownClosed = 1u << 31,
      KnownOpen = 1u << 30,
      IndexBits = KnownOpen - 1,
   };

   /// The record of the function at functionIp, made (not yet analysed) on first use.
   DirectCalls::Function* record(CodeBlock& block, U32 functionIp);
   void analyse(CodeBlock& block, DirectCalls::Function& function);
   /// closedFunction where no verdict holds: taken now (null while a run holds the
   /// functions: no verdict is taken then).
   DirectCalls::Function* decideClosure(CodeBlock& block, U32 functionIp);
   /// Translates the functions of a closure not yet run (false: one is refused).
   bool translate(const std::vector<DirectCalls::Function*>& reachable);
   /// Keeps the verdict of the function's record beside its index.
   void noteVerdict(const DirectCalls::Function& function);

   /// Per code position: 1 + the index of its function's record, and its verdict.
   std::vector<U32> mIndexAt;
   U32 mIndexCount = 0; ///< mIndexAt's size
   std::vector<std::unique_ptr<DirectCalls::Function>> mFunctions;
   U32 mSequence = 0;
   U32 mGeneration = 0;
   U32 mMostRegisters = 0; ///< the most registers of a function translated

};
