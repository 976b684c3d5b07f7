// The system loader: the libraries opened with the dynamic linker.
#include "platformSDL/systemLibraryLoader.h"

#include "platform/platform.h"
#include "platform/platformSettings.h"
#include "platformSDL/wglShim.h"

#include <dlfcn.h>
#include <string>

namespace
{
struct OpenLibrary
{
   void* handle;
   bool isSystemGL;
};

/// The file a library name opens: the setting of that name, else this system's library
/// for the names the engine uses, else the name itself.
std::string libraryFile(const char* name)
{
   char configured[1024];
   if (Platform::readSettingText("Libraries", name, configured, sizeof(configured)) && configured[0])
      return configured;
   static const struct
   {
      const char* name;
      const char* file;
   } SystemFiles[] = {
      {"opengl32", "libGL.so.1"},
      {"glu32", "libGLU.so.1"},
      {"OpenAL32.dll", "libopenal.so.1"},
   };
   for (const auto& entry : SystemFiles)
      if (Platform::stricmp(name, entry.name) == 0)
         return entry.file;
   return name;
}

class DynamicLinkerLoader : public LibraryLoader
{
public:
   void* open(const char* name) override
   {
      const bool systemGL = Platform::stricmp(name, "opengl32") == 0;
      void* handle = ::dlopen(libraryFile(name).c_str(), RTLD_NOW | RTLD_LOCAL);
      return handle ? new OpenLibrary{handle, systemGL} : nullptr;
   }

   void close(void* library) override
   {
      OpenLibrary* open = static_cast<OpenLibrary*>(library);
      if (!open)
         return;
      ::dlclose(open->handle);
      delete open;
   }

   GLProc lookup(void* library, const char* symbol) override
   {
      const OpenLibrary* open = static_cast<const OpenLibrary*>(library);
      if (!open)
         return nullptr;
      // This system's GL has no context functions of that kind: SDL does their work.
      if (open->isSystemGL)
         if (GLProc own = WglShim::find(symbol))
            return own;
      return reinterpret_cast<GLProc>(::dlsym(open->handle, symbol));
   }
};
} // namespace

LibraryLoader& systemLibraryLoader()
{
   static DynamicLinkerLoader loader;
   return loader;
}
