#pragma once
// What the frame step tells the pool game about the current frame: whether a game is
// in play and this is its break shot (from the script object "Game", kept while the
// simulation is paused), and the shot the cue controls set ($cueAngle, $cuePower and
// $cueEnglish, bound by the frame step).
#include "math/mPoint.h"

struct m2dPoolFrameState
{
   bool inPlay = false;
   bool breakShot = false;
   F32 cueAngle = 0.0f;
   Point2F cueEnglish = {0.0f, 0.0f};
   F32 cuePower = 0.0f;
};
extern m2dPoolFrameState gPoolFrame;
