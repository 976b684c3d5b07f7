// Script functions for finding, checking and deleting files, and for file names.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/script/stringStack.h"
#include "core/resManager.h"
#include "core/safePath.h"
#include "platform/platform.h"
#include "platform/platformFile.h"

#include <cstring>

namespace
{
/// The last entry found by findFirstFile / findNextFile.
ResourceObject* gFindCursor = nullptr;

/// Expands a script file name; an empty name when that fails.
bool expandName(char (&out)[1024], const char* name)
{
   if (Con::expandScriptFilename(out, sizeof(out), name))
      return true;
   // Callers that ignore the result then go on with an empty name instead of an unset buffer.
   out[0] = 0;
   return false;
}

const char* afterLastSlash(const char* path)
{
   const char* slash = std::strrchr(path, '/');
   return slash ? slash + 1 : path;
}
}

ConsoleFunctionGroupBegin(FileSystem, "Functions allowing you to search for files, read them, write them, and access "
                                      "their properties.");

ConsoleFunction(findFirstFile, const char*, 2, 2,
                "(string pattern) Returns the first file in the directory system matching the given pattern.")
{
   // Cleared before the pattern is expanded, so a failure there also ends the previous search.
   gFindCursor = nullptr;
   char pattern[1024];
   if (!expandName(pattern, argv[1]))
      return "";
   const char* fullName = nullptr;
   gFindCursor = gResourceManager->findMatch(pattern, &fullName, nullptr);
   return gFindCursor ? Con::copyToReturnBuffer(fullName, U32(std::strlen(fullName))) : "";
}

ConsoleFunction(findNextFile, const char*, 2, 2,
                "(string pattern) Returns the next file matching a search begun in findFirstFile.")
{
   char pattern[1024];
   if (!expandName(pattern, argv[1]))
   {
      gFindCursor = nullptr;
      return "";
   }
   const char* fullName = nullptr;
   // The search goes on from the stored entry, with the pattern given now and not the one from
   // findFirstFile. Once the matches run out the cursor is null, and a further call starts again
   // from the first match.
   gFindCursor = gResourceManager->findMatch(pattern, &fullName, gFindCursor);
   return gFindCursor ? Con::copyToReturnBuffer(fullName, U32(std::strlen(fullName))) : "";
}

ConsoleFunction(getFileCount, S32, 2, 2,
                "(string pattern)returns the number of files in the directory tree that match the given pattern")
{
   S32 count = 0;
   const char* fullName = nullptr;
   for (ResourceObject* found = gResourceManager->findMatch(argv[1], &fullName, nullptr); found;
        found = gResourceManager->findMatch(argv[1], &fullName, found))
      count++;
   // Counting also ends a search in progress: the next findNextFile starts from the first match.
   gFindCursor = nullptr;
   return count;
}

ConsoleFunction(getFileCRC, S32, 2, 2, "getFileCRC(filename)")
{
   char name[1024];
   expandName(name, argv[1]);
   U32 crc = 0;
   if (!gResourceManager->getCrc(name, &crc, 0xFFFFFFFF))
      return -1;
   // The script gets a signed number, so a checksum of 0x80000000 or more comes out negative.
   return S32(crc);
}

ConsoleFunction(isFile, bool, 2, 2, "isFile(fileName)")
{
   char name[1024];
   expandName(name, argv[1]);
   return gResourceManager->find(name) != nullptr;
}

ConsoleFunction(isWriteableFileName, bool, 2, 2, "isWriteableFileName(fileName)")
{
   char name[1024];
   expandName(name, argv[1]);
   if (!gResourceManager->isValidWriteFileName(name))
      return false;
   File file;
   // A valid name that cannot be opened for reading counts as writeable, so a file that does not
   // exist yet passes without being opened for writing.
   if (file.open(name, File::Read) != File::Ok)
      return true;
   file.close();
   bool writeable = file.open(name, File::ReadWrite) == File::Ok;
   file.close();
   return writeable;
}

ConsoleFunction(fileExt, const char*, 2, 2, "fileExt(fileName)")
{
   const char* dot = std::strrchr(argv[1], '.');
   // The dot is part of the result: "a.tar.gz" gives ".gz".
   return dot ? dot : "";
}

ConsoleFunction(fileBase, const char*, 2, 2, "fileBase(fileName)")
{
   const char* base = afterLastSlash(argv[1]);
   // Looks for the dot only after the last slash, so one in a folder name is ignored: "a.b/readme"
   // gives "readme" and "a/x.tar.gz" gives "x.tar".
   const char* dot = std::strrchr(base, '.');
   return Con::copyToReturnBuffer(base, dot ? U32(dot - base) : U32(std::strlen(base)));
}

ConsoleFunction(fileName, const char*, 2, 2, "fileName(filePathName)")
{
   return afterLastSlash(argv[1]);
}

ConsoleFunction(filePath, const char*, 2, 2, "filePath(fileName)")
{
   const char* slash = std::strrchr(argv[1], '/');
   // Cuts before the last slash: "a/b/c.txt" gives "a/b". The copy is needed because the result
   // ends in the middle of the argument.
   return slash ? Con::copyToReturnBuffer(argv[1], U32(slash - argv[1])) : "";
}

ConsoleFunction(fileDelete, bool, 2, 2, "fileDelete('path')")
{
   char name[1024];
   // Expanded first, so that the check below judges the same path that Platform::fileDelete gets.
   expandName(name, argv[1]);
   // Scripts may only delete inside the game's tree, like every other write.
   if (const char* reason = getUnsafePathReason(name))
   {
      Con::errorf("fileDelete: refused to delete %s: %s", name, reason);
      return false;
   }
   return Platform::fileDelete(name);
}

ConsoleFunctionGroupEnd(FileSystem);
