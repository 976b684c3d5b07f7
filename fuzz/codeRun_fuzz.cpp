// Compiled-script files that the loader accepts are run, with a breakpoint on every
// line and the debugger attached: whatever the checker lets through must run without a
// crash or an out-of-bounds read. Code that can jump backwards could loop for ever,
// which is the script's right, so such inputs are skipped; calls are not made (noCalls), and
// objects the code creates go with the Sim world after each input. Then, with the
// breakpoints cleared, every function of the block is called, without calls but for those
// that qualify for a frameless run: such a run calls nothing but functions of the same
// block, so it is safe to make.
// Each input runs twice, as the engine runs scripts and with the plain interpreter loop
// alone; the two must print the same lines and give the same results.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/core/consoleInternal.h"
#include "console/script/codeBlock.h"
#include "console/script/plainLoop.h"
#include "console/script/stringStack.h"
#include "console/telnet/telnetDebugger.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
/// Whether the code surely ends: every jump leads forward, and no AddObject, which jumps
/// to the failure target of the object creation run last (or to 0 before any). Without
/// calls, creations jump past their AddObject, so compiled code loses nothing by this.
bool endsSurely(const CodeBlock& block)
{
   for (U32 ip = 0; ip < block.codeSize;)
   {
      const U32 op = U32(block.code[ip]);
      const Op::Info& info = Op::info(op);
      if (op == Op::AddObject)
         return false;
      for (U32 i = 0; i < info.operandCount; ++i)
         if (info.operands[i] == Op::Operand::Target && U32(block.code[ip + 1 + i]) <= ip)
            return false;
      ip += Op::instructionSize(block.code, ip, block.codeSize);
   }
   return true;
}

/// What one way of running an input printed and returned.
std::string gTranscript;

void record(U32, const char* line)
{
   gTranscript += line;
   gTranscript += '\n';
}

/// A function the block declares: its name operand's position, and whether its calls may
/// be made (it runs frameless as the engine runs scripts).
struct Function
{
   U32 ip;
   bool callsMade;
};

/// Calls each function the block declares with a few arguments, making calls only from those
/// that run frameless (found when `functions` is empty, else as it says); their results go to
/// the transcript.
void callFunctions(CodeBlock& block, std::vector<Function>& functions)
{
   if (functions.empty())
      for (U32 ip = 0; ip < block.codeSize; ip += Op::instructionSize(block.code, ip, block.codeSize))
         if (U32(block.code[ip]) == Op::DeclareFunction)
            functions.push_back({ip + 1, block.directCalls.closedFunction(block, ip + 1) != nullptr});
   for (const Function& function : functions)
   {
      const char* name = codeToIdentifier(block.code[function.ip]);
      const char* argv[] = {name, "7", "2.5", "text"};
      record(0, block.exec(function.ip, name, nullptr, 4, argv, !function.callsMade, nullptr));
   }
}

/// Runs the input one way; false when it is not run at all.
bool runOnce(const std::vector<U8>& bytes, bool plain, std::vector<Function>& functions)
{
   Interpreter::setPlainLoop(plain);
   MemStream stream(U32(bytes.size()), const_cast<U8*>(bytes.data()));
   U32 version = 0;
   if (!stream.readU32(&version) || version != CodeBlock::FileVersion)
      return false;
   CodeBlock* block = new CodeBlock();
   if (!block->read("fuzz/run.cs", stream) || !endsSurely(*block))
   {
      delete block;
      return false;
   }
   gTranscript.clear();
   // Each way starts from the same state: no global variables (engine-bound ones are only
   // unbound), and the current string, which top-level code may return, empty.
   gEvalState.globalVars.deleteVariables("$*");
   gStringStack.setStringValue("");
   Sim::init();
   Con::addConsumer(record);
   block->setAllBreaks();
   // Kept for the function calls; the block frees itself once nothing refers to it.
   block->incRefCount();
   record(0, block->exec(0, "fuzz/run.cs", nullptr, 0, nullptr, true, nullptr, -1));
   block->clearAllBreaks();
   callFunctions(*block, functions);
   block->decRefCount();
   Con::removeConsumer(record);
   Sim::shutdown();
   return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      morvel::test::startConsole();
      Con::setBoolVariable("Con::logBufferEnabled", false);
      TelnetDebugger::create();
   }
   const std::vector<U8> bytes(data, data + size);
   std::vector<Function> functions;
   if (!runOnce(bytes, false, functions))
      return 0;
   const std::string usual = gTranscript;
   runOnce(bytes, true, functions);
   Interpreter::setPlainLoop(false);
   if (gTranscript != usual)
   {
      std::fprintf(stderr, "the plain loop differs:\n--- usual\n%s--- plain\n%s", usual.c_str(), gTranscript.c_str());
      std::abort();
   }
   return 0;
}
