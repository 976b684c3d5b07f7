// The system loader: the graphics libraries opened with the dynamic linker.
#include "platformSDL/systemLibraryLoader.h"

#include "platform/platform.h"
#include "platformSDL/wglShim.h"

#include <dlfcn.h>

namespace
{
struct OpenLibrary
{
   void* handle;
   bool isSystemGL;
};

class DynamicLinkerLoader : public LibraryLoader
{
public:
   void* open(const char* name) override
   {
      const bool systemGL = Platform::stricmp(name, "opengl32") == 0;
      const char* file = systemGL ? "libGL.so.1" : Platform::stricmp(name, "glu32") == 0 ? "libGLU.so.1" : name;
      void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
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
