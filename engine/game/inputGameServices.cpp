/*
 * Puts the action maps and the input module behind the hooks table. The small wrappers adapt
 * signatures: the table passes events by pointer and the action maps take them by reference, so a
 * null event must not be passed.
 */
#include "game/inputGameServices.h"

#include "game/gameServices.h"
#include "platformSDL/inputManager.h"
#include "sim/actionMap.h"

namespace
{
bool handleGlobal(InputEvent* event)
{
   return ActionMap::handleEventGlobal(*event);
}
bool handlePushed(InputEvent* event)
{
   return ActionMap::handleEvent(*event);
}
void enableInput()
{
   Input::enable();
}
} // namespace

void GameServices::installInput()
{
   Hooks& services = hooks();
   services.createGlobalActionMap = ActionMap::createGlobalActionMap;
   services.actionMapsHandleGlobal = handleGlobal;
   services.actionMapsHandle = handlePushed;
   services.isInputEnabled = Input::isEnabled;
   services.enableInput = enableInput;
   services.disableInput = Input::disable;
   Input::installServices();
}
