// The shooter's packets: the aiming ones read the script's cue variables, the others
// send the body they are handed.
#include "console/console.h"
#include "online/ruxNetManager.h"
#include "online/ruxPacketCarriage.h"

#include <cstdio>

namespace
{
// sscanf leaves a number it cannot read untouched, so the zeros set here stand in for it: "0.5"
// gives (0.5, 0) and text without numbers gives (0, 0).
Point2F cueEnglish()
{
   Point2F english(0.0f, 0.0f);
   std::sscanf(Con::getVariable("$cueEnglish"), "%f %f", &english.x, &english.y);
   return english;
}
} // namespace

// Defined in this source file, so only the senders here can use it, and it has to stand above
// them.
template<class Body>
void RuxNetManager::sendBody(U32 type, void (*write)(BitStream&, const Body&), const Body& body, bool tick0)
{
   // With send id 2 and server tick 40 the packet is marked 2 and 40, or 2 and 0 when tick0 is
   // set. The message holds its own encoded copy of the body, so the shared stream is free for the
   // next packet.
   send(RuxNet::makeBodyMessage(type, mSendId, tick0 ? 0 : mServerTick, write, body));
}

void RuxNetManager::sendTurn()
{
   send(RuxNet::makeTurnMessage(mSendId, mServerTick));
}

// All three values are read from the script whatever the flags say; the flags travel in the body
// beside them.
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

void RuxNetManager::sendBallUpdate(const RuxBallUpdateBody& body, bool immediate)
{
   sendBody(RuxNet::PacketBallUpdate, RuxNet::writeBallUpdate, body, immediate);
}

// Differs from sendBallInHandPlace only in the packet type, which decides the receiver method
// called on the other side.
void RuxNetManager::sendBallInHandMove(const RuxBallInHandBody& body)
{
   sendBody(RuxNet::PacketBallHandM, RuxNet::writeBallInHand, body);
}

void RuxNetManager::sendBallInHandPlace(const RuxBallInHandBody& body)
{
   sendBody(RuxNet::PacketBallHandP, RuxNet::writeBallInHand, body);
}

void RuxNetManager::sendCalledShot(const RuxCalledShotBody& body)
{
   sendBody(RuxNet::PacketCall, RuxNet::writeCalledShot, body);
}

void RuxNetManager::sendGame(const std::string& winner)
{
   // Bypasses sendBody because the winner travels as plain text, not as an encoded body.
   send(RuxNet::makeGameMessage(mSendId, mServerTick, winner));
}

void RuxNetManager::sendCommand(const std::string& text)
{
   sendBody(RuxNet::PacketCommand, RuxNet::writeCommand, RuxCommandBody{text});
}

void RuxNetManager::sendShotStats(const RuxShotStatsBody& body)
{
   sendBody(RuxNet::PacketStats, RuxNet::writeShotStats, body);
}

void RuxNetManager::acknowledge(U32 type)
{
   // Only -2 keeps silent; a seat of -1, not yet reported, still answers. The tick sent is that of
   // the replay, not the server tick.
   if (mLocalSeat != -2)
      send(RuxNet::makeAcknowledgement(type, mClientTick));
}
