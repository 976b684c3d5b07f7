#include "platformSDL/displayLayer.h"

#include "console/core/consoleInternal.h"
#include "console/core/consoleServices.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformSDL/displayModes.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/keyLayout.h"
#include "platformSDL/keyTranslator.h"
#include "platformSDL/messageBoxes.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/sdlWindowSystem.h"
#include "platformSDL/windowProc.h"
#include "platformSDL/windowServices.h"
#include "platformSDL/windowSystem.h"

namespace
{
void processLockedMouse()
{
   if (!WindowServices::hooks().isInputMouseActive())
      Platform::processLockedMouse();
}

void destroyWindow()
{
   GameWindow::stopVideo();
   KeyTranslator::release();
}
} // namespace

namespace DisplayLayer
{
void install()
{
   // SIGINT and SIGTERM are the program's own (its quit path stops even a busy script);
   // SDL's handlers would only queue a quit event that a busy script never lets anyone read.
   SDLLibrary::setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
   Platform::setWindowSystem(SDLWindowSystem::get());

   PlatformShell::Hooks& shell = PlatformShell::hooks();
   // The input devices reset the layout table when they start; until they are
   // installed, that is all their start-up does.
   shell.initInput = Input::resetLayoutTable;
   shell.initWindowSystem = Platform::initWindowState;
   shell.openWindowMessages = Platform::openWindowMessages;
   shell.processLockedMouse = processLockedMouse;
   shell.pumpWindowMessages = Platform::pumpWindowMessages;
   shell.isWindowCreated = Platform::isWindowCreated;
   shell.paceInBackground = Platform::paceInBackground;
   shell.displayRefreshRate = DisplayModes::refreshRate;
   shell.releaseWindowSystem = Platform::closeWindowMessages;
   shell.destroyWindow = destroyWindow;

   Platform::setAlertFunction(MessageBoxes::show);
   Con::clipboardHooks.getClipboard = Platform::getClipboard;
   Con::clipboardHooks.setClipboard = Platform::setClipboard;
   ConsoleServices::hooks().openWebBrowser = [](const char* address) { Platform::openWebBrowser(address); };
}
} // namespace DisplayLayer
