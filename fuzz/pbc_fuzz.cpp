// Arbitrary bytes loaded as a compiled-script file: refused or accepted, never a crash.
// Accepted code must decode cleanly, so it is also walked instruction by instruction.
#include "console/script/codeBlock.h"
#include "console/console.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   morvel::test::startConsole();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data());
   U32 version = 0;
   if (!stream.readU32(&version) || version != CodeBlock::FileVersion)
      return 0;
   CodeBlock* block = new CodeBlock();
   if (block->read("fuzz/input.cs", stream))
   {
      for (U32 ip = 0; ip < block->codeSize;)
      {
         const U32 words = Op::instructionSize(block->code, ip, block->codeSize);
         if (!words)
            __builtin_trap();
         ip += words;
      }
      for (U32 i = 0; i < block->lineBreakPairCount; ++i)
         block->getFileLine(U32(block->lineBreakPairs[2 * i + 1]));
      block->setAllBreaks();
      block->clearAllBreaks();
   }
   delete block;
   return 0;
}
