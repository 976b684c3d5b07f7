// The cue stick and the aiming guide. While a player aims, the guide linked to the table
// predicts the shot every frame that the table is drawn (it runs setupCueballForShot on
// the real balls and puts them back) and then calls PoolCue.updateHelper(), which lays
// the stick along $cueAngle behind the cue ball, drawn back with $cuePower. Without a
// window nothing is drawn and so nothing is predicted.

datablock m2dPoolPredictionDatablock(PoolGuideConfig)
{
   // The cue ball's arrow under the balls' layer ($Table::ballLayer), the struck ball's
   // above the cue ball's.
   cueballLayer = 13;
   targetLayer = 11;
   cueballLayerAlpha = 0.45;
   targetLayerAlpha = 0.7;
   arrowHalfThickness = 0.35;
   arrowHeadHalfThickness = 0.9;
   arrowHeadLength = 1.6;
   arrowMinLength = 1;
};

new m2dPoolPrediction(PoolGuide) { config = PoolGuideConfig; reboundArrowLength = 14; };
PoolTable.setPrediction(PoolGuide.getId());
PoolGuide.activateShotPrediction(false);

// The stick's length and thickness, its tip's gap to the ball and how far full power
// draws it back, in world units.
$Cue::length = 58;
$Cue::width = 1.4;
$Cue::gap = 0.6;
$Cue::drawBack = 8;

new ScriptObject(PoolCue);
Match.addListener(PoolCue);

// The stick's centre and rotation for a cue ball at %ballPosition, a heading in degrees
// and a power 0..1: behind the ball, its tip toward it.
function cueStickPlacement(%ballPosition, %heading, %power)
{
   %radians = mDegToRad(%heading);
   %back = $Table::ballSize / 2 + $Cue::gap + %power * $Cue::drawBack + $Cue::length / 2;
   return getWord(%ballPosition, 0) - mSin(%radians) * %back SPC
          getWord(%ballPosition, 1) + mCos(%radians) * %back SPC %heading;
}

function PoolCue::updateHelper(%this)
{
   if (!isObject(CueStick))
      return;
   %placement = cueStickPlacement(CueBall.getPosition(), $cueAngle, $cuePower);
   CueStick.setPosition(getWords(%placement, 0, 1));
   CueStick.setRotation(getWord(%placement, 2));
   CueStick.setVisible(true);
}

// Shown from the start of a turn to the strike; the stick appears with the first
// prediction. The head string shows while the cue ball must be put behind it.
function PoolCue::show(%this, %shown)
{
   PoolGuide.activateShotPrediction(%shown);
   if (isObject(CueStick))
      CueStick.setVisible(false);
   if (isObject(HeadStringLine))
      HeadStringLine.setVisible(%shown && Match.ballInHand $= "headString");
}

function PoolCue::onMatchEvent(%this, %event)
{
   if (%event $= "turnStart")
      %this.show(true);
   else if (%event $= "shotStart" || %event $= "matchEnd")
      %this.show(false);
}
