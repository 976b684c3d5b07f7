/*
 * Records incoming game packets so that a test can compare them afterwards with what was sent.
 * Each callback first logs the packet's type and the current tick in one common list, then appends
 * a copy of the body to a list for its kind. The common list therefore keeps the order across all
 * kinds, while the others keep it only within their own.
 */
#pragma once
// A packet receiver that writes down what played: the type, the tick it played at and
// the record read from its body.
#include "online/ruxPacketReceiver.h"

#include <functional>
#include <string>
#include <vector>

class RecordingReceiver : public RuxPacketReceiver
{
public:
   struct Played
   {
      U32 type;
      S32 tick;
   };

   /// `tickNow` tells the tick being played (the counter has already counted it).
   explicit RecordingReceiver(std::function<S32()> tickNow) : mTickNow(std::move(tickNow)) {}

   // A turn has no body, so its entry in `played` is the only trace.
   void ackTurn() override { note(RuxNet::PacketTurn); }
   void receiveCue(const RuxCueBody& body) override
   {
      note(RuxNet::PacketCue);
      cues.push_back(body);
   }
   void receiveShot(const RuxShotBody& body) override
   {
      note(RuxNet::PacketShot);
      shots.push_back(body);
   }
   void receiveCollisions(const RuxCollisionRecord& record) override
   {
      note(RuxNet::PacketCollisions);
      collisions.push_back(record);
   }
   void receiveBallUpdate(const RuxBallUpdateBody& body) override
   {
      note(RuxNet::PacketBallUpdate);
      ballUpdates.push_back(body);
   }
   void receiveBallInHandMove(const RuxBallInHandBody& body) override
   {
      // Moves and placements share `ballsInHand`; the types in `played` tell them apart.
      note(RuxNet::PacketBallHandM);
      ballsInHand.push_back(body);
   }
   void receiveBallInHandPlace(const RuxBallInHandBody& body) override
   {
      note(RuxNet::PacketBallHandP);
      ballsInHand.push_back(body);
   }
   void receiveCalledShot(const RuxCalledShotBody& body) override
   {
      note(RuxNet::PacketCall);
      calls.push_back(body);
   }
   void ackGame() override { note(RuxNet::PacketGame); }
   void receiveCommand(const RuxCommandBody& body) override
   {
      note(RuxNet::PacketCommand);
      commands.push_back(body.text);
   }
   void receiveShotStats(const RuxShotStatsBody& body) override
   {
      note(RuxNet::PacketStats);
      stats.push_back(body);
   }

   std::vector<Played> played;
   std::vector<RuxCueBody> cues;
   std::vector<RuxShotBody> shots;
   std::vector<RuxCollisionRecord> collisions;
   std::vector<RuxBallUpdateBody> ballUpdates;
   std::vector<RuxBallInHandBody> ballsInHand;
   std::vector<RuxCalledShotBody> calls;
   std::vector<std::string> commands;
   std::vector<RuxShotStatsBody> stats;

private:
   // Asks for the tick at the moment of the call, so whatever `mTickNow` captures must live as
   // long as packets can arrive.
   void note(U32 type) { played.push_back({type, mTickNow()}); }
   std::function<S32()> mTickNow;
};
