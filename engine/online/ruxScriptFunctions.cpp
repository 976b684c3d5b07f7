// The script's online functions: the manager's life, the log-on and the lobby, the
// packet streams' controls, the shooter's aiming, turn, game and command packets and the
// chats (the pool game sends the packets of its table's objects through functions of
// its own). Every one but ruxCreateNet does nothing while there is no manager.
#include "console/console.h"
#include "console/consoleObject.h"
#include "online/client/decimalText.h"
#include "online/ruxNetManager.h"

using RuxNet::lobbyManager;
using RuxNet::playingManager;
using RuxNet::shootingManager;

ConsoleFunction(ruxCreateNet, void, 1, 1, "ruxCreateNet()")
{
   RuxNet::createManager();
}

ConsoleFunction(ruxDestroyNet, void, 1, 1, "ruxDestroyNet()")
{
   RuxNet::destroyManager();
}

ConsoleFunction(ruxIsMultiplayer, bool, 1, 1, "ruxIsMultiplayer()")
{
   return playingManager() != nullptr;
}

ConsoleFunction(ruxLogOn, void, 4, 4, "ruxLogOn(userToken, hostName, hostPort)")
{
   RuxNetManager* manager = gRuxNetManager;
   if (manager && manager->getClient() && !manager->isInLobby())
      manager->getClient()->BeginLobbyConnect(argv[2], ReadDecimal(argv[3]), argv[1]);
}

ConsoleFunction(ruxLogOff, void, 2, 2, "ruxLogoff(reason)")
{
   if (RuxNetManager* manager = gRuxNetManager; manager && manager->getClient())
   {
      manager->getClient()->Disconnect();
      RuxNet::callScript("ruxOnDisconnected", {argv[1]});
   }
}

ConsoleFunction(ruxRefreshLobby, void, 1, 1, "ruxRefreshLobby()")
{
   if (RuxNetManager* manager = gRuxNetManager)
      manager->refreshLobby();
}

ConsoleFunction(ruxGameCreate, void, 1, 1, "ruxGameCreate()")
{
   if (RuxNetManager* manager = lobbyManager())
      manager->getClient()->JoinTable(0, -3);
}

ConsoleFunction(ruxGameJoin, void, 1, 2, "ruxGameJoin(tableId)")
{
   if (RuxNetManager* manager = lobbyManager())
      manager->getClient()->JoinTable(argc > 1 ? ReadDecimal(argv[1]) : -1, -3);
}

ConsoleFunction(ruxGameSpectate, void, 2, 2, "ruxGameSpectate(tableid)")
{
   if (RuxNetManager* manager = lobbyManager())
      manager->getClient()->JoinTable(ReadDecimal(argv[1]), -2);
}

ConsoleFunction(ruxGameResign, void, 1, 1, "ruxGameResign()")
{
   if (RuxNetManager* manager = playingManager())
      manager->getClient()->Resign();
}

ConsoleFunction(ruxGameOfferDraw, void, 2, 2, "ruxGameOfferDraw(offer)")
{
   if (RuxNetManager* manager = playingManager())
      manager->getClient()->SendDraw(ReadDecimal(argv[1]) != 0);
}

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

ConsoleFunction(ruxSendCommand, void, 2, 2, "ruxSendCommand(command)")
{
   if (RuxNetManager* manager = playingManager())
   {
      Con::printf("net: ...sending ruxSendCommand(%s) data", argv[1]);
      manager->sendCommand(argv[1]);
   }
}

ConsoleFunction(ruxSendTurn, void, 1, 1, "ruxSendTurn()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendTurn"))
      manager->sendTurn();
}

ConsoleFunction(ruxSendAngle, void, 1, 1, "ruxSendAngle()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendAngle"))
      manager->sendCue(true, false, false);
}

ConsoleFunction(ruxSendEnglish, void, 1, 1, "ruxSendEnglish()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendEnglish"))
      manager->sendCue(false, true, false);
}

ConsoleFunction(ruxSendPower, void, 1, 1, "ruxSendPower()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendPower"))
      manager->sendCue(false, false, true);
}

ConsoleFunction(ruxSendShot, void, 1, 1, "ruxSendShot()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendShot"))
      manager->sendShot();
}

ConsoleFunction(ruxSendPlayerUpdate, void, 1, 1, "ruxSendPlayerUpdate()")
{
   RuxNetManager* manager = playingManager();
   if (manager && manager->getMode() != RuxNet::ServerMode)
      Con::errorf("net: ...failed, not currently the server");
}

ConsoleFunction(ruxSendGameOver, void, 2, 2, "ruxSendGameOver( winner )")
{
   if (RuxNetManager* manager = shootingManager("ruxSendGameOver"))
      manager->sendGame(argv[1]);
}

ConsoleFunction(ruxSendLobbyChat, void, 2, 2, "ruxSendLobbyChat(message)")
{
   if (!gRuxNetManager)
      return;
   Con::printf("net: ...sending ruxSendLobbyChat() data");
   if (RuxNetManager* manager = lobbyManager(); manager && *argv[1])
      manager->getClient()->SendLobbyChat(argv[1]);
}

ConsoleFunction(ruxSendGameChat, void, 2, 2, "ruxSendGameChat(message)")
{
   if (!gRuxNetManager)
      return;
   Con::printf("net: ...sending ruxSendGameChat() data");
   if (RuxNetManager* manager = playingManager(); manager && *argv[1])
      manager->getClient()->SendGameChat(argv[1]);
}
