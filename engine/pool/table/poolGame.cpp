/*
 * Installs two static ball functions as frame hooks, so no table needs to exist yet.
 */
#include "pool/table/poolGame.h"

#include "M2d/scene/m2dSceneTicker.h"
#include "pool/balls/m2dPoolBall.h"

void PoolGame::install()
{
   m2dSceneTicker::FrameHooks hooks;
   hooks.beforeFrame = m2dPoolBall::resetPendingSounds;
   hooks.afterScenes = m2dPoolBall::playPendingSounds;
   m2dSceneTicker::setFrameHooks(hooks);
}
