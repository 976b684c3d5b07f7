// The computer player. Each decision asks a fresh m2dPoolAI (its lists only grow),
// configured by the player's config datablock, in the table's scene graph, told the
// balls, the balls the referee lets it strike first, the 8 as a ball to keep off until
// its group is cleared, the pockets with their targets and its run of pots as mojo; the
// chosen shot reaches the cue variables through adjustCueStick.

// The share of a full-power shot the computer strikes with, short shots and long ones.
$ComputerPlayer::power = "0.3 0.7";

datablock m2dPoolAIDatablock(PoolAIConfig)
{
   // The pause before the computer strikes, in milliseconds.
   shotDelay = 2800;
   // Its thinking in the log ($pref::Pool::debugLog in prefs/prefs.cs).
   debug = $pref::Pool::debugLog;
   power = $ComputerPlayer::power;
};

// Where the computer puts the cue ball in hand: the first free spot from which it finds
// a shot. The spots behind the head string come first, so they also serve after a foul
// on the break.
$ComputerPlayer::spots = "-30 -5.308\t-25 -12\t-25 1.4\t-35 -20\t-35 9\t" @
                         "0 -5.308\t-10 -15\t-10 5\t10 -15\t10 5\t25 -20\t25 9\t0 -22\t0 12\t30 -5.308";
$ComputerPlayer::headStringSpots = 5;

function ComputerPlayer::newAI(%this, %frame)
{
   %ai = new m2dPoolAI() { config = %this.config; scenegraph = PoolTable; };
   %balls = PoolTable.ballsOnTable();
   %ai.setBallList(%balls);
   %valid = "";
   %avoid = "";
   for (%i = 0; %i < getWordCount(%balls); %i++)
   {
      %ball = getWord(%balls, %i);
      if (refereeMayHitFirst(%frame, %ball.ballType))
         %valid = trim(%valid SPC %ball);
      else if (%ball.ballType $= "eight")
         %avoid = %ball;
   }
   if (%valid !$= "")
      %ai.setValidBallList(%valid);
   if (%avoid !$= "")
      %ai.setAvoidBallList(%avoid);
   for (%i = 0; %i < getWordCount(PoolTable.pockets); %i++)
   {
      %pocket = getWord(PoolTable.pockets, %i);
      %ai.addPocket(%pocket);
      %ai.addTarget(%pocket, %pocket.targets);
   }
   %ai.setAIMojo(%frame.run);
   %this.valid = %valid;
   return %ai;
}

// Places the cue ball when it is in hand ("none", "anywhere" or "headString") and sets
// $cueAngle and $cuePower; returns the delay before the strike.
function ComputerPlayer::prepareShot(%this, %frame, %ballInHand)
{
   if (CueBall.getBallPocketed())
      Tray.removeBall(CueBall);
   %ai = %this.newAI(%frame);
   if (%frame.breakshot && %ballInHand $= "none")
      %chosen = %ai.selectBreakShot();
   else if (%ballInHand !$= "none")
      %chosen = %this.placeCueBall(%ai, %ballInHand);
   else
      %chosen = %ai.selectShot();
   if (!%chosen)
      %chosen = %ai.selectSafeShot();
   if (%chosen)
      %ai.adjustCueStick();
   else
   {
      // Nothing found: a firm shot straight at the first ball it may strike.
      $cueAngle = headingTo(CueBall.getPosition(), getWord(%this.valid, 0).getPosition());
      $cuePower = 0.7;
   }
   %delay = %ai.getShotDelay();
   %ai.safeDelete();
   return %delay;
}

// Tries the free spots in order; leaves the cue ball on the first with a shot, else on
// the first free one. Returns whether a shot was selected.
function ComputerPlayer::placeCueBall(%this, %ai, %ballInHand)
{
   %count = %ballInHand $= "headString" ? $ComputerPlayer::headStringSpots
                                        : getFieldCount($ComputerPlayer::spots);
   %firstFree = "";
   for (%i = 0; %i < %count; %i++)
   {
      %spot = getField($ComputerPlayer::spots, %i);
      if (!PoolTable.isSpotFree(%spot, CueBall))
         continue;
      if (%firstFree $= "")
         %firstFree = %spot;
      PoolTable.placeBall(CueBall, %spot);
      if (%ai.selectShot())
         return true;
   }
   PoolTable.placeBall(CueBall, %firstFree);
   return false;
}
