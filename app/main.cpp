// The morvel program: the application object and its network interface exist before
// the process entry runs, as the engine expects of them.
#include "game/demoGame.h"
#include "game/demoNetInterface.h"
#include "game/gameServices.h"
#include "platform/platformShell.h"
#include "platformSDL/displayLayer.h"
#include "platformSDL/redbook.h"
#include "platformSDL/videoLayer.h"
#include "platformSDL/videoManager.h"

namespace
{
DemoGame gDemoGame;
DemoNetInterface gDemoNetInterface;
} // namespace

int main(int argc, char** argv)
{
   DisplayLayer::install();
   VideoLayer::install();
   Video::setGameActivation({deactivateGame, reactivateGame});
   RedBook::install();
   GameServices::hooks().destroyCDAudio = RedBook::destroy;
   return Platform::runMain(argc, argv);
}
