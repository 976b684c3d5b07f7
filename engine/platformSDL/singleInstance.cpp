// The single-instance test: a lock file named after the instance, held with flock so
// the lock ends with the process however it ends. The lock folder may be the shared
// /tmp, where anyone can put a name in the way: the file is opened without following a
// link and must be a plain file.
#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/windowCreation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int gInstanceLock = -1;

/// The lock file's path: the name with anything but letters, digits, '-' and '_'
/// replaced, so no name can reach outside the lock directory.
std::string lockPath(const char* name)
{
   const char* runtime = std::getenv("XDG_RUNTIME_DIR");
   std::string path = (runtime && *runtime) ? runtime : "/tmp";
   path += "/";
   for (const char* c = name; *c && path.size() < 1024; ++c)
      path += (Platform::isalnum(U8(*c)) || *c == '-' || *c == '_') ? *c : '_';
   return path + ".lock";
}
} // namespace

namespace Platform
{
bool excludeOtherInstances(const char* name)
{
   if (gInstanceLock >= 0)
      return true;
   const std::string path = lockPath(name ? name : "");
   // Non-blocking: a FIFO in the way must not hold the open.
   const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
   if (fd < 0)
   {
      Con::errorf("Cannot open the single-instance lock file %s: %s.", path.c_str(),
                  errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
      return false;
   }
   struct stat info;
   if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
   {
      Con::errorf("Cannot use the single-instance lock file %s: it is not a plain file.", path.c_str());
      ::close(fd);
      return false;
   }
   if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
   {
      if (errno == EWOULDBLOCK)
         Con::errorf("Another copy of the program is running (it holds %s).", path.c_str());
      else
         Con::errorf("Cannot lock the single-instance lock file %s: %s.", path.c_str(), std::strerror(errno));
      ::close(fd);
      return false;
   }
   gInstanceLock = fd;
   return true;
}

void releaseOtherInstances()
{
   if (gInstanceLock < 0)
      return;
   ::close(gInstanceLock);
   gInstanceLock = -1;
}
} // namespace Platform
