// The script's online functions: the manager's life, the log-on and the lobby, the
// packet streams' controls, the shooter's packets and the chats. Every one but
// ruxCreateNet does nothing while there is no manager.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "M2d/scene/m2dSceneObject.h"
#include "online/client/decimalText.h"
#include "online/ruxNetManager.h"
#include "online/ruxTable.h"
#include "platform/platform.h"

namespace
{
RuxNetManager* lobbyManager()
{
   RuxNetManager* manager = gRuxNetManager;
   return manager && manager->isInLobby() ? manager : nullptr;
}

RuxNetManager* playingManager()
{
   RuxNetManager* manager = gRuxNetManager;
   return manager && manager->isInGame() ? manager : nullptr;
}

/// The manager when this side shoots in a game being played; the line says whether the
/// function's packet goes out.
RuxNetManager* shootingManager(const char* function)
{
   RuxNetManager* manager = playingManager();
   if (!manager)
      return nullptr;
   if (manager->getMode() != RuxNet::ServerMode)
   {
      Con::errorf("net: ...failed, not currently the server");
      return nullptr;
   }
   Con::errorf("net: ...sending %s() data", function);
   return manager;
}

/// "-1" is none; anything else a scene object by name or id.
SimObject* calledObject(const char* text)
{
   return Platform::strcmp(text, "-1") == 0 ? nullptr : m2dSceneObject::findSceneObject(text);
}
} // namespace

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
      Con::errorf("net: ...sending ruxSendCommand(%s) data", argv[1]);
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

ConsoleFunction(ruxSendBallUpdate, void, 3, 3, "ruxSendBallUpdate(simset, immediate)")
{
   RuxNetManager* manager = shootingManager("ruxSendBallUpdate");
   if (!manager)
      return;
   SimSet* balls = nullptr;
   if (!Sim::findObject(argv[1], balls))
   {
      Con::warnf("net: ...ruxSendBallUpdate: %s is no SimSet, nothing sent", argv[1]);
      return;
   }
   manager->sendBallUpdate(*balls, Platform::strToBool(argv[2]));
}

ConsoleFunction(ruxSendBiHMove, void, 1, 1, "ruxSendBiHMove()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendBiHMove"))
      manager->sendBallInHandMove();
}

ConsoleFunction(ruxSendBiHPlace, void, 1, 1, "ruxSendBiHPlace()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendBiHPlace"))
      manager->sendBallInHandPlace();
}

ConsoleFunction(ruxSendCalledShot, void, 3, 3, "ruxSendCalledShot(ball, pocket)")
{
   if (RuxNetManager* manager = shootingManager("ruxSendCalledShot"))
      manager->sendCalledShot(calledObject(argv[1]), calledObject(argv[2]));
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

ConsoleFunction(ruxSendShotStats, void, 1, 1, "ruxSendShotStats()")
{
   if (RuxNetManager* manager = shootingManager("ruxSendShotStats"))
      manager->sendShotStats();
}

ConsoleFunction(ruxSendLobbyChat, void, 2, 2, "ruxSendLobbyChat(message)")
{
   if (!gRuxNetManager)
      return;
   Con::errorf("net: ...sending ruxSendLobbyChat() data");
   if (RuxNetManager* manager = lobbyManager(); manager && *argv[1])
      manager->getClient()->SendLobbyChat(argv[1]);
}

ConsoleFunction(ruxSendGameChat, void, 2, 2, "ruxSendGameChat(message)")
{
   if (!gRuxNetManager)
      return;
   Con::errorf("net: ...sending ruxSendGameChat() data");
   if (RuxNetManager* manager = playingManager(); manager && *argv[1])
      manager->getClient()->SendGameChat(argv[1]);
}
