#include "core/safePath.h"

#include "console/console.h"
#include "platform/platform.h"

#include <cstring>

const char* getUnsafePathReason(const char* path)
{
   if (!path || !*path)
      return "the name is empty";
   if (std::strlen(path) > MaxSafePathLength)
      return "the name has 1024 characters or more";
   if (path[0] == '/' || path[0] == '\\')
      return "absolute paths are not allowed";
   if (std::strchr(path, ':'))
      return "':' is not allowed";
   for (const char* component = path; component;)
   {
      const char* end = std::strpbrk(component, "/\\");
      size_t length = end ? (size_t)(end - component) : std::strlen(component);
      if (length == 2 && component[0] == '.' && component[1] == '.')
         return "'..' is not allowed";
      component = end ? end + 1 : nullptr;
   }
   return nullptr;
}

bool refuseUnsafePath(const char* caller, const char* action, const char* path)
{
   const char* reason = getUnsafePathReason(path);
   if (reason)
      Con::errorf("%s: refusing to %s '%s': %s.", caller, action, Platform::textOrNull(path), reason);
   return reason != nullptr;
}
