// A shot: the "Game" object and the table know whether a shot is running and whether it
// is the break (the balls report their contacts while one runs); the cue ball takes its
// velocity from the cue variables; pocketed balls go to the tray once their fall has ended.

// The cue ball's speed at full power.
$Shot::maxSpeed = 150;

new ScriptObject(Game) { mode = 0; breakshot = false; };

// 2 while a shot runs, 0 otherwise.
function Game::getGameMode(%this)
{
   return %this.mode;
}

// A shot starts on the table, the break or not.
function startTableShot(%breakShot)
{
   Game.breakshot = %breakShot;
   Game.mode = 2;
   PoolTable.startShot(%breakShot);
}

// The shot on the table has ended (or the match stopped).
function endTableShot()
{
   Game.mode = 0;
   if (isObject(PoolTable))
      PoolTable.endShot();
}

// While a player aims, the aiming guide shows the path at this power until a higher one
// is chosen, so that it shows where the cue points from the start.
$Shot::previewPower = 0.4;

// Heading $cueAngle in degrees, 0 up the table and growing clockwise; spin from the spin
// picker when the window has one. The aiming guide calls it too, between shots.
function setupCueballForShot()
{
   %heading = mDegToRad($cueAngle);
   %power = Game.mode != 2 && $cuePower < $Shot::previewPower ? $Shot::previewPower : $cuePower;
   %speed = %power * $Shot::maxSpeed;
   CueBall.setLinearVelocity(mSin(%heading) * %speed SPC -mCos(%heading) * %speed);
   if (isObject(SpinPicker))
      CueBall.setBallEnglish(SpinPicker.getEnglishAngle(), SpinPicker.getEnglishLength());
}

// The heading from one point toward another, in [0, 360) (straight up reads 0, not -0).
function headingTo(%from, %to)
{
   %heading = 0 - mRadToDeg(mAtan(getWord(%from, 0) - getWord(%to, 0), getWord(%from, 1) - getWord(%to, 1)));
   return %heading < 0 ? %heading + 360 : %heading;
}

// A ball dropped into a pocket; the shot record already holds it.
function pocketBall(%ball, %pocket)
{
}

function finishPocketBall(%ball)
{
   %ball.clearPocketAnimation();
   Tray.addBall(%ball);
}
