// The shooter's packets: what each one reads from the script's variables and the table.
#include "pool/balls/m2dPoolBall.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "online/ruxNetManager.h"
#include "online/ruxPacketCarriage.h"
#include "online/ruxShotStatsObject.h"
#include "online/ruxTable.h"

#include <cstdio>

namespace
{
Point2F cueEnglish()
{
   Point2F english(0.0f, 0.0f);
   std::sscanf(Con::getVariable("$cueEnglish"), "%f %f", &english.x, &english.y);
   return english;
}

/// The object's name as a packet carries it; null for none.
StringTableEntry nameOf(SimObject* object)
{
   return object && object->getName() ? StringTable->insert(object->getName()) : nullptr;
}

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
} // namespace

template<class Body>
void RuxNetManager::sendBody(U32 type, void (*write)(BitStream&, const Body&), const Body& body, bool tick0)
{
   send(RuxNet::makeBodyMessage(type, mSendId, tick0 ? 0 : mServerTick, write, body));
}

void RuxNetManager::sendTurn()
{
   send(RuxNet::makeTurnMessage(mSendId, mServerTick));
}

void RuxNetManager::sendCue(bool angle, bool english, bool power)
{
   RuxCueBody body;
   body.hasAngle = angle;
   body.angle = Con::getFloatVariable("$cueAngle");
   body.hasPower = power;
   body.power = Con::getFloatVariable("$cuePower");
   body.hasEnglish = english;
   body.english = cueEnglish();
   sendBody(RuxNet::PacketCue, RuxNet::writeCue, body);
}

void RuxNetManager::sendShot()
{
   RuxShotBody body;
   body.angle = Con::getFloatVariable("$cueAngle");
   body.power = Con::getFloatVariable("$cuePower");
   body.english = cueEnglish();
   sendBody(RuxNet::PacketShot, RuxNet::writeShot, body);
}

void RuxNetManager::sendPacketCollisions(const RuxCollisionRecord& record)
{
   sendBody(RuxNet::PacketCollisions, RuxNet::writeCollisions, record);
}

void RuxNetManager::sendBallUpdate(SimSet& balls, bool immediate)
{
   RuxBallUpdateBody body;
   for (SimObject* member : balls)
   {
      m2dPoolBall* ball = dynamic_cast<m2dPoolBall*>(member);
      if (!ball)
         continue;
      if (body.balls.size() == RuxNet::MaxBallUpdateBalls)
      {
         Con::warnf("net: ...a ball update carries %u balls, the rest are not sent", RuxNet::MaxBallUpdateBalls);
         break;
      }
      body.balls.push_back({nameOf(ball), ball->isPocketed(), ball->getPosition()});
   }
   sendBody(RuxNet::PacketBallUpdate, RuxNet::writeBallUpdate, body, immediate);
}

void RuxNetManager::sendBallInHandMove()
{
   RuxBallInHandBody body;
   if (cueBallInHand(body))
      sendBody(RuxNet::PacketBallHandM, RuxNet::writeBallInHand, body);
}

void RuxNetManager::sendBallInHandPlace()
{
   RuxBallInHandBody body;
   if (cueBallInHand(body))
      sendBody(RuxNet::PacketBallHandP, RuxNet::writeBallInHand, body);
}

void RuxNetManager::sendCalledShot(SimObject* ball, SimObject* pocket)
{
   sendBody(RuxNet::PacketCall, RuxNet::writeCalledShot, RuxCalledShotBody{nameOf(ball), nameOf(pocket)});
}

void RuxNetManager::sendGame(const std::string& winner)
{
   send(RuxNet::makeGameMessage(mSendId, mServerTick, winner));
}

void RuxNetManager::sendCommand(const std::string& text)
{
   sendBody(RuxNet::PacketCommand, RuxNet::writeCommand, RuxCommandBody{text});
}

void RuxNetManager::sendShotStats()
{
   if (SimObject* stats = RuxNet::findShotStatsObject())
      sendBody(RuxNet::PacketStats, RuxNet::writeShotStats, RuxNet::shotStatsOf(*stats));
}

void RuxNetManager::acknowledge(U32 type)
{
   if (mLocalSeat != -2)
      send(RuxNet::makeAcknowledgement(type, mClientTick));
}
