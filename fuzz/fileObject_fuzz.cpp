// Any file content read line by line through FileObject, as scripts read text files:
// every line ending and byte value, and reading on past the end.
#include "console/core/fileObject.h"
#include "core/resManager.h"
#include "harness/consoleStartup.h"
#include "harness/scratchDir.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static ScratchDir* dir = new ScratchDir();
   ScratchDirScope inside(*dir);
   if (!gResourceManager)
   {
      morvel::test::startConsole();
      ResourceManager::create();
   }
   FILE* out = std::fopen("game/input.txt", "wb");
   if (!out)
   {
      dir->makeDir("game");
      out = std::fopen("game/input.txt", "wb");
   }
   if (!out)
      return 0;
   std::fwrite(data, 1, size, out);
   std::fclose(out);

   FileObject* file = new FileObject();
   if (file->readWholeFile("game/input.txt"))
   {
      for (size_t lines = 0; !file->atEnd(); ++lines)
      {
         file->nextLine();
         if (lines > size + 1)
            __builtin_trap(); // each line takes at least one byte
      }
      file->nextLine(); // past the end: empty, never out of bounds
   }
   file->closeFile();
   delete file;
   return 0;
}
