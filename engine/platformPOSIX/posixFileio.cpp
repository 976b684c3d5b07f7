// The file object and single-path file queries over POSIX calls.
#include "platform/platformFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
/// Copies path into out with '\' turned into '/'; false when it does not fit.
bool copyWithSlashes(const char* path, char* out, U32 outSize)
{
   U32 length = (U32)std::strlen(path);
   if (length >= outSize)
      return false;
   for (U32 i = 0; i <= length; ++i)
      out[i] = path[i] == '\\' ? '/' : path[i];
   return true;
}

bool exists(const char* path)
{
   struct stat st;
   return ::stat(path, &st) == 0;
}

/// The entry names of directories the lookup has read, each kept while the directory's
/// modification time stays the same: a lookup that misses (a file looked for under
/// several names, a spelling of another case) reads each directory on its way once, not
/// at every call. A listing read within moments of the directory's last change is not
/// kept, since a further change in the same tick of the file system's clock would leave
/// the time as it was. The files this layer creates, deletes or renames clear them all,
/// so the process always sees its own changes at once.
class DirectoryListings
{
public:
   /// The spellings of name in directory dir (empty for the working directory): the exact
   /// one first when it exists, then those that equal it ignoring case, sorted so the
   /// choice is stable.
   std::vector<std::string> spellings(const std::string& dir, const std::string& name)
   {
      std::vector<std::string> found;
      std::lock_guard<std::mutex> guard(mMutex);
      const std::vector<std::string>* names = read(dir);
      if (!names)
      {
         // A directory that may be searched but not listed still answers for exact names.
         if (exists((dir + name).c_str()))
            found.push_back(name);
         return found;
      }
      bool exact = false;
      for (const std::string& entry : *names)
         if (entry == name)
            exact = true;
         else if (::strcasecmp(entry.c_str(), name.c_str()) == 0)
            found.push_back(entry);
      std::sort(found.begin(), found.end());
      if (exact)
         found.insert(found.begin(), name);
      return found;
   }

   void clear()
   {
      std::lock_guard<std::mutex> guard(mMutex);
      mListings.clear();
   }

private:
   struct Listing
   {
      S64 modified = 0;
      bool trusted = false;
      std::vector<std::string> names;
   };

   /// The names in dir, read again when it changed; null when it cannot be read.
   const std::vector<std::string>* read(const std::string& dir)
   {
      const char* path = dir.empty() ? "." : dir.c_str();
      struct stat st;
      if (::stat(path, &st) != 0)
         return nullptr;
      auto known = mListings.find(dir);
      if (known != mListings.end() && known->second.trusted && known->second.modified == nanoseconds(st.st_mtim))
         return &known->second.names;
      DIR* d = ::opendir(path);
      if (!d)
         return nullptr;
      struct timespec now;
      ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
      Listing& listing = mListings[dir];
      listing.modified = nanoseconds(st.st_mtim);
      listing.trusted = nanoseconds(now) - listing.modified > SettledNanoseconds;
      listing.names.clear();
      while (struct dirent* entry = ::readdir(d))
         listing.names.push_back(entry->d_name);
      ::closedir(d);
      return &listing.names;
   }

   /// A directory changed longer ago than this (50 ms, several ticks of the clock file
   /// times come from) before its listing was read cannot change again unnoticed.
   static constexpr S64 SettledNanoseconds = 50000000;

   static S64 nanoseconds(const struct timespec& time) { return S64(time.tv_sec) * 1000000000 + time.tv_nsec; }

   std::mutex mMutex;
   std::unordered_map<std::string, Listing> mListings;
};

DirectoryListings& listings()
{
   static DirectoryListings cache;
   return cache;
}

/// Appends rest to resolved (a prefix ending in '/', or empty), choosing for each
/// component the exact spelling, else a spelling on disk that equals it ignoring
/// case, preferring one under which the whole rest exists. True when the result exists.
bool resolveRest(std::string& resolved, const char* rest)
{
   if (!*rest)
      return true;
   const char* slash = std::strchr(rest, '/');
   std::string component(rest, slash ? (size_t)(slash - rest) : std::strlen(rest));
   const char* next = slash ? slash + 1 : rest + component.size();
   const char* separator = slash ? "/" : "";
   if (component.empty() || component == "." || component == "..")
   {
      resolved += component + separator;
      return resolveRest(resolved, next);
   }

   const std::vector<std::string> spellings = listings().spellings(resolved, component);
   for (const std::string& spelling : spellings)
   {
      std::string attempt = resolved + spelling + separator;
      if (resolveRest(attempt, next))
      {
         resolved = attempt;
         return true;
      }
   }
   // Nothing complete exists: follow the best spelling as far as the disk goes.
   resolved += (spellings.empty() ? component : spellings.front()) + separator;
   if (spellings.empty())
      resolved += next;
   else
      resolveRest(resolved, next);
   return false;
}

bool statResolved(const char* path, struct stat* st)
{
   if (!path || !*path)
      return false;
   char resolved[File::MaxPathLength + 1];
   return Platform::resolvePath(path, resolved, sizeof(resolved)) && ::stat(resolved, st) == 0;
}

/// Windows file time of a POSIX time stamp.
FileTime toFileTime(S64 seconds, S64 nanoseconds)
{
   constexpr U64 secondsFrom1601To1970 = 11644473600ull;
   U64 ticks = ((U64)seconds + secondsFrom1601To1970) * 10000000ull + (U64)nanoseconds / 100u;
   return FileTime{ (U32)ticks, (U32)(ticks >> 32) };
}
}

namespace Platform
{
bool resolvePath(const char* path, char* out, U32 outSize)
{
   if (!path || !copyWithSlashes(path, out, outSize))
      return false;
   if (!*out || exists(out))
      return true;
   // Case folding keeps lengths, so the result fits wherever the input did.
   std::string resolved = *out == '/' ? "/" : "";
   std::string given(out + resolved.size());
   resolveRest(resolved, given.c_str());
   if (resolved.size() >= outSize)
      return false;
   std::memcpy(out, resolved.c_str(), resolved.size() + 1);
   return true;
}

bool fileDelete(const char* path)
{
   if (!path || std::strlen(path) >= MaxDeletePathLength)
      return false;
   char resolved[File::MaxPathLength + 1];
   listings().clear();
   return resolvePath(path, resolved, sizeof(resolved)) && ::unlink(resolved) == 0;
}

bool fileRename(const char* from, const char* to)
{
   if (!from || !to)
      return false;
   char resolvedFrom[File::MaxPathLength + 1];
   char resolvedTo[File::MaxPathLength + 1];
   listings().clear();
   return resolvePath(from, resolvedFrom, sizeof(resolvedFrom)) && resolvePath(to, resolvedTo, sizeof(resolvedTo)) &&
          ::rename(resolvedFrom, resolvedTo) == 0;
}

bool getFileTimes(const char* path, FileTime* createTime, FileTime* modifyTime)
{
   if (!path || !*path)
      return false;
   char resolved[File::MaxPathLength + 1];
   if (!resolvePath(path, resolved, sizeof(resolved)))
      return false;
   struct statx stx;
   if (::statx(AT_FDCWD, resolved, 0, STATX_BTIME | STATX_MTIME, &stx) != 0)
      return false;
   const struct statx_timestamp& born = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime;
   if (createTime)
      *createTime = toFileTime(born.tv_sec, born.tv_nsec);
   if (modifyTime)
      *modifyTime = toFileTime(stx.stx_mtime.tv_sec, stx.stx_mtime.tv_nsec);
   return true;
}

S32 compareFileTimes(const FileTime* a, const FileTime* b)
{
   if (a->high != b->high)
      return a->high < b->high ? -1 : 1;
   if (a->low != b->low)
      return a->low < b->low ? -1 : 1;
   return 0;
}

bool createPath(const char* path)
{
   char resolved[MaxScanPathLength + 1];
   if (!path || !resolvePath(path, resolved, sizeof(resolved)))
      return false;
   if (!*resolved)
      return true;
   listings().clear();
   for (char* slash = std::strchr(resolved + 1, '/'); slash; slash = std::strchr(slash + 1, '/'))
   {
      *slash = '\0';
      ::mkdir(resolved, 0777);
      *slash = '/';
   }
   return true;
}

bool isFile(const char* path)
{
   struct stat st;
   return statResolved(path, &st) && S_ISREG(st.st_mode);
}

S32 getFileSize(const char* path)
{
   struct stat st;
   if (!statResolved(path, &st) || !S_ISREG(st.st_mode))
      return -1;
   // Sizes are 32-bit: a larger file reads as the largest size (-1 means missing), never
   // as its size cut to 32 bits.
   return (S32)(U32)std::min<off_t>(st.st_size, 0xFFFFFFFE);
}

bool isDirectory(const char* path)
{
   struct stat st;
   return statResolved(path, &st) && S_ISDIR(st.st_mode);
}
}

File::File() : mHandle(-1), mStatus(Closed), mCapabilities(0)
{
}

File::~File()
{
   close();
}

File::Status File::setStatusFromErrno()
{
   switch (errno)
   {
   case ENOENT:
   case ENOTDIR:
   case EMFILE:
   case ENFILE:
   case EBADF:
   case EACCES:
   case EPERM:
   case EROFS:
   case EBUSY:
   case ETXTBSY:
   case ENOSPC:
   case EISDIR:
      mStatus = IOError;
      break;
   default:
      mStatus = OtherError;
      break;
   }
   return mStatus;
}

File::Status File::open(const char* path, AccessMode mode)
{
   close();
   char resolved[MaxPathLength + 1];
   if (!path || !Platform::resolvePath(path, resolved, sizeof(resolved)))
      return mStatus = OtherError;

   int flags = O_CLOEXEC;
   switch (mode)
   {
   case Read: flags |= O_RDONLY; mCapabilities = FileRead; break;
   case Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; mCapabilities = FileWrite; break;
   case ReadWrite: flags |= O_RDWR | O_CREAT; mCapabilities = FileRead | FileWrite; break;
   case WriteAppend: flags |= O_WRONLY | O_CREAT; mCapabilities = FileWrite; break;
   default: mCapabilities = 0; return mStatus = IllegalCall;
   }

   if (flags & O_CREAT)
      listings().clear();
   int fd;
   do
      fd = ::open(resolved, flags, 0666);
   while (fd < 0 && errno == EINTR);
   if (fd < 0)
   {
      mCapabilities = 0;
      return setStatusFromErrno();
   }
   // Directories are not files.
   struct stat st;
   if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
   {
      ::close(fd);
      mCapabilities = 0;
      return mStatus = IOError;
   }
   mHandle = fd;
   return mStatus = Ok;
}

File::Status File::close()
{
   if (mStatus == Closed)
      return mStatus;
   if (mHandle >= 0 && ::close(mHandle) != 0 && errno != EINTR)
   {
      mHandle = -1;
      mCapabilities = 0;
      return setStatusFromErrno();
   }
   mHandle = -1;
   mCapabilities = 0;
   return mStatus = Closed;
}

File::Status File::read(U32 size, void* buffer, U32* bytesRead)
{
   if (bytesRead)
      *bytesRead = 0;
   if (mStatus != Ok)
      return mStatus;
   if (size == 0)
      return mStatus;
   U32 total = 0;
   while (total < size)
   {
      ssize_t got = ::read(mHandle, (char*)buffer + total, size - total);
      if (got < 0)
      {
         if (errno == EINTR)
            continue;
         if (bytesRead)
            *bytesRead = total;
         return setStatusFromErrno();
      }
      if (got == 0)
         break;
      total += (U32)got;
   }
   if (bytesRead)
      *bytesRead = total;
   return mStatus = total == size ? Ok : EOS;
}

File::Status File::write(U32 size, const void* buffer, U32* bytesWritten)
{
   if (bytesWritten)
      *bytesWritten = 0;
   if (mStatus != Ok && mStatus != EOS)
      return mStatus;
   if (size == 0)
      return mStatus;
   U32 total = 0;
   while (total < size)
   {
      ssize_t put = ::write(mHandle, (const char*)buffer + total, size - total);
      if (put < 0)
      {
         if (errno == EINTR)
            continue;
         if (bytesWritten)
            *bytesWritten = total;
         return setStatusFromErrno();
      }
      total += (U32)put;
   }
   if (bytesWritten)
      *bytesWritten = total;
   return mStatus = Ok;
}

File::Status File::setPosition(S32 position, bool absolute)
{
   if (mStatus != Ok && mStatus != EOS)
      return mStatus;
   off_t where = ::lseek(mHandle, position, absolute ? SEEK_SET : SEEK_CUR);
   if (where < 0)
      return setStatusFromErrno();
   struct stat st;
   if (::fstat(mHandle, &st) != 0)
      return setStatusFromErrno();
   return mStatus = where >= st.st_size ? EOS : Ok;
}

U32 File::getPosition() const
{
   if (mHandle < 0)
      return 0;
   off_t where = ::lseek(mHandle, 0, SEEK_CUR);
   return where < 0 ? 0 : (U32)where;
}

U32 File::getSize() const
{
   if (mStatus != Ok && mStatus != EOS)
      return 0;
   struct stat st;
   return ::fstat(mHandle, &st) == 0 ? (U32)std::min<off_t>(st.st_size, 0xFFFFFFFF) : 0;
}
