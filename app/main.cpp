// The morvel program: the application object and its network interface exist before
// the process entry runs, as the engine expects of them. The floors below the game
// shell get the hooks through which they reach it (and each other's higher floors)
// before the entry runs.
#include "game/demoGame.h"
#include "game/demoNetInterface.h"
#include "game/graphicsGameServices.h"
#include "game/onlineGameServices.h"
#include "platform/platformShell.h"
#include "platformSDL/displayLayer.h"
#include "platformSDL/inputManager.h"
#include "platformSDL/redbook.h"
#include "platformSDL/videoLayer.h"
#include "platformSDL/videoManager.h"
#include "pool/online/ruxPoolLinks.h"
#include "pool/table/poolGame.h"

namespace
{
DemoGame gDemoGame;
DemoNetInterface gDemoNetInterface;
} // namespace

int main(int argc, char** argv)
{
   DisplayLayer::install();
   GameServices::installGraphics();
   VideoLayer::install();
   Video::setGameActivation({deactivateGame, reactivateGame});
   Input::installServices();
   PoolGame::install();
   GameServices::installOnline();
   RuxPoolLinks::install();
   RedBook::install();
   return Platform::runMain(argc, argv);
}
