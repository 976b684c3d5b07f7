/*
 * Judges a relative file name by its text alone, without touching the disk. One walker splits the
 * name at either kind of slash and hands each part to a lambda: one check looks for forbidden
 * parts, the other counts the parts that really name something. The refusing function turns a
 * reason into a console error and a true result, so a caller stops on true.
 */
#include "core/safePath.h"

#include "console/console.h"
#include "platform/platform.h"

#include <cstring>

namespace
{
/// Calls visit(component, length) for each part of the path between separators, the
/// empty ones included.
template <class Visit>
void forEachComponent(const char* path, Visit&& visit)
{
   // A trailing separator yields one last empty part: "a/b/" visits "a", "b" and "". An empty path
   // visits one empty part, a null path none.
   for (const char* component = path; component;)
   {
      const char* end = std::strpbrk(component, "/\\");
      visit(component, end ? size_t(end - component) : std::strlen(component));
      component = end ? end + 1 : nullptr;
   }
}

bool isComponent(const char* component, size_t length, const char* name)
{
   return length == std::strlen(name) && std::strncmp(component, name, length) == 0;
}
} // namespace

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
   const char* reason = nullptr;
   forEachComponent(path, [&](const char* component, size_t length) {
      // The walk cannot stop early; this keeps the first reason found.
      if (reason)
         return;
      if (isComponent(component, length, ".."))
         reason = "'..' is not allowed";
      // A script's "~/" names its mod folder only where scripts expand it: written as it
      // is, it would make a folder named "~".
      else if (isComponent(component, length, "~"))
         reason = "a '~' folder is not allowed";
   });
   return reason;
}

bool isInsideGameFolder(const char* path)
{
   U32 named = 0;
   forEachComponent(path, [&](const char* component, size_t length) {
      if (length != 0 && !isComponent(component, length, "."))
         named++;
   });
   // Two names mean a folder and a file: "prefs/" counts only one.
   return named >= 2;
}

bool refuseUnsafePath(const char* caller, const char* action, const char* path)
{
   const char* reason = getUnsafePathReason(path);
   if (reason)
      Con::errorf("%s: refusing to %s '%s': %s.", caller, action, Platform::textOrNull(path), reason);
   return reason != nullptr;
}
