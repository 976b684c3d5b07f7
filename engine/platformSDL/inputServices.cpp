// Where the input module plugs into the platform's start-up, main-loop pass and
// shutdown, the console's activateDirectInput and deactivateDirectInput, and the
// window procedure, which leaves the keyboard and mouse to active input devices.
#include "console/core/consoleServices.h"
#include "platform/platformShell.h"
#include "platformSDL/inputManager.h"
#include "platformSDL/windowServices.h"

namespace
{
DInputManager* activeManager()
{
   return Input::isActive() ? dynamic_cast<DInputManager*>(Input::getManager()) : nullptr;
}
bool isMouseActive()
{
   DInputManager* manager = activeManager();
   return manager && manager->isMouseActive();
}
bool isKeyboardActive()
{
   DInputManager* manager = activeManager();
   return manager && manager->isKeyboardActive();
}
} // namespace

void Input::installServices()
{
   PlatformShell::Hooks& shell = PlatformShell::hooks();
   shell.initInput = Input::init;
   shell.processInput = Input::process;
   shell.destroyInput = Input::destroy;

   ConsoleServices::Hooks& console = ConsoleServices::hooks();
   console.isInputActive = Input::isActive;
   console.activateInput = Input::activate;
   console.deactivateInput = Input::deactivate;

   WindowServices::Hooks& window = WindowServices::hooks();
   window.isInputMouseActive = isMouseActive;
   window.isInputKeyboardActive = isKeyboardActive;
}
