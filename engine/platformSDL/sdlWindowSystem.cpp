#include "platformSDL/sdlWindowSystem.h"

#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/sdlEvents.h"
#include "platformSDL/windowSystem.h"

#include <SDL.h>

namespace
{
class SDLSystem : public WindowSystem
{
public:
   void fetchMessages() override
   {
      if (!SDL_WasInit(SDL_INIT_VIDEO))
         return;
      SDL_Event event;
      while (SDL_PollEvent(&event))
         SDLEvents::translate(event);
   }

   void waitForInput(U32 ms) override
   {
      // The event stays queued for the next pump.
      if (SDL_WasInit(SDL_INIT_VIDEO))
         SDL_WaitEventTimeout(nullptr, S32(ms));
   }

   bool hasWindow() override { return GameWindow::get() != nullptr; }

   bool hasFocus() override
   {
      SDL_Window* window = GameWindow::get();
      return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS);
   }

   void raiseWindow() override
   {
      if (SDL_Window* window = GameWindow::get())
         SDL_RaiseWindow(window);
   }

   void getWindowSize(S32* width, S32* height) override
   {
      *width = *height = 0;
      if (SDL_Window* window = GameWindow::get())
         SDL_GetWindowSize(window, width, height);
   }

   void getCursorPosition(S32* x, S32* y) override
   {
      *x = *y = 0;
      SDL_Window* window = GameWindow::get();
      if (!window)
         return;
      // The global position, so a cursor outside the window still counts.
      S32 windowX = 0, windowY = 0;
      SDL_GetGlobalMouseState(x, y);
      SDL_GetWindowPosition(window, &windowX, &windowY);
      *x -= windowX;
      *y -= windowY;
   }

   void setCursorPosition(S32 x, S32 y) override
   {
      if (SDL_Window* window = GameWindow::get())
         SDL_WarpMouseInWindow(window, x, y);
   }

   void setCursorVisible(bool visible) override
   {
      if (SDL_WasInit(SDL_INIT_VIDEO))
         SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
   }

   void captureMouse(bool capture) override
   {
      if (GameWindow::get())
         SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
   }

   void confineCursor(bool confine) override
   {
      if (SDL_Window* window = GameWindow::get())
         SDL_SetWindowMouseGrab(window, confine ? SDL_TRUE : SDL_FALSE);
   }

   bool isCapsLockOn() override { return SDL_WasInit(SDL_INIT_VIDEO) && (SDL_GetModState() & KMOD_CAPS); }

   void enableTextInput(bool enable) override
   {
      if (!SDL_WasInit(SDL_INIT_VIDEO))
         return;
      if (enable)
         SDL_StartTextInput();
      else
         SDL_StopTextInput();
   }
};

SDLSystem gSystem;
} // namespace

namespace SDLWindowSystem
{
WindowSystem* get()
{
   return &gSystem;
}
} // namespace SDLWindowSystem
