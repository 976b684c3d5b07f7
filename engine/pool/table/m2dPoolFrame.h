#pragma once
// The shot state of the pool table: whether a shot is running and whether it is the
// break (set by the table's startShot and endShot when the game's scripts start and end
// a shot), whether the cue ball has struck a ball yet (the balls note it as it happens:
// only the break's first strike sounds the break), and the shot the cue controls set ($cueAngle, $cuePower and $cueEnglish,
// bound with the table class). One table plays at a time, so the state is the process's.
#include "math/mPoint.h"

struct m2dPoolFrameState
{
   bool inPlay = false;
   bool breakShot = false;
   bool cueBallHitBall = false;
   F32 cueAngle = 0.0f;
   Point2F cueEnglish = {0.0f, 0.0f};
   F32 cuePower = 0.0f;
};
extern m2dPoolFrameState gPoolFrame;
