/*
 * Keeps one shared copy of the script variables and field names the ball code reads, filled on the
 * first call of m2dPoolBall::bindGlobals. Later calls only refresh the shot-statistics object when
 * its id has changed, then return the same copy. Callers should therefore go through bindGlobals
 * each time.
 */
#include "pool/balls/m2dPoolBall.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

namespace
{
m2dPoolBallGlobals gGlobals;
bool gBound = false;

void bindOnce()
{
   gGlobals.ballTypeField = StringTable->insert("ballType");
   gGlobals.pocketStopperField = StringTable->insert("pocketStopper");
   gGlobals.hitPocketStopperField = StringTable->insert("hitPocketStopper");
   gGlobals.tagField = StringTable->insert("tag");
   // The present values are read before addVariable ties the names to these fields. Without that,
   // anything script assigned before the first bind would be replaced by the fields' defaults.
   gGlobals.ballGain = Con::getFloatVariable("$Tweak::BallGain");
   gGlobals.cueballFollowThrough = Con::getFloatVariable("$Tweak::CueballFollowThrough");
   gGlobals.noBreakshotSound = Con::getBoolVariable("$Game::noBreakshotSound");
   gGlobals.hitObjectYet = Con::getBoolVariable("$Game::hitObjectYet");
   gGlobals.currentPlayerShotStats = Con::getIntVariable("$Game::currentPlayerShotStats");
   Con::addVariable("Tweak::BallGain", TypeF32, &gGlobals.ballGain);
   Con::addVariable("Tweak::CueballFollowThrough", TypeF32, &gGlobals.cueballFollowThrough);
   Con::addVariable("Game::noBreakshotSound", TypeBool, &gGlobals.noBreakshotSound);
   Con::addVariable("Game::hitObjectYet", TypeBool, &gGlobals.hitObjectYet);
   Con::addVariable("Game::currentPlayerShotStats", TypeS32, &gGlobals.currentPlayerShotStats);
}
} // namespace

const m2dPoolBallGlobals& m2dPoolBall::bindGlobals()
{
   if (!gBound)
   {
      bindOnce();
      gBound = true;
   }
   // Id 0 keeps the object held; another id follows it (none when it finds nothing).
   const S32 id = gGlobals.currentPlayerShotStats;
   // A deleted object empties the pointer, so the lookup runs again on each call until the id
   // finds something.
   if (id != 0 && (!gGlobals.shotStats || S32(gGlobals.shotStats->getId()) != id))
      gGlobals.shotStats = Sim::findObject(SimObjectId(id));
   return gGlobals;
}

void m2dPoolBall::resetGlobalsForTests()
{
   // The console names stay tied to these same fields, so this also clears the values script sees.
   gGlobals = m2dPoolBallGlobals();
   gBound = false;
}
