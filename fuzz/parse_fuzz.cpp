// Arbitrary text through the scanner, the parser and the counting and writing code generation runs, then
// written as a compiled-script file and read back: no crash, no disagreement.
#include "console/script/codeBlock.h"
#include "console/script/compiler.h"
#include "console/console.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      morvel::test::startConsole();
   }
   const std::string script(reinterpret_cast<const char*>(data), size);

   CodeBlock* block = new CodeBlock();
   const bool compiled = block->compileSource("fuzz/input.cs", script.c_str());
   delete block;
   // The compiler's own check that its two passes agree (syntax errors echo the input,
   // so the printed warning could be typed in).
   if (compiled && Compiler::lastEmitMismatched())
      __builtin_trap();

   std::vector<U8> file(1 << 20);
   MemStream out(U32(file.size()), file.data());
   if (CodeBlock::compileToStream(out, "fuzz/input.cs", script.c_str()) && out.getStatus() == Stream::Ok)
   {
      if (Compiler::lastEmitMismatched())
         __builtin_trap();
      MemStream in(out.getPosition(), file.data());
      U32 version = 0;
      in.readU32(&version);
      CodeBlock* loaded = new CodeBlock();
      if (!loaded->read("fuzz/input.cs", in))
         __builtin_trap(); // the compiler's own output must load
      delete loaded;
   }
   return 0;
}
