// The morvel program: the application object and its network interface exist before
// the process entry runs, as the engine expects of them.
#include "game/demoGame.h"
#include "game/demoNetInterface.h"
#include "game/inputGameServices.h"
#include "platform/platformShell.h"
#include "platformSDL/displayLayer.h"

namespace
{
DemoGame gDemoGame;
DemoNetInterface gDemoNetInterface;
} // namespace

int main(int argc, char** argv)
{
   DisplayLayer::install();
   GameServices::installInput();
   return Platform::runMain(argc, argv);
}
