#pragma once
// What the pool balls share with the online layer: the one online manager's turn mode,
// which decides whether a ball handles its contacts itself, leaves them to the shooter's
// replay or hands them on, and the record in which a ball hands a contact on. The pool's
// online links install the manager's mode reader and its collision sender; until they
// do, there is never a turn in progress and nothing is sent.
#include "online/ruxGamePackets.h"

class RuxNetManager;
struct m2dCollisionStatus;

namespace RuxNet
{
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
