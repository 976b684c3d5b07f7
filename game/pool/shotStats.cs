// The current player's shot record. The balls call cueballHitBall, ballHitRail and
// addPocketedBall on the object named by $Game::currentPlayerShotStats while a shot
// runs, the table adds the balls that left it; the referee reads the fields afterwards.

function ShotStats::reset(%this)
{
   %this.pocketedBallsList = "";
   %this.offTableBallsList = "";
   %this.pocketList = "";
   %this.numBallsPocketed = 0;
   %this.cueballPocketed = 0;
   %this.numRailsHitBeforeObject = 0;
   %this.firstHitPosition = "";
   %this.firstHitObject = "";
   %this.railHit = 0;
   %this.railHitBallsList = "";
   %this.numNumberedBallRailHits = 0;
   %this.objectBallHit = 0;
   %this.hitObjectBall = "";
   %this.railHitAfterObjectBallHit = 0;
   %this.cueballHitRail = 0;
   %this.foulMask = 0;
   $Game::hitObjectYet = false;
}

function ShotStats::cueballHitBall(%this, %ball, %point, %speed)
{
   if (%this.objectBallHit)
      return;
   %this.objectBallHit = 1;
   %this.hitObjectBall = %ball;
   %this.firstHitObject = %ball;
   %this.firstHitPosition = %point;
   $Game::hitObjectYet = true;
}

function ShotStats::ballHitRail(%this, %ball, %rail)
{
   %this.railHit = 1;
   %this.railHitBallsList = trim(%this.railHitBallsList SPC %ball);
   if (%ball.ballType $= "cueball")
      %this.cueballHitRail = 1;
   else
      %this.numNumberedBallRailHits++;
   if (%this.objectBallHit)
      %this.railHitAfterObjectBallHit = 1;
   else
      %this.numRailsHitBeforeObject++;
}

// A ball counts once, also when a ball that stopped in a pocket is collected as a stray.
function ShotStats::addPocketedBall(%this, %ball, %pocket)
{
   if (strstr(" " @ %this.pocketedBallsList @ " ", " " @ %ball @ " ") >= 0)
      return;
   %this.pocketList = trim(%this.pocketList SPC %pocket);
   if (%ball.ballType $= "cueball")
   {
      %this.cueballPocketed = 1;
      return;
   }
   %this.pocketedBallsList = trim(%this.pocketedBallsList SPC %ball);
   %this.numBallsPocketed++;
}

// A ball that came to rest off the table; it counts once.
function ShotStats::addOffTableBall(%this, %ball)
{
   if (strstr(" " @ %this.offTableBallsList @ " ", " " @ %ball @ " ") < 0)
      %this.offTableBallsList = trim(%this.offTableBallsList SPC %ball);
}
