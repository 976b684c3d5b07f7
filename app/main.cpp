// The morvel program: the application object and its network interface exist before
// the process entry runs, as the engine expects of them. The subsystems above the
// game shell are installed into its hooks before the entry runs.
#include "game/demoGame.h"
#include "game/audioGameServices.h"
#include "game/demoNetInterface.h"
#include "game/gameServices.h"
#include "game/graphicsGameServices.h"
#include "game/guiGameServices.h"
#include "game/inputGameServices.h"
#include "game/netGameServices.h"
#include "game/onlineGameServices.h"
#include "platform/platformShell.h"
#include "platformSDL/displayLayer.h"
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
   GameServices::installInput();
   GameServices::installGui();
   PoolGame::install();
   GameServices::installAudio();
   GameServices::installNetworking();
   GameServices::installOnline();
   RuxPoolLinks::install();
   RedBook::install();
   GameServices::hooks().destroyCDAudio = RedBook::destroy;
   return Platform::runMain(argc, argv);
}
