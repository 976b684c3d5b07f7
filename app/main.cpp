// The morvel program: the application object and its network interface exist before
// the process entry runs, as the engine expects of them.
#include "game/demoGame.h"
#include "game/demoNetInterface.h"
#include "game/gameServices.h"
#include "platform/platformShell.h"
#include "platformSDL/redbook.h"

namespace
{
DemoGame gDemoGame;
DemoNetInterface gDemoNetInterface;

/// The layers above the application shell plug their steps into it.
void installSubsystems()
{
   PlatformShell::Hooks& platform = PlatformShell::hooks();
   platform.enumerateCDAudio = RedBook::init;
   platform.processCDAudio = RedBook::process;
   GameServices::hooks().destroyCDAudio = RedBook::destroy;
}
} // namespace

int main(int argc, char** argv)
{
   installSubsystems();
   return Platform::runMain(argc, argv);
}
