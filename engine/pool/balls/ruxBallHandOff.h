#pragma once
// What the pool balls share with the online layer: the one online manager's turn mode,
// which decides whether a ball handles its contacts itself, leaves them to the shooter's
// replay or hands them on, and the record in which a ball hands a contact on. While
// there is no manager, there is never a turn in progress and nothing is sent.
#include "online/ruxGamePackets.h"

struct m2dCollisionStatus;

namespace RuxNet
{
/// The manager's mode; NoTurn while there is no manager.
S32 getTurnMode();

/// The record of a contact of the status's source (A) with its target (B). The contact
/// point is the source's first contact; for a pocket drop the ball's position, where
/// it drops.
RuxCollisionRecord makeCollisionRecord(S32 kind, const m2dCollisionStatus& status);
/// Sends the contact's record to the other participants through the manager, if any.
void sendCollisions(S32 kind, const m2dCollisionStatus& status);
} // namespace RuxNet
