/*
 * Keeps the handle of the one game window and starts and stops the SDL video system it depends on.
 * open() starts video, creates a plain window and passes it to setGameWindow, which stores it and
 * registers it with LostWindowWatch. close() destroys it through the same watch, and stopVideo
 * closes the window before it quits SDL.
 */
#include "platformSDL/gameWindowHandle.h"

#include "console/console.h"
#include "platformSDL/lostWindowWatch.h"
#include "platformSDL/sdlLibrary.h"

#include <cstdlib>
#include <initializer_list>

namespace
{
SDL_Window* gGameWindow = nullptr;
} // namespace

namespace GameWindow
{
bool isDisplayNamed()
{
   // A variable that is set but empty counts as unset.
   for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
      if (const char* value = std::getenv(name); value && *value)
         return true;
   return false;
}

bool startVideo()
{
   if (SDLLibrary::wasInit(SDL_INIT_VIDEO))
      return true;
   if (!isDisplayNamed())
      return false;
   // Closing the last window is the scripts' decision, not a quit.
   sdl().SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
   if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
   {
      Con::errorf("GameWindow::startVideo - %s", sdl().GetError());
      return false;
   }
   // Text input is off until a text field asks for the input method.
   sdl().StopTextInput();
   return true;
}

void stopVideo()
{
   close();
   if (SDLLibrary::wasInit(0))
      sdl().Quit();
}

SDL_Window* open(const char* title, S32 width, S32 height)
{
   if (!startVideo())
      return nullptr;
   SDL_Window* window = sdl().CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_SHOWN);
   if (!window)
   {
      Con::errorf("GameWindow::open - %s", sdl().GetError());
      return nullptr;
   }
   setGameWindow(window);
   return window;
}

void setGameWindow(SDL_Window* window)
{
   // Only the handle changes here: a window stored earlier is not destroyed, so whoever replaces
   // it still has to deal with the old one.
   gGameWindow = window;
   if (window)
      LostWindowWatch::watch(window);
}

SDL_Window* get()
{
   return gGameWindow;
}

void close()
{
   if (!gGameWindow)
      return;
   LostWindowWatch::destroy(gGameWindow);
   gGameWindow = nullptr;
}
} // namespace GameWindow
