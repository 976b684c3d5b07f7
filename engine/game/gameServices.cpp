#include "game/gameServices.h"

namespace
{
void doNothing() {}
void ignoreMs(U32) {}
bool answerNo()
{
   return false;
}
bool consumeNothing(InputEvent*)
{
   return false;
}
// A template because the socket events and the mouse move have different pointer types; each
// instantiation matches its entry's signature.
template <class E>
void ignoreEvent(E*)
{
}
void renderNothing(bool, bool) {}

const GameServices::Hooks StandIns = {
   doNothing,                            // createTextures
   doNothing,                            // killTextures
   doNothing,                            // resurrectTextures
   doNothing,                            // preDestroyTextures
   doNothing,                            // destroyTextures
   doNothing,                            // registerResourceTypes
   doNothing,                            // registerGuiProfileType
   doNothing,                            // createNetStringTable
   doNothing,                            // destroyNetStringTable
   doNothing,                            // registerMasterServerAddress
   ignoreEvent<ConnectedAcceptEvent>,    // connectedAccept
   ignoreEvent<ConnectedReceiveEvent>,   // connectedReceive
   ignoreEvent<ConnectedNotifyEvent>,    // connectedNotify
   doNothing,                            // initializeOnline
   doNothing,                            // shutdownOnline
   ignoreMs,                             // advanceOnline
   doNothing,                            // createGlobalActionMap
   consumeNothing,                       // actionMapsHandleGlobal
   consumeNothing,                       // actionMapsHandle
   answerNo,                             // isInputEnabled
   doNothing,                            // enableInput
   doNothing,                            // disableInput
   answerNo,                             // canvasExists
   doNothing,                            // canvasResetUpdateRegions
   renderNothing,                        // canvasRenderFrame
   consumeNothing,                       // canvasProcessInputEvent
   ignoreEvent<MouseMoveEvent>,          // canvasProcessMouseMoveEvent
   doNothing,                            // updateAudio
   doNothing,                            // shutdownAudio
   doNothing,                            // destroyCDAudio
};

GameServices::Hooks gHooks = StandIns;
} // namespace

namespace GameServices
{
Hooks& hooks()
{
   return gHooks;
}

void resetHooks()
{
   gHooks = StandIns;
}
} // namespace GameServices
