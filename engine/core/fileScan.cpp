/*
 * Two recursions of the same shape walk a directory tree: one gathers directories, the other
 * gathers files matching a pattern. Each level lists its directory, registers it in a
 * DirectoryChain, descends into subdirectories that are not excluded and then unregisters itself,
 * so the chain holds just the path from the start down to the current level. Results go into the
 * caller's vector as interned strings. A failure in a subdirectory is ignored; the starting
 * directory alone decides the return value.
 */
#include "core/fileScan.h"

#include "core/stringTable.h"
#include "core/tVector.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
/// The directories a recursive scan is inside of, by device and inode, so that a
/// symbolic link back up the tree is not followed round and round.
class DirectoryChain
{
public:
   /// False when path is a directory the scan is already inside of.
   bool enter(const std::string& path)
   {
      // stat follows symbolic links, so a link to an ancestor yields that ancestor's own id and is
      // recognised below.
      struct stat st;
      std::pair<U64, U64> id{ 0, 0 };
      if (::stat(path.c_str(), &st) == 0)
         id = { (U64)st.st_dev, (U64)st.st_ino };
      for (const std::pair<U64, U64>& inside : mIds)
         if (id.second && inside == id)
            return false;
      // An id left at 0 by a failed stat is pushed too, because leave pops one entry for each
      // successful enter.
      mIds.push_back(id);
      return true;
   }
   void leave() { mIds.pop_back(); }

private:
   std::vector<std::pair<U64, U64>> mIds;
};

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
                                 S32 current, S32 maximum, bool noBasePath, DirectoryChain& chain)
{
   std::vector<DirectoryEntry> entries;
   // Listing comes first: when it fails, enter has not run and there is nothing to leave.
   if (!Platform::listDirectory((base + sub).c_str(), nullptr, entries) || !chain.enter(base + sub))
      return false;
   if (!Platform::isExcludedDirectory(sub.c_str()))
      appendDirectory(base, sub, out, noBasePath);

   for (const DirectoryEntry& entry : entries)
   {
      if (!entry.isDirectory || Platform::isExcludedDirectory(entry.name.c_str()))
         continue;
      std::string child;
      // The child carries the slash that base lacks, so base + child is a proper path: base "game"
      // gives "/maps", base "game/" gives "maps".
      if (sub.empty())
         child = endsWithSlash(base) ? entry.name : "/" + entry.name;
      else
         child = endsWithSlash(sub) ? sub + entry.name : sub + "/" + entry.name;
      // With maximum 1 the base runs at current 0 and its children at 1, where the descent stops.
      // A child whose joined path would exceed MaxScanPathLength is skipped with everything below
      // it.
      if ((current < maximum || maximum == -1) && base.size() + child.size() <= Platform::MaxScanPathLength)
         collectDirectoriesRecursive(base, child, out, current + 1, maximum, noBasePath, chain);
   }
   chain.leave();
   return true;
}

bool collectFilesBelow(const char* path, const char* pattern, Vector<FileInfo>& files, S32 depth,
                       DirectoryChain& chain)
{
   if (!path || !pattern || std::strlen(path) + 1 + std::strlen(pattern) > Platform::MaxScanPathLength)
      return false;
   char resolved[Platform::MaxScanPathLength + 1];
   if (!Platform::resolvePath(path, resolved, sizeof(resolved)))
      return false;
   std::vector<DirectoryEntry> entries;
   if (!Platform::listDirectory(resolved, pattern, entries) || !chain.enter(resolved))
      return false;
   // Interned when the first file turns up, so a directory without files does not intern its path,
   // and all files of one directory share the pointer.
   const char* internedPath = nullptr;
   for (const DirectoryEntry& entry : entries)
   {
      if (entry.isDirectory)
      {
         if (depth != 0 && !Platform::isExcludedDirectory(entry.name.c_str()))
         {
            std::string child = std::string(resolved) + "/" + entry.name;
            // A depth of 2 is passed on as 1 and then 0, which ends the descent; -1 is passed on
            // unchanged and never runs out.
            collectFilesBelow(child.c_str(), pattern, files, depth == -1 ? -1 : depth - 1, chain);
         }
      }
      else if (entry.isFile)
      {
         if (!internedPath)
            internedPath = StringTable->insert(resolved, true);
         files.push_back({ internedPath, StringTable->insert(entry.name.c_str(), true), entry.size });
      }
   }
   chain.leave();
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
   // getcwd fails when, for example, the path does not fit the buffer. The last known directory is
   // returned then, or an empty string before the first success.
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
   DirectoryChain chain;
   return collectFilesBelow(path, pattern, files, depth, chain);
}

bool collectDirectories(const char* path, Vector<const char*>& directories, S32 depth, bool noBasePath)
{
   // Checked here because the std::string built from path for the recursion cannot take null.
   if (!path)
      return false;
   loadExcludedDirectories();
   DirectoryChain chain;
   bool found = collectDirectoriesRecursive(path, "", directories, 0, depth, noBasePath, chain);
   clearExcludedDirectories();
   return found;
}
}
