#pragma once
// What the pool balls share with the online layer: the one online manager and its
// turn mode, which decide whether a ball handles its contacts itself, leaves them to
// the shooter's replay or hands them on; and the plain records in which ball states
// and contacts travel. The online layer (a higher floor) installs the manager's mode
// reader and its collision sender; until it does, there is never a turn in progress
// and nothing is sent.
#include "core/stringTable.h"
#include "math/mPoint.h"

class RuxNetManager;
struct m2dCollisionStatus;

/// The one online manager; null while there is none (offline play).
extern RuxNetManager* gRuxNetManager;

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

/// One contact: A reports it, B is its partner (a ball, a cushion or the pocket).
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

namespace RuxNet
{
/// The manager's turn modes.
enum TurnMode : S32
{
   NoTurn = 0,
   /// Another participant shoots: his turn is replayed here.
   ClientMode = 1,
   /// This side shoots, simulates and sends.
   ServerMode = 2,
};

struct Hooks
{
   /// The mode of the existing manager.
   S32 (*managerMode)(const RuxNetManager& manager);
   /// Sends a contact to the other participants.
   void (*sendCollisionRecord)(const RuxCollisionRecord& record);
};
/// The installed functions; stand-ins answer NoTurn and send nothing.
Hooks& hooks();
/// Back to the stand-ins (tests).
void resetHooks();

/// The manager's mode; NoTurn while there is no manager.
S32 getTurnMode();

/// The record of a contact of the status's source (A) with its target (B). The contact
/// point is the source's first contact; for a pocket drop the ball's position, where
/// it drops.
RuxCollisionRecord makeCollisionRecord(S32 kind, const m2dCollisionStatus& status);
/// Hands the contact's record to the manager's collision sender.
void sendCollisions(S32 kind, const m2dCollisionStatus& status);
} // namespace RuxNet
