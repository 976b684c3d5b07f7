#pragma once
// Recording stand-ins for the subsystems the application object drives: every
// installed service and the network interface append their name to one list, so a
// test sees what ran and in which order.
#include "game/demoNetInterface.h"

#include <string>
#include <vector>

namespace morvel::test
{
/// The names of the calls made, in order.
std::vector<std::string>& steps();

/// Installs recording functions for every service of the frame step and the
/// event handlers. `canvas` makes a canvas exist; the consume flags are the
/// answers of the global action map, the canvas and the pushed action maps. The
/// scene ticker's frame hooks record the frame's start and a scene step that advanced.
struct RecordingServices
{
   static bool canvas;
   static bool globalMapConsumes;
   static bool canvasConsumes;
   static bool mapsConsume;
   static std::vector<bool> renderSkips; ///< preRenderOnly of every drawn frame
   static unsigned onlineMs;             ///< argument of the last online advance

   RecordingServices();
   ~RecordingServices();
};

/// The network interface, recording its calls.
class RecordingNetInterface : public DemoNetInterface
{
public:
   void processPacketReceiveEvent(PacketReceiveEvent*) override { steps().push_back("packet"); }
   void processPacketSends() override { steps().push_back("sends"); }
   void checkTimeouts() override { steps().push_back("timeouts"); }
};
} // namespace morvel::test
