/*
 * Plays one queued packet on a receiver. The type selects a reader and the receiver method that
 * takes its result, and the body is read completely before the receiver is called, so a truncated
 * packet cannot change the table halfway.
 */
#include "online/ruxPacketReceiver.h"

#include "console/console.h"

namespace
{
/// Reads the body and hands it on, unless the reading ran past the body's end: a body cut
/// short plays nothing.
template<class Body>
void deliverBody(U32 type, BitStream& stream, Body (*read)(BitStream&), RuxPacketReceiver& receiver,
                 void (RuxPacketReceiver::*receive)(const Body&))
{
   const Body body = read(stream);
   // Checked after the whole read, since the stream records an overrun instead of stopping the
   // reader; the values read may then be meaningless.
   if (stream.hasError())
   {
      Con::errorf("net: ...ignoring %s: its body ends early", RuxNet::packetTypeName(type));
      return;
   }
   (receiver.*receive)(body);
}
} // namespace

namespace RuxNet
{
void deliverPacket(U32 type, BitStream& body, RuxPacketReceiver& receiver)
{
   using R = RuxPacketReceiver;
   switch (type)
   {
   // Turn and game packets go to the receiver without their body being read, so they skip the
   // length check.
   case PacketTurn: receiver.ackTurn(); break;
   case PacketCue: deliverBody(type, body, readCue, receiver, &R::receiveCue); break;
   case PacketShot: deliverBody(type, body, readShot, receiver, &R::receiveShot); break;
   case PacketCollisions: deliverBody(type, body, readCollisions, receiver, &R::receiveCollisions); break;
   case PacketBallUpdate: deliverBody(type, body, readBallUpdate, receiver, &R::receiveBallUpdate); break;
   case PacketBallHandM: deliverBody(type, body, readBallInHand, receiver, &R::receiveBallInHandMove); break;
   case PacketBallHandP: deliverBody(type, body, readBallInHand, receiver, &R::receiveBallInHandPlace); break;
   case PacketCall: deliverBody(type, body, readCalledShot, receiver, &R::receiveCalledShot); break;
   // A known type with nothing to play: it is dropped quietly, where an unknown type logs an
   // error.
   case PacketPlayerInfo: break;
   case PacketGame: receiver.ackGame(); break;
   case PacketCommand: deliverBody(type, body, readCommand, receiver, &R::receiveCommand); break;
   case PacketStats: deliverBody(type, body, readShotStats, receiver, &R::receiveShotStats); break;
   default: Con::errorf("error: RuxGeneralData::process: found invalid packet type!"); break;
   }
}
} // namespace RuxNet
