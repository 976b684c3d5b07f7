// Any bytes as an archive mounted as a mod: the archive is scanned, then every member is
// opened and read whole through the stream that exec and FileObject use, and its CRC is
// taken. Members may claim any size; inputs up to several MB reach the deflate limits.
#include "console/core/fileObject.h"
#include "core/resManager.h"
#include "harness/consoleStartup.h"
#include "harness/scratchDir.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static ScratchDir* dir = new ScratchDir();
   ScratchDirScope inside(*dir);
   if (!gResourceManager)
   {
      morvel::test::startConsole();
      ResourceManager::create();
   }
   FILE* out = std::fopen("fz.zip", "wb");
   if (!out)
      return 0;
   std::fwrite(data, 1, size, out);
   std::fclose(out);
   gResourceManager->setModPaths("fz");

   std::vector<std::string> members;
   const char* fullName = nullptr;
   for (ResourceObject* found = gResourceManager->findMatch("fz/*", &fullName); found;
        found = gResourceManager->findMatch("fz/*", &fullName, found))
      members.push_back(fullName);

   FileObject* reader = new FileObject();
   for (const std::string& member : members)
   {
      if (reader->readWholeFile(member.c_str()))
         while (!reader->atEnd())
            reader->nextLine();
      reader->closeFile();
      U32 crc = 0;
      gResourceManager->getCrc(member.c_str(), &crc);
   }
   delete reader;
   gResourceManager->setModPaths("");
   return 0;
}
