/*
 * Points the two pending-sound entries of the shared hook table at the pool balls' functions.
 */
#include "game/poolGameServices.h"

#include "pool/balls/m2dPoolBall.h"
#include "game/gameServices.h"

void GameServices::installPool()
{
   Hooks& services = hooks();
   services.resetPendingBallSounds = m2dPoolBall::resetPendingSounds;
   services.playPendingBallSounds = m2dPoolBall::playPendingSounds;
}
