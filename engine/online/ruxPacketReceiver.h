#pragma once
// What plays a replayed packet: one operation per packet type, handed the body's record.
// This base ignores every packet; the table's own receiver overrides what it applies.
#include "online/ruxGamePackets.h"

class RuxPacketReceiver
{
public:
   virtual ~RuxPacketReceiver() = default;

   /// The shooter ended the turn (PacketTurn).
   virtual void ackTurn() {}
   virtual void receiveCue(const RuxCueBody&) {}
   virtual void receiveShot(const RuxShotBody&) {}
   virtual void receiveCollisions(const RuxCollisionRecord&) {}
   virtual void receiveBallUpdate(const RuxBallUpdateBody&) {}
   virtual void receiveBallInHandMove(const RuxBallInHandBody&) {}
   virtual void receiveBallInHandPlace(const RuxBallInHandBody&) {}
   virtual void receiveCalledShot(const RuxCalledShotBody&) {}
   /// The game is over (PacketGame; its body is not read).
   virtual void ackGame() {}
   virtual void receiveCommand(const RuxCommandBody&) {}
   virtual void receiveShotStats(const RuxShotStatsBody&) {}
};

namespace RuxNet
{
/// Reads a body of the type from the stream and hands its record to the receiver's
/// operation for the type; a PacketPlayerInfo does nothing, and an unknown type or a body
/// that ends before its record does prints an error line and plays nothing.
void deliverPacket(U32 type, BitStream& body, RuxPacketReceiver& receiver);
} // namespace RuxNet
