#pragma once
// Portable file access: the File object under the streams, file and directory
// queries, and the path resolution that lets data authored for case-insensitive
// file systems run unchanged. Paths use '/' inside the engine; '\' is accepted too.
#include "platform/types.h"

#include <string>
#include <vector>

/// A file opened through the operating system. Status numbers match Stream::Status.
class File
{
public:
   enum Status : U32
   {
      Ok = 0,
      IOError = 1,
      EOS = 2,
      IllegalCall = 3,
      Closed = 4,
      OtherError = 5,
   };

   enum AccessMode : U32
   {
      Read = 0,        ///< existing file only
      Write = 1,       ///< create or truncate
      ReadWrite = 2,   ///< open or create
      WriteAppend = 3, ///< open or create; the position stays at 0
   };

   enum Capability : U32
   {
      FileRead = 1,
      FileWrite = 2,
   };

   /// Longest path (in bytes) File::open accepts.
   static constexpr U32 MaxPathLength = 2047;

   File();
   virtual ~File();
   File(const File&) = delete;
   File& operator=(const File&) = delete;

   Status open(const char* path, AccessMode mode);
   Status close();
   /// Reads up to size bytes; EOS when fewer came. Refuses to read in any status but Ok.
   Status read(U32 size, void* buffer, U32* bytesRead = nullptr);
   Status write(U32 size, const void* buffer, U32* bytesWritten = nullptr);
   /// Moves from the start (absolute) or from the current position; EOS at or past the end.
   Status setPosition(S32 position, bool absolute = true);
   U32 getPosition() const;
   U32 getSize() const;
   Status getStatus() const { return mStatus; }
   bool hasCapability(Capability cap) const { return (mCapabilities & cap) != 0; }

private:
   Status setStatusFromErrno();

   int mHandle;
   Status mStatus;
   U32 mCapabilities;
};

/// A file time: low word then high word of a 64-bit tick count (100 ns since 1601).
struct FileTime
{
   U32 low;
   U32 high;
};

/// One entry of a directory listing.
struct DirectoryEntry
{
   std::string name;
   bool isDirectory;
   bool isFile; ///< a plain file (not a device, pipe or socket)
   U32 size;    ///< low 32 bits
};

namespace Platform
{
/// Longest path the scans and createPath handle.
static constexpr U32 MaxScanPathLength = 1023;
/// Paths of this length or more are refused by fileDelete.
static constexpr U32 MaxDeletePathLength = 260;

/// Writes into out the path as found on disk: '\' becomes '/', and each component that
/// does not exist with the given spelling takes the spelling of a directory entry that
/// equals it ignoring case (the exact spelling wins when both exist). Components that
/// match nothing are kept as given. False when the result does not fit.
bool resolvePath(const char* path, char* out, U32 outSize);

bool fileDelete(const char* path);
/// Moves a file to a new name, replacing a file already there in one step.
bool fileRename(const char* from, const char* to);
bool getFileTimes(const char* path, FileTime* createTime, FileTime* modifyTime);
S32 compareFileTimes(const FileTime* a, const FileTime* b);
/// Creates every directory named by a prefix of path ending before a '/'; the last
/// component is not created. Existing directories are no failure; false only for a
/// path longer than MaxScanPathLength.
bool createPath(const char* path);
bool isFile(const char* path);
/// Size of a plain file, -1 for anything else.
S32 getFileSize(const char* path);
bool isDirectory(const char* path);
/// True when parent holds a directory called exactly name.
bool isSubDirectory(const char* parent, const char* name);
/// True when path holds a subdirectory that is not excluded.
bool hasSubDirectory(const char* path);

bool isExcludedDirectory(const char* name);
void clearExcludedDirectories();
void addExcludedDirectory(const char* name);
/// Scans that need the excluded-directory preference call this to fill the list
/// (the resource manager installs it; without one the list is just cleared).
void setExcludedDirectoryLoader(void (*loader)());
/// Fills the list through the installed loader (or just clears it without one).
void loadExcludedDirectories();

/// The entries of directory path (resolved ignoring case) whose names match the
/// shell pattern (ignoring case; null for all), without "." and "..", sorted ignoring
/// case. False when the directory cannot be read, or when the pattern matched nothing.
bool listDirectory(const char* path, const char* pattern, std::vector<DirectoryEntry>& entries);
}
