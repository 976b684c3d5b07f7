#include "platformSDL/lostWindowWatch.h"

#include "console/console.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/windowMessage.h"
#include "platformSDL/windowProc.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace
{
typedef int (*ErrorHandler)(Display*, XErrorEvent*);
typedef ErrorHandler (*SetErrorHandlerFn)(ErrorHandler);
typedef int (*SyncFn)(Display*, Bool);

/// The X id of the watched window, 0 before one is watched.
unsigned long gWatched = 0;
bool gCloseAsked = false;
ErrorHandler gPrevious = nullptr;

int onXError(Display* display, XErrorEvent* error)
{
   if (gWatched == 0 || error->resourceid != gWatched)
      return gPrevious ? gPrevious(display, error) : 0;
   // Every later call into the lost window fails the same way until the scripts quit.
   if (!gCloseAsked)
   {
      gCloseAsked = true;
      Con::warnf("The game window was destroyed from outside: closing.");
      Platform::postWindowMessage({MsgSysCommand, SystemCommandClose, 0});
   }
   return 0;
}

/// The X library's function of that name; null where there is no X library. The library
/// stays loaded for the process anyway.
void* xFunction(const char* name)
{
   static void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
   return x11 ? ::dlsym(x11, name) : nullptr;
}

/// Installs the handler once; false where there is no X library.
bool installHandler()
{
   static const bool installed = [] {
      auto setHandler = reinterpret_cast<SetErrorHandlerFn>(xFunction("XSetErrorHandler"));
      if (!setHandler)
         return false;
      gPrevious = setHandler(onXError);
      return true;
   }();
   return installed;
}

/// The X display of an SDL window, null when it has none.
Display* displayOf(SDL_Window* window, unsigned long* id)
{
   SDL_SysWMinfo info;
   SDL_VERSION(&info.version);
   if (!window || !sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
      return nullptr;
   *id = info.info.x11.window;
   return info.info.x11.display;
}
} // namespace

namespace LostWindowWatch
{
void watch(SDL_Window* window)
{
   unsigned long id = 0;
   if (!displayOf(window, &id) || !installHandler())
      return;
   gWatched = id;
   gCloseAsked = false;
}

void destroy(SDL_Window* window)
{
   unsigned long id = 0;
   Display* display = displayOf(window, &id);
   sdl().DestroyWindow(window);
   auto sync = reinterpret_cast<SyncFn>(xFunction("XSync"));
   if (display && sync && id == gWatched)
      sync(display, False);
}
} // namespace LostWindowWatch
