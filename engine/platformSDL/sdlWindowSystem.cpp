/*
 * Answers the engine's questions about window, cursor and focus by asking SDL about the window
 * that GameWindow holds. Calls that need a window ask GameWindow for it each time, and the others
 * first check that SDL's video subsystem is started. Because of these checks the methods can be
 * called before a window exists: they then do nothing or report zero or false. Events flow the
 * other way, from SDL's queue through SDLEvents::translate.
 */
#include "platformSDL/sdlWindowSystem.h"

#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/sdlEvents.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/windowSystem.h"

namespace
{
class SDLSystem : public WindowSystem
{
public:
   void fetchMessages() override
   {
      // wasInit gives 0 while SDL is not loaded, so pumping messages does not load the library.
      if (!SDLLibrary::wasInit(SDL_INIT_VIDEO))
         return;
      SDL_Event event;
      while (sdl().PollEvent(&event))
         SDLEvents::translate(event);
   }

   // Without a started video subsystem this returns at once instead of waiting out the time.
   void waitForInput(U32 ms) override
   {
      // The event stays queued for the next pump.
      if (SDLLibrary::wasInit(SDL_INIT_VIDEO))
         sdl().WaitEventTimeout(nullptr, S32(ms));
   }

   bool hasWindow() override { return GameWindow::get() != nullptr; }

   bool hasFocus() override
   {
      SDL_Window* window = GameWindow::get();
      return window && (sdl().GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS);
   }

   void raiseWindow() override
   {
      if (SDL_Window* window = GameWindow::get())
         sdl().RaiseWindow(window);
   }

   void getWindowSize(S32* width, S32* height) override
   {
      *width = *height = 0;
      if (SDL_Window* window = GameWindow::get())
         sdl().GetWindowSize(window, width, height);
   }

   void getCursorPosition(S32* x, S32* y) override
   {
      *x = *y = 0;
      SDL_Window* window = GameWindow::get();
      if (!window)
         return;
      // The global position, so a cursor outside the window still counts.
      S32 windowX = 0, windowY = 0;
      // Both positions are in desktop coordinates: a cursor at x 250 with the window at x 300
      // gives -50, left of the window.
      sdl().GetGlobalMouseState(x, y);
      sdl().GetWindowPosition(window, &windowX, &windowY);
      *x -= windowX;
      *y -= windowY;
   }

   void setCursorPosition(S32 x, S32 y) override
   {
      if (SDL_Window* window = GameWindow::get())
         sdl().WarpMouseInWindow(window, x, y);
   }

   void setCursorVisible(bool visible) override
   {
      if (SDLLibrary::wasInit(SDL_INIT_VIDEO))
         sdl().ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
   }

   void captureMouse(bool capture) override
   {
      if (GameWindow::get())
         sdl().CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
   }

   void confineCursor(bool confine) override
   {
      if (SDL_Window* window = GameWindow::get())
         sdl().SetWindowMouseGrab(window, confine ? SDL_TRUE : SDL_FALSE);
   }

   bool isCapsLockOn() override { return SDLLibrary::wasInit(SDL_INIT_VIDEO) && (sdl().GetModState() & KMOD_CAPS); }

   void enableTextInput(bool enable) override
   {
      if (!SDLLibrary::wasInit(SDL_INIT_VIDEO))
         return;
      if (enable)
         sdl().StartTextInput();
      else
         sdl().StopTextInput();
   }
};

// It has no fields of its own, so one shared instance is enough.
SDLSystem gSystem;
} // namespace

namespace SDLWindowSystem
{
WindowSystem* get()
{
   return &gSystem;
}
} // namespace SDLWindowSystem
