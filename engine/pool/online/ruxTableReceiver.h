#pragma once
// Plays the shooter's packets on this side's table and tells the script: aiming values
// into $cueAngle's companions, contacts replayed on the balls, ball positions and the
// tray, the cue ball in hand, the called shot, commands and the shot statistics. Names
// are the table's objects' names; a value that is not finite changes nothing.
#include "online/ruxPacketReceiver.h"

class RuxNetManager;

class RuxTableReceiver : public RuxPacketReceiver
{
public:
   /// The manager answers turn and game packets.
   explicit RuxTableReceiver(RuxNetManager& manager) : mManager(manager) {}

   void ackTurn() override;
   void receiveCue(const RuxCueBody& body) override;
   void receiveShot(const RuxShotBody& body) override;
   void receiveCollisions(const RuxCollisionRecord& record) override;
   void receiveBallUpdate(const RuxBallUpdateBody& body) override;
   void receiveBallInHandMove(const RuxBallInHandBody& body) override;
   void receiveBallInHandPlace(const RuxBallInHandBody& body) override;
   void receiveCalledShot(const RuxCalledShotBody& body) override;
   void ackGame() override;
   void receiveCommand(const RuxCommandBody& body) override;
   void receiveShotStats(const RuxShotStatsBody& body) override;

private:
   RuxNetManager& mManager;
};

namespace RuxNet
{
/// Replays a contact on the table's objects, the aiming guide kept out of it.
void applyCollisions(const RuxCollisionRecord& record);
} // namespace RuxNet
