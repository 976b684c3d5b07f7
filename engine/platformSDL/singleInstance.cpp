// The single-instance test: a lock file named after the instance, held with flock so
// the lock ends with the process however it ends.
#include "platform/platform.h"
#include "platformSDL/windowCreation.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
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
   const int fd = ::open(lockPath(name ? name : "").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
   if (fd < 0)
      return false;
   if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
   {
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
