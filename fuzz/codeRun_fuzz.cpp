// Compiled-script files that the loader accepts are run, with a breakpoint on every
// line and the debugger attached: whatever the checker lets through must run without a
// crash or an out-of-bounds read. Code that can jump backwards could loop for ever,
// which is the script's right, so such inputs are skipped; calls are not made (noCalls), and
// objects the code creates go with the Sim world after each input. Then, with the
// breakpoints cleared, every function of the block that qualifies runs frameless: such a
// run calls nothing but functions of the same block, so it is safe to make.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/script/codeBlock.h"
#include "console/script/directCalls.h"
#include "console/telnet/telnetDebugger.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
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

/// Calls every function the block declares with a few arguments; only those the frameless
/// executor takes run (no engine function can be reached from them).
void runFramelessFunctions(CodeBlock& block)
{
   for (U32 ip = 0; ip < block.codeSize;)
   {
      if (U32(block.code[ip]) == Op::DeclareFunction)
      {
         const char* name = codeToIdentifier(block.code[ip + 1]);
         const char* argv[] = {name, "7", "2.5", "text"};
         DirectCalls::run(&block, ip + 1, name, 4, argv, nullptr, 0);
      }
      ip += Op::instructionSize(block.code, ip, block.codeSize);
   }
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
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data());
   U32 version = 0;
   if (!stream.readU32(&version) || version != CodeBlock::FileVersion)
      return 0;
   CodeBlock* block = new CodeBlock();
   if (!block->read("fuzz/run.cs", stream) || !endsSurely(*block))
   {
      delete block;
      return 0;
   }
   Sim::init();
   block->setAllBreaks();
   // Kept for the frameless runs; the block frees itself once nothing refers to it.
   block->incRefCount();
   block->exec(0, "fuzz/run.cs", nullptr, 0, nullptr, true, nullptr, -1);
   block->clearAllBreaks();
   runFramelessFunctions(*block);
   block->decRefCount();
   Sim::shutdown();
   return 0;
}
