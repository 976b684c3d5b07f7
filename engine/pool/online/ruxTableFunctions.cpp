// The script's functions that send what the table holds: the balls' places, the cue ball
// in hand, the called shot and the shot statistics. Each does nothing unless this side
// shoots in a game being played.
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "online/ruxNetManager.h"
#include "platform/platform.h"
#include "pool/online/ruxShotStatsObject.h"
#include "pool/online/ruxTable.h"

using RuxNet::shootingManager;

namespace
{
/// The cue ball's place in hand; false (with a warning) when the table has no cue ball.
bool cueBallInHand(RuxBallInHandBody& body)
{
   m2dSceneObject* cueBall = RuxNet::findTableObject("cueball");
   if (!cueBall)
   {
      Con::warnf("net: ...no cueball on the table, ball in hand not sent");
      return false;
   }
   body.position = cueBall->getPosition();
   return true;
}

/// "-1" is none; anything else a scene object by name or id, by its name in the packet.
StringTableEntry calledName(const char* text)
{
   return Platform::strcmp(text, "-1") == 0 ? nullptr
                                            : RuxNet::packetNameOf(m2dSceneObject::findSceneObject(text));
}
} // namespace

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
   manager->sendBallUpdate(RuxNet::ballUpdateOf(*balls), Platform::strToBool(argv[2]));
}

ConsoleFunction(ruxSendBiHMove, void, 1, 1, "ruxSendBiHMove()")
{
   RuxBallInHandBody body;
   if (RuxNetManager* manager = shootingManager("ruxSendBiHMove"); manager && cueBallInHand(body))
      manager->sendBallInHandMove(body);
}

ConsoleFunction(ruxSendBiHPlace, void, 1, 1, "ruxSendBiHPlace()")
{
   RuxBallInHandBody body;
   if (RuxNetManager* manager = shootingManager("ruxSendBiHPlace"); manager && cueBallInHand(body))
      manager->sendBallInHandPlace(body);
}

ConsoleFunction(ruxSendCalledShot, void, 3, 3, "ruxSendCalledShot(ball, pocket)")
{
   if (RuxNetManager* manager = shootingManager("ruxSendCalledShot"))
      manager->sendCalledShot(RuxCalledShotBody{calledName(argv[1]), calledName(argv[2])});
}

ConsoleFunction(ruxSendShotStats, void, 1, 1, "ruxSendShotStats()")
{
   RuxNetManager* manager = shootingManager("ruxSendShotStats");
   if (!manager)
      return;
   // Nothing when $Game::currentPlayerShotStats names no object.
   if (SimObject* stats = RuxNet::findShotStatsObject())
      manager->sendShotStats(RuxNet::shotStatsOf(*stats));
}
