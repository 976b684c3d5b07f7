/*
 * Fills a text list with the files of one directory whose names match a wildcard filter.
 * setCurrentPath expands and checks a path, puts the current directory in front and stores it with
 * the filter; updateFileList then reads that directory and rebuilds the rows. Each wake goes back
 * to the root folder and *.*, so a path chosen earlier has to be set again afterwards.
 */
#include "gui/controls/guiDirectoryFileListCtrl.h"

#include "core/fileScan.h"
#include "core/findMatch.h"
#include "core/safePath.h"
#include "core/stringTable.h"
#include "core/tVector.h"

#include <cctype>
#include <cstdio>
#include <string>

IMPLEMENT_CONOBJECT(GuiDirectoryFileListCtrl);

namespace
{
/// Longest directory path, in characters.
constexpr U32 kMaxDirectoryLength = 511;

std::string upperCase(const char* text)
{
   std::string upper(text);
   // The cast to U8 is needed because toupper is undefined for negative values other than EOF,
   // which a plain char may hold.
   for (char& c : upper)
      c = char(std::toupper(U8(c)));
   return upper;
}
} // namespace

GuiDirectoryFileListCtrl::GuiDirectoryFileListCtrl() : mFilePath(StringTable->insert("")), mFilter(StringTable->insert(""))
{
}

bool GuiDirectoryFileListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setCurrentPath("/", "*.*");
   return true;
}

bool GuiDirectoryFileListCtrl::setCurrentPath(const char* path, const char* filter)
{
   if (!path)
      return false;
   char expanded[512];
   if (!Con::expandScriptFilename(expanded, sizeof(expanded), path))
      return false;
   // A leading "/" stands for the game's root folder; nothing above it is listed.
   const char* inside = expanded;
   while (*inside == '/')
      inside++;
   if (*inside && refuseUnsafePath("GuiDirectoryFileListCtrl::setPath", "list", inside))
      return false;

   // The two extra bytes hold the terminator and a trailing slash, which is stripped before the
   // length is checked again.
   char directory[kMaxDirectoryLength + 2];
   const S32 length = std::snprintf(directory, sizeof(directory), expanded[0] == '/' ? "%s%s" : "%s/%s",
                                    Platform::getCurrentDirectory(), expanded);
   if (length < 0 || U32(length) >= sizeof(directory))
   {
      Con::errorf("GuiDirectoryFileListCtrl::setCurrentPath - path too long: %s", path);
      return false;
   }
   if (length > 0 && directory[length - 1] == '/')
      directory[length - 1] = 0;
   if (Platform::strlen(directory) > kMaxDirectoryLength)
   {
      Con::errorf("GuiDirectoryFileListCtrl::setCurrentPath - path too long: %s", path);
      return false;
   }

   if (!Platform::isDirectory(directory) && !Platform::hasSubDirectory(directory))
      return false;
   mFilePath = StringTable->insert(directory, true);
   mFilter = StringTable->insert(filter ? filter : "*.*");
   updateFileList();
   return true;
}

void GuiDirectoryFileListCtrl::updateFileList()
{
   Vector<FileInfo> files;
   Platform::collectFiles(mFilePath, files, 0);
   clear();
   // Letters compare without case: both sides are upper-cased before matching.
   const std::string filter = upperCase(mFilter);
   S32 id = 0;
   for (const FileInfo& file : files)
   {
      if (wildcardMatchAny(filter.c_str(), upperCase(file.pFileName).c_str(), false))
         addEntry(id++, file.pFileName);
      ++id;
   }
}

const char* GuiDirectoryFileListCtrl::getSelectedFile() const
{
   const S32 row = mSelectedCell.y;
   // A selection that lies outside the present rows counts as none.
   if (row < 0 || row >= getRowCount())
      return "";
   // Interning gives the caller a pointer that stays good after the list is refilled and the row's
   // own text is gone.
   return StringTable->insert(getEntry(row).text.c_str());
}
