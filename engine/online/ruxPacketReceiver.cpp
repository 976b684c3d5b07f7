#include "online/ruxPacketReceiver.h"

#include "console/console.h"

namespace RuxNet
{
void deliverPacket(U32 type, BitStream& body, RuxPacketReceiver& receiver)
{
   switch (type)
   {
   case PacketTurn: receiver.ackTurn(); break;
   case PacketCue: receiver.receiveCue(readCue(body)); break;
   case PacketShot: receiver.receiveShot(readShot(body)); break;
   case PacketCollisions: receiver.receiveCollisions(readCollisions(body)); break;
   case PacketBallUpdate: receiver.receiveBallUpdate(readBallUpdate(body)); break;
   case PacketBallHandM: receiver.receiveBallInHandMove(readBallInHand(body)); break;
   case PacketBallHandP: receiver.receiveBallInHandPlace(readBallInHand(body)); break;
   case PacketCall: receiver.receiveCalledShot(readCalledShot(body)); break;
   case PacketPlayerInfo: break;
   case PacketGame: receiver.ackGame(); break;
   case PacketCommand: receiver.receiveCommand(readCommand(body)); break;
   case PacketStats: receiver.receiveShotStats(readShotStats(body)); break;
   default: Con::errorf("error: RuxGeneralData::process: found invalid packet type!"); break;
   }
}
} // namespace RuxNet
