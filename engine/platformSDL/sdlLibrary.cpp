#include "platformSDL/sdlLibrary.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* LibraryFile = "libSDL2-2.0.so.0";

std::atomic<bool> gLoaded{false};

std::vector<std::pair<std::string, std::string>>& pendingHints()
{
   static std::vector<std::pair<std::string, std::string>> hints;
   return hints;
}

SDLLibrary::Functions load()
{
   LazyLibrary::load(LibraryFile);
   SDLLibrary::Functions functions;
#define MORVEL_SDL_LOOKUP(name) MORVEL_LAZY_LOOKUP(functions, LibraryFile, SDL_, name)
   MORVEL_SDL_FUNCTIONS(MORVEL_SDL_LOOKUP)
#undef MORVEL_SDL_LOOKUP
   for (const auto& [name, value] : pendingHints())
      functions.SetHint(name.c_str(), value.c_str());
   pendingHints().clear();
   gLoaded = true;
   return functions;
}
} // namespace

const SDLLibrary::Functions& sdl()
{
   static const SDLLibrary::Functions functions = load();
   return functions;
}

namespace SDLLibrary
{
bool isLoaded()
{
   if (gLoaded)
      return true;
   // A program that links SDL (a test), or a library preloaded with it, has it from the
   // start: that SDL is the one to ask.
   static const bool presentAtStart = LazyLibrary::isPresent(LibraryFile);
   if (presentAtStart)
      sdl();
   return presentAtStart;
}

Uint32 wasInit(Uint32 flags)
{
   return isLoaded() ? sdl().WasInit(flags) : 0;
}

void setHint(const char* name, const char* value)
{
   if (isLoaded())
      sdl().SetHint(name, value);
   else
      pendingHints().emplace_back(name, value);
}
} // namespace SDLLibrary
