// Directory listings and queries, and the list of directory names scans skip.
#include "platform/platform.h"
#include "platform/platformFile.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace
{
// Owns its strings: addExcludedDirectory duplicates each name and clearExcludedDirectories frees
// it.
std::vector<char*> gExcludedDirectories;
void (*gExcludedDirectoryLoader)() = nullptr;

/// Fills the excluded list for one query and clears it again afterwards.
struct ExcludedDirectoryScope
{
   ExcludedDirectoryScope() { Platform::loadExcludedDirectories(); }
   ~ExcludedDirectoryScope() { Platform::clearExcludedDirectories(); }
};
}

namespace Platform
{
// Appends to entries, then sorts the whole vector, including anything the caller had in it. Since
// stat follows links, a link to a directory counts as a directory, and a dangling link is skipped.
bool listDirectory(const char* path, const char* pattern, std::vector<DirectoryEntry>& entries)
{
   char resolved[MaxScanPathLength + 1];
   if (!path || !resolvePath(*path ? path : ".", resolved, sizeof(resolved)))
      return false;
   DIR* dir = ::opendir(resolved);
   if (!dir)
      return false;
   bool anyMatched = false;
   while (struct dirent* entry = ::readdir(dir))
   {
      if (pattern && ::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) != 0)
         continue;
      // Set before "." and ".." are dropped, so they count as matches: in an empty directory "*"
      // succeeds with no entries, while "*.txt" returns false.
      anyMatched = true;
      if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
         continue;
      std::string full = std::string(resolved) + "/" + entry->d_name;
      struct stat st;
      if (full.size() > MaxScanPathLength || ::stat(full.c_str(), &st) != 0)
         continue;
      entries.push_back({ entry->d_name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode), (U32)st.st_size });
   }
   ::closedir(dir);
   // The order the data's authors saw: sorted ignoring case.
   std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
      // Names equal but for case are ordered by exact comparison, so the result doesn't depend on
      // readdir order: "Data" comes before "data".
      S32 folded = Platform::stricmp(a.name.c_str(), b.name.c_str());
      return folded != 0 ? folded < 0 : a.name < b.name;
   });
   return anyMatched || !pattern;
}

// The name must match in exact case, even though resolvePath may find parent under another
// spelling. "." and ".." give false because listDirectory leaves them out.
bool isSubDirectory(const char* parent, const char* name)
{
   if (!parent || !name || !*name)
      return false;
   std::vector<DirectoryEntry> entries;
   if (!listDirectory(parent, nullptr, entries))
      return false;
   for (const DirectoryEntry& entry : entries)
      if (entry.isDirectory && entry.name == name)
         return true;
   return false;
}

bool hasSubDirectory(const char* path)
{
   // Must live until the loop ends, since isExcludedDirectory reads the list it fills. Its
   // destructor empties the list on each return, including names added before the call.
   ExcludedDirectoryScope excluded;
   std::vector<DirectoryEntry> entries;
   if (!listDirectory(path, nullptr, entries))
      return false;
   for (const DirectoryEntry& entry : entries)
      if (entry.isDirectory && !isExcludedDirectory(entry.name.c_str()))
         return true;
   return false;
}

bool isExcludedDirectory(const char* name)
{
   if (!name)
      return false;
   for (const char* excluded : gExcludedDirectories)
      if (!std::strcmp(excluded, name))
         return true;
   return false;
}

void clearExcludedDirectories()
{
   while (!gExcludedDirectories.empty())
   {
      Platform::free(gExcludedDirectories.back());
      gExcludedDirectories.pop_back();
   }
}

void addExcludedDirectory(const char* name)
{
   if (name)
      gExcludedDirectories.push_back(Platform::strdup(name));
}

void setExcludedDirectoryLoader(void (*loader)())
{
   gExcludedDirectoryLoader = loader;
}

// The list is not cleared before a loader runs; without a loader it is emptied.
void loadExcludedDirectories()
{
   if (gExcludedDirectoryLoader)
      gExcludedDirectoryLoader();
   else
      clearExcludedDirectories();
}
}
