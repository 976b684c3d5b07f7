// The script's controls of the packet streams. Each acts only while the online manager
// exists and its client's game is being played.
#include "console/console.h"
#include "console/consoleObject.h"
#include "online/ruxNetManager.h"

namespace
{
RuxNetManager* playingManager()
{
   RuxNetManager* manager = gRuxNetManager;
   if (!manager || !manager->getClient() || manager->getClient()->GetGameState() != GameStatePlaying)
      return nullptr;
   return manager;
}
} // namespace

ConsoleFunction(ruxIncSendId, void, 1, 1, "ruxIncSendId()")
{
   if (RuxNetManager* manager = playingManager())
      manager->incSendId();
}

ConsoleFunction(ruxCanPlayBuffer, void, 1, 1, "ruxCanPlayBuffer()")
{
   if (RuxNetManager* manager = playingManager())
      manager->canPlayBuffer();
}

ConsoleFunction(ruxPostBufferEvent, void, 1, 1, "ruxPostBufferEvent()")
{
   if (RuxNetManager* manager = playingManager())
      manager->postBufferEvent();
}
