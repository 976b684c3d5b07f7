// The file object and single-path file queries over POSIX calls.
#include "platform/platformFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// Looks in directory dir (empty for the working directory) for an entry equal to
/// name ignoring case; copies its spelling into found.
bool findIgnoringCase(const char* dir, const char* name, char* found, U32 foundSize)
{
   DIR* d = ::opendir(*dir ? dir : ".");
   if (!d)
      return false;
   bool ok = false;
   while (struct dirent* entry = ::readdir(d))
   {
      if (::strcasecmp(entry->d_name, name) == 0 && std::strlen(entry->d_name) < foundSize)
      {
         std::strcpy(found, entry->d_name);
         ok = true;
         break;
      }
   }
   ::closedir(d);
   return ok;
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

   // Case folding keeps lengths, so out is rebuilt in place, component by component.
   char given[File::MaxPathLength + 1];
   if (!copyWithSlashes(path, given, sizeof(given)))
      return true;
   U32 length = *given == '/' ? 1 : 0;
   const char* cursor = given + length;
   while (*cursor)
   {
      const char* slash = std::strchr(cursor, '/');
      U32 componentLength = slash ? (U32)(slash - cursor) : (U32)std::strlen(cursor);
      std::memcpy(out + length, cursor, componentLength);
      char component[256];
      bool special = componentLength == 0 || componentLength >= sizeof(component) ||
                     !std::strncmp(cursor, ".", componentLength) || !std::strncmp(cursor, "..", componentLength);
      if (!special)
      {
         std::memcpy(component, cursor, componentLength);
         component[componentLength] = '\0';
         out[length + componentLength] = '\0';
         if (!exists(out))
         {
            out[length] = '\0';
            char found[256];
            if (!findIgnoringCase(out, component, found, sizeof(found)) || std::strlen(found) != componentLength)
            {
               // Nothing further can exist: the rest stays as given.
               std::strcpy(out + length, cursor);
               return true;
            }
            std::memcpy(out + length, found, componentLength);
         }
      }
      length += componentLength;
      cursor += componentLength;
      if (slash)
      {
         out[length++] = '/';
         ++cursor;
      }
      out[length] = '\0';
   }
   return true;
}

bool fileDelete(const char* path)
{
   if (!path || std::strlen(path) >= MaxDeletePathLength)
      return false;
   char resolved[File::MaxPathLength + 1];
   return resolvePath(path, resolved, sizeof(resolved)) && ::unlink(resolved) == 0;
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
   return (S32)(U32)st.st_size;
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
   return ::fstat(mHandle, &st) == 0 ? (U32)st.st_size : 0;
}
