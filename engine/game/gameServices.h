#pragma once
// What the application object and its frame step need of subsystems that sit beside
// or above the game shell (textures, canvas, audio, action maps, networking,
// online play). Each subsystem installs its functions here; until one does, its
// entries are stand-ins that do nothing and claim nothing (no canvas, nothing
// consumed, nothing advanced).
#include "platform/event.h"
#include "platform/types.h"

namespace GameServices
{
struct Hooks
{
   // Textures.
   void (*createTextures)();
   void (*killTextures)();
   void (*resurrectTextures)();
   void (*preDestroyTextures)();
   void (*destroyTextures)();
   /// The resource readers of images and fonts, by extension.
   void (*registerResourceTypes)();
   /// The console type of GUI profiles.
   void (*registerGuiProfileType)();

   // Networking.
   void (*createNetStringTable)();
   void (*destroyNetStringTable)();
   void (*registerMasterServerAddress)();
   /// The script-visible stream-socket objects, found by the event's socket tag.
   void (*connectedAccept)(ConnectedAcceptEvent* event);
   void (*connectedReceive)(ConnectedReceiveEvent* event);
   void (*connectedNotify)(ConnectedNotifyEvent* event);

   // Online play.
   void (*initializeOnline)();
   void (*shutdownOnline)();
   /// The online manager's share of a frame; nothing while no manager exists.
   void (*advanceOnline)(U32 ms);

   // Input: the action maps, and enabling the devices.
   void (*createGlobalActionMap)();
   bool (*actionMapsHandleGlobal)(InputEvent* event);
   bool (*actionMapsHandle)(InputEvent* event);
   bool (*isInputEnabled)();
   void (*enableInput)();
   void (*disableInput)();

   // The canvas; every other canvas entry is called only while this answers true.
   bool (*canvasExists)();
   void (*canvasResetUpdateRegions)();
   void (*canvasRenderFrame)(bool preRenderOnly, bool bufferSwap);
   bool (*canvasProcessInputEvent)(InputEvent* event);
   void (*canvasProcessMouseMoveEvent)(MouseMoveEvent* event);

   // Audio.
   void (*updateAudio)();
   /// Stops every sound and closes the audio driver, while the files that streams
   /// read are still open.
   void (*shutdownAudio)();
   void (*destroyCDAudio)();
};

/// The installed functions.
Hooks& hooks();
/// Back to the stand-ins (tests).
void resetHooks();
} // namespace GameServices
