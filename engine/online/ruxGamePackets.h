#pragma once
// The game packets one participant's turn travels in: their types, a plain record for
// every body, and each body's writer and reader. Bodies are bit streams (at most 1500
// bytes, the shared packet stream's size); a reader over a short body reads the missing
// bits as zeros and stops a list once the stream has run out.
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "math/mPoint.h"

#include <string>
#include <vector>

namespace RuxNet
{
/// The packet types, the number being the user message's command.
enum PacketType : U32
{
   PacketTurn = 0,
   PacketCue = 1,
   PacketShot = 2,
   PacketCollisions = 3,
   PacketBallUpdate = 4,
   PacketBallHandM = 5,
   PacketBallHandP = 6,
   PacketCall = 7,
   PacketPlayerInfo = 8,
   PacketGame = 9,
   PacketCommand = 10,
   PacketStats = 11,
   PacketTypeCount = 12,
};

/// The manager's turn modes: which stream received packets queue on, and whether this
/// side's table simulates and sends.
enum TurnMode : S32
{
   NoTurn = 0,
   /// Another participant shoots: his turn is replayed here.
   ClientMode = 1,
   /// This side shoots, simulates and sends.
   ServerMode = 2,
};

/// The largest body, the size of a packet.
constexpr U32 MaxBodyBytes = 1500;
/// The most balls a ball update carries (its count has 5 bits).
constexpr U32 MaxBallUpdateBalls = 31;
/// Longest names in collisions and shot statistics, and longest texts elsewhere.
constexpr S32 ShortNameLength = 24;
constexpr S32 LongTextLength = 255;

/// "PacketCue" and so on; null for a number that is no packet type.
const char* packetTypeName(U32 type);
} // namespace RuxNet

/// One object of a contact as the other participants see it.
struct RuxBallState
{
   /// The object's name, the same on every participant's table.
   StringTableEntry name = nullptr;
   /// The object is a pool ball; when false only the name means anything.
   bool isBall = false;
   S32 motionState = 0;
   Point3F english = {0.0f, 0.0f, 0.0f};
   /// (linear velocity x, 0, linear velocity y), in the ball's 3D frame.
   Point3F velocity = {0.0f, 0.0f, 0.0f};
   Point2F position = {0.0f, 0.0f};
};

/// One contact (PacketCollisions): A reports it, B is its partner (a ball, a cushion or
/// the pocket).
struct RuxCollisionRecord
{
   enum Kind : S32
   {
      BallBall = 1,
      BallCushion = 2,
      BallPocket = 3,
   };

   RuxBallState stateA;
   RuxBallState stateB;
   S32 kind = 0;
   F32 contactX = 0.0f;
   F32 contactY = 0.0f;
};

/// Aiming: each part is there only when its flag is set.
struct RuxCueBody
{
   bool hasAngle = false;
   F32 angle = 0.0f;
   bool hasPower = false;
   F32 power = 0.0f;
   bool hasEnglish = false;
   Point2F english = {0.0f, 0.0f};
};

struct RuxShotBody
{
   F32 angle = 0.0f;
   F32 power = 0.0f;
   Point2F english = {0.0f, 0.0f};
};

struct RuxBallUpdateEntry
{
   StringTableEntry name = nullptr;
   /// In the tray: no position travels.
   bool pocketed = false;
   Point2F position = {0.0f, 0.0f};
};

struct RuxBallUpdateBody
{
   std::vector<RuxBallUpdateEntry> balls;
};

/// The cue ball's position in hand, moved (PacketBallHandM) or placed (PacketBallHandP).
struct RuxBallInHandBody
{
   Point2F position = {0.0f, 0.0f};
};

/// Null names: nothing called.
struct RuxCalledShotBody
{
   StringTableEntry ball = nullptr;
   StringTableEntry pocket = nullptr;
};

struct RuxCommandBody
{
   std::string text;
};

/// The shot statistics by name. A null name in a list or an object field: the object
/// it stood for does not exist (the list still counts the entry).
struct RuxShotStatsBody
{
   std::vector<StringTableEntry> pocketedBalls;
   S32 numRailsHitBeforeObject = 0;
   std::vector<StringTableEntry> pockets;
   S32 numBallsPocketed = 0;
   bool cueballPocketed = false;
   std::string firstHitPosition;
   StringTableEntry firstHitObject = nullptr;
   bool railHit = false;
   std::vector<StringTableEntry> railHitBalls;
   S32 numNumberedBallRailHits = 0;
   bool objectBallHit = false;
   StringTableEntry hitObjectBall = nullptr;
   bool railHitAfterObjectBallHit = false;
   bool cueballHitRail = false;
   S32 foulMask = 0;
};

namespace RuxNet
{
void writeCue(BitStream& stream, const RuxCueBody& body);
RuxCueBody readCue(BitStream& stream);
void writeShot(BitStream& stream, const RuxShotBody& body);
RuxShotBody readShot(BitStream& stream);
void writeCollisions(BitStream& stream, const RuxCollisionRecord& record);
RuxCollisionRecord readCollisions(BitStream& stream);
/// Writes the first 31 balls at most.
void writeBallUpdate(BitStream& stream, const RuxBallUpdateBody& body);
RuxBallUpdateBody readBallUpdate(BitStream& stream);
void writeBallInHand(BitStream& stream, const RuxBallInHandBody& body);
RuxBallInHandBody readBallInHand(BitStream& stream);
void writeCalledShot(BitStream& stream, const RuxCalledShotBody& body);
RuxCalledShotBody readCalledShot(BitStream& stream);
void writeCommand(BitStream& stream, const RuxCommandBody& body);
RuxCommandBody readCommand(BitStream& stream);
void writeShotStats(BitStream& stream, const RuxShotStatsBody& body);
RuxShotStatsBody readShotStats(BitStream& stream);
} // namespace RuxNet
