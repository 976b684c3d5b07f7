// Message boxes of the window system. With no display, or on a build machine
// ($CI set), nobody could answer one: they are printed and take the default
// answer instead of blocking.
#include "platformSDL/messageBoxes.h"

#include "platform/platform.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/windowProc.h"
#include "platformSDL/windowSystem.h"

#include <cstdlib>

namespace
{
bool nobodyToAsk()
{
   const char* ci = std::getenv("CI");
   return (ci && *ci) || !GameWindow::startVideo();
}
} // namespace

namespace MessageBoxes
{
bool show(const char* title, const char* message, bool retry)
{
   if (nobodyToAsk())
      return Platform::printAlert(title, message, retry);
   Platform::setCursorVisible(true);
   const SDL_MessageBoxButtonData retryButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Retry"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
   };
   const SDL_MessageBoxButtonData okButton[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
   };
   const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      GameWindow::get(),
      title,
      message,
      retry ? 2 : 1,
      retry ? retryButtons : okButton,
      nullptr,
   };
   // A cursor confined to the game window could not reach the box.
   if (WindowSystem* system = Platform::getWindowSystem())
      system->confineCursor(false);
   S32 pressed = 0;
   const bool shown = sdl().ShowMessageBox(&box, &pressed) == 0;
   Platform::updateCursorClip();
   if (!shown)
      return Platform::printAlert(title, message, retry);
   return pressed == 1;
}
} // namespace MessageBoxes
