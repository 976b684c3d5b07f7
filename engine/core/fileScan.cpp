#include "core/fileScan.h"

#include "core/stringTable.h"
#include "core/tVector.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
bool endsWithSlash(const std::string& text)
{
   return !text.empty() && text.back() == '/';
}

void appendDirectory(const std::string& base, const std::string& sub, Vector<const char*>& out, bool noBasePath)
{
   if (noBasePath)
   {
      if (!sub.empty())
         out.push_back(StringTable->insert(sub.c_str(), true));
      return;
   }
   std::string joined = base;
   if (!sub.empty())
   {
      // Exactly one '/' between base and sub-path.
      if (endsWithSlash(joined) && sub.front() == '/')
         joined.pop_back();
      else if (!endsWithSlash(joined) && sub.front() != '/')
         joined += '/';
      joined += sub;
   }
   out.push_back(StringTable->insert(joined.c_str(), true));
}

bool collectDirectoriesRecursive(const std::string& base, const std::string& sub, Vector<const char*>& out,
                                 S32 current, S32 maximum, bool noBasePath)
{
   std::vector<DirectoryEntry> entries;
   if (!Platform::listDirectory((base + sub).c_str(), nullptr, entries))
      return false;
   if (!Platform::isExcludedDirectory(sub.c_str()))
      appendDirectory(base, sub, out, noBasePath);

   for (const DirectoryEntry& entry : entries)
   {
      if (!entry.isDirectory || Platform::isExcludedDirectory(entry.name.c_str()))
         continue;
      std::string child;
      if (sub.empty())
         child = endsWithSlash(base) ? entry.name : "/" + entry.name;
      else
         child = endsWithSlash(sub) ? sub + entry.name : sub + "/" + entry.name;
      if ((current < maximum || maximum == -1) && base.size() + child.size() <= Platform::MaxScanPathLength)
         collectDirectoriesRecursive(base, child, out, current + 1, maximum, noBasePath);
   }
   return true;
}
}

namespace Platform
{
const char* getCurrentDirectory()
{
   // Asked of the system every time, so a changed working directory is never stale;
   // interned exactly, as directories that differ only in case are distinct here.
   static char cached[MaxScanPathLength + 1];
   static const char* interned = nullptr;
   char now[MaxScanPathLength + 1];
   if (!::getcwd(now, sizeof(now)))
      return interned ? interned : "";
   if (!interned || std::strcmp(now, cached) != 0)
   {
      std::strcpy(cached, now);
      interned = StringTable->insert(now, true);
   }
   return interned;
}

bool collectFiles(const char* path, Vector<FileInfo>& files, S32 depth)
{
   return collectFilesRecursive(path, "*", files, depth);
}

bool collectFilesRecursive(const char* path, const char* pattern, Vector<FileInfo>& files, S32 depth)
{
   if (!path || !pattern || std::strlen(path) + 1 + std::strlen(pattern) > MaxScanPathLength)
      return false;
   char resolved[MaxScanPathLength + 1];
   if (!resolvePath(path, resolved, sizeof(resolved)))
      return false;
   std::vector<DirectoryEntry> entries;
   if (!listDirectory(resolved, pattern, entries))
      return false;
   const char* internedPath = nullptr;
   for (const DirectoryEntry& entry : entries)
   {
      if (entry.isDirectory)
      {
         if (depth != 0 && !isExcludedDirectory(entry.name.c_str()))
         {
            std::string child = std::string(resolved) + "/" + entry.name;
            collectFilesRecursive(child.c_str(), pattern, files, depth == -1 ? -1 : depth - 1);
         }
      }
      else if (entry.isFile)
      {
         if (!internedPath)
            internedPath = StringTable->insert(resolved, true);
         files.push_back({ internedPath, StringTable->insert(entry.name.c_str(), true), entry.size });
      }
   }
   return true;
}

bool collectDirectories(const char* path, Vector<const char*>& directories, S32 depth, bool noBasePath)
{
   if (!path)
      return false;
   loadExcludedDirectories();
   bool found = collectDirectoriesRecursive(path, "", directories, 0, depth, noBasePath);
   clearExcludedDirectories();
   return found;
}
}
