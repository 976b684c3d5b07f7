// Where the input module plugs into the platform's start-up, main-loop pass and
// shutdown, and into the console's activateDirectInput and deactivateDirectInput.
#include "console/consoleServices.h"
#include "platform/platformShell.h"
#include "platformSDL/inputManager.h"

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
}
