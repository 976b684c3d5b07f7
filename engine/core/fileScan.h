#pragma once
// Recursive scans that list the files and directories below a path, with interned
// names. Directories on the excluded list are never entered.
#include "platform/platformFile.h"

template <class T> class Vector;

/// One file found by a scan. Path and name are interned with their spelling on disk.
struct FileInfo
{
   const char* pFullPath; ///< directory, no trailing '/'
   const char* pFileName;
   U32 fileSize;          ///< low 32 bits
};

namespace Platform
{
/// The working directory, interned with its exact spelling.
const char* getCurrentDirectory();

/// depth: 0 this directory only, n levels below it, -1 the whole tree.
/// Uses the excluded list as it stands.
bool collectFiles(const char* path, Vector<FileInfo>& files, S32 depth);
/// The same with a shell pattern (ignoring case), which also decides the
/// subdirectories entered. False when nothing matched in path itself.
bool collectFilesRecursive(const char* path, const char* pattern, Vector<FileInfo>& files, S32 depth);
/// The base directory (unless noBasePath) and its subdirectories down to depth, as
/// interned paths; with noBasePath they are relative and begin with '/'. Loads the
/// excluded list for the scan and clears it afterwards.
bool collectDirectories(const char* path, Vector<const char*>& directories, S32 depth, bool noBasePath);
}
