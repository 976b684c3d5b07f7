#pragma once
// The script variables and field names the ball's contact code reads, bound on first
// use (m2dPoolBall::bindGlobals) so that script assignments reach them directly, and the current player's
// shot-statistics object that receives the contact calls.
#include "console/objects/simObject.h"
#include "core/stringTable.h"

struct m2dPoolBallGlobals
{
   F32 ballGain = 0.0f;             ///< $Tweak::BallGain
   F32 cueballFollowThrough = 0.0f; ///< $Tweak::CueballFollowThrough
   bool noBreakshotSound = false;   ///< $Game::noBreakshotSound
   bool hitObjectYet = false;       ///< $Game::hitObjectYet: a script's say that the break was struck
   S32 currentPlayerShotStats = 0;  ///< $Game::currentPlayerShotStats, an object id
   SimObjectPtr<SimObject> shotStats;
   StringTableEntry ballTypeField = nullptr;
   StringTableEntry pocketStopperField = nullptr;
   StringTableEntry hitPocketStopperField = nullptr;
   StringTableEntry tagField = nullptr;
};
