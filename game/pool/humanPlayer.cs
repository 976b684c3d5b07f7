// The player at the window. Until he clicks the table the cue follows the pointer around
// the cue ball; a click fixes the aim there, so that the pointer can travel to the power
// bar and the spin picker without turning the cue (another click, or a drag, aims anew).
// The arrow keys turn the cue: a press by a small step, held ever faster, with Shift in
// fine steps. The spin picker sets the english; dragging the power bar and letting it go
// shoots, and so does holding Space (the power grows while it is held) and letting go.
// With the ball in hand he drags the cue ball to a free spot on the bed (behind the head
// string after a foul on the break).
//
//   turn: player P aims (inhand none|anywhere|headString)
//   shoot: angle A power P english ANGLE LENGTH

// Degrees an arrow key press turns the cue, and with Shift; how near the cue ball (world
// units) a press picks it up; the least power that shoots (letting the bar go at its
// start takes the shot back).
$Human::nudge = 0.25;
$Human::fineNudge = 0.05;
$Human::grabRadius = 2.5;
$Human::minPower = 0.02;
// A held arrow key: after the first step it waits $Human::turnDelay ms, then turns
// $Human::turnRate degrees a second, growing by $Human::turnGrowth a second each second
// up to $Human::turnRateMax; Shift turns a fifth as fast. Space held fills the power bar
// in $Human::powerTime ms. Held keys are looked at every $Human::keyTick ms.
$Human::turnDelay = 250;
$Human::turnRate = 4;
$Human::turnGrowth = 30;
$Human::turnRateMax = 60;
$Human::powerTime = 2000;
$Human::keyTick = 20;

new ScriptObject(HumanPlayer) { aiming = false; aimFixed = false; dragging = false; ballInHand = "none"; };
Match.addListener(HumanPlayer);

new ActionMap(PoolTableKeys);
PoolTableKeys.bind(keyboard, "left", turnCueLeft);
PoolTableKeys.bind(keyboard, "right", turnCueRight);
PoolTableKeys.bind(keyboard, "shift left", turnCueLeftFine);
PoolTableKeys.bind(keyboard, "shift right", turnCueRightFine);
PoolTableKeys.bind(keyboard, "space", powerKey);

function turnCueLeft(%down) { HumanPlayer.turnKey(%down, -1, false); }
function turnCueRight(%down) { HumanPlayer.turnKey(%down, 1, false); }
function turnCueLeftFine(%down) { HumanPlayer.turnKey(%down, -1, true); }
function turnCueRightFine(%down) { HumanPlayer.turnKey(%down, 1, true); }
function powerKey(%down) { HumanPlayer.powerKey(%down); }

// Whether the cue ball may be put down at a point with the ball in hand.
function handSpotAllowed(%point, %ballInHand)
{
   %x = getWord(%point, 0);
   %y = getWord(%point, 1);
   %east = %ballInHand $= "headString" ? $Table::headString : $Table::east;
   return %x >= $Table::west && %x <= %east && %y >= $Table::north && %y <= $Table::south &&
          PoolTable.isSpotFree(%point, CueBall);
}

// Where the cue ball goes with the ball in hand: where it lies when that is allowed, else
// the first allowed spot of the computer's list.
function handSpot(%ballInHand)
{
   if (!CueBall.getBallPocketed() && handSpotAllowed(CueBall.getPosition(), %ballInHand))
      return CueBall.getPosition();
   for (%i = 0; %i < getFieldCount($ComputerPlayer::spots); %i++)
   {
      %spot = getField($ComputerPlayer::spots, %i);
      if (handSpotAllowed(%spot, %ballInHand))
         return %spot;
   }
   return $Table::headString SPC $Table::centreY;
}

function HumanPlayer::prepareShot(%this, %frame, %ballInHand)
{
   %this.ballInHand = %ballInHand;
   if (%ballInHand !$= "none" || CueBall.getBallPocketed())
      PoolTable.placeBall(CueBall, handSpot(%ballInHand $= "none" ? "anywhere" : %ballInHand));
   // The break starts aimed at the rack's apex.
   if (%frame.breakshot)
      $cueAngle = headingTo(CueBall.getPosition(), $Table::footSpot SPC $Table::centreY);
   $cuePower = 0;
   %this.aiming = true;
   %this.aimFixed = false;
   %this.dragging = false;
   %this.setControls(true);
   echo("turn: player " @ %frame.shooter @ " aims (inhand " @ %ballInHand @ ")");
   return -1;
}

// The shot controls answer only while the player aims; the computer's shots take no
// english from the spin picker.
function HumanPlayer::setControls(%this, %active)
{
   PowerBar.setValue(0);
   PowerBar.setActive(%active);
   SpinPicker.resetEnglish();
   SpinPicker.setActive(%active);
}

function HumanPlayer::onMatchEvent(%this, %event)
{
   if (%event $= "turnStart" || %event $= "matchEnd")
      %this.stopAiming();
}

function HumanPlayer::stopAiming(%this)
{
   %this.aiming = false;
   %this.dragging = false;
   %this.stopKeys();
   %this.setControls(false);
}

function HumanPlayer::stopKeys(%this)
{
   cancel(%this.turnTick);
   cancel(%this.powerTick);
   %this.turnKeyDown = false;
   %this.powerKeyDown = false;
}

// The cue behind the ball on the pointer's side: the shot heads from the pointer through
// the ball's centre.
function HumanPlayer::aimFrom(%this, %worldPoint)
{
   if (%this.aiming && m2dVectorDistance(%worldPoint, CueBall.getPosition()) > 0.1)
      $cueAngle = headingTo(%worldPoint, CueBall.getPosition());
}

// Turns the cue by %degrees, clockwise when positive.
function HumanPlayer::turnAim(%this, %degrees)
{
   if (!%this.aiming)
      return;
   %angle = $cueAngle + %degrees;
   %angle -= mFloor(%angle / 360) * 360;
   if (%angle >= 360)
      %angle = 0;
   $cueAngle = %angle;
}

// An arrow key pressed (%down 1) or let go (0); %direction -1 turns anticlockwise.
function HumanPlayer::turnKey(%this, %down, %direction, %fine)
{
   cancel(%this.turnTick);
   %this.turnKeyDown = %down && %this.aiming;
   if (!%this.turnKeyDown)
      return;
   %this.turnDirection = %direction;
   if (%fine)
      %this.turnDirection *= $Human::fineNudge / $Human::nudge;
   %this.turnAim(%this.turnDirection * $Human::nudge);
   %this.turnStart = getSimTime() + $Human::turnDelay;
   %this.turnLast = %this.turnStart;
   %this.turnTick = %this.schedule($Human::turnDelay, "turnHeld");
}

// While an arrow key is held: the angle turned since the last look, at a rate that grows
// with the time held.
function HumanPlayer::turnHeld(%this)
{
   if (!%this.turnKeyDown || !%this.aiming)
      return;
   %now = getSimTime();
   %held = (%now - %this.turnStart) / 1000;
   %rate = $Human::turnRate + $Human::turnGrowth * %held;
   if (%rate > $Human::turnRateMax)
      %rate = $Human::turnRateMax;
   %this.turnAim(%this.turnDirection * %rate * (%now - %this.turnLast) / 1000);
   %this.turnLast = %now;
   %this.turnTick = %this.schedule($Human::keyTick, "turnHeld");
}

// Space pressed starts the power from nothing; let go, it shoots at the power reached.
function HumanPlayer::powerKey(%this, %down)
{
   cancel(%this.powerTick);
   if (!%this.aiming || %this.dragging)
      return;
   if (%down)
   {
      %this.powerKeyDown = true;
      %this.powerStart = getSimTime();
      %this.powerHeld();
      return;
   }
   if (%this.powerKeyDown)
   {
      %this.powerKeyDown = false;
      %this.shoot();
   }
}

function HumanPlayer::powerHeld(%this)
{
   %power = (getSimTime() - %this.powerStart) / $Human::powerTime;
   if (%power > 1)
      %power = 1;
   PowerBar.setValue(%power);
   powerBarDragged();
   %this.powerTick = %this.schedule($Human::keyTick, "powerHeld");
}

// A press on the cue ball with the ball in hand picks it up; anywhere else it aims there
// and fixes the aim.
function HumanPlayer::press(%this, %worldPoint)
{
   %this.dragging = %this.aiming && %this.ballInHand !$= "none" &&
                    m2dVectorDistance(%worldPoint, CueBall.getPosition()) <= $Human::grabRadius;
   if (%this.dragging)
      return;
   %this.aimFrom(%worldPoint);
   %this.aimFixed = %this.aiming;
}

// The pointer moved over the table without a button: it aims until a click fixed the aim.
function HumanPlayer::hover(%this, %worldPoint)
{
   if (!%this.aimFixed)
      %this.aimFrom(%worldPoint);
}

// Dragging the cue ball puts it down wherever it is allowed; it stays at its last
// allowed place otherwise.
function HumanPlayer::drag(%this, %worldPoint)
{
   if (!%this.dragging)
      %this.aimFrom(%worldPoint);
   else if (handSpotAllowed(%worldPoint, %this.ballInHand))
      PoolTable.placeBall(CueBall, %worldPoint);
}

function HumanPlayer::release(%this)
{
   %this.dragging = false;
}

// The power bar let go: the shot at its power, unless it is let go at its start. The
// strike reads the spin picker, so the controls are reset only after it.
function HumanPlayer::shoot(%this)
{
   %power = PowerBar.getValue();
   if (!%this.aiming || %power < $Human::minPower)
   {
      PowerBar.setValue(0);
      $cuePower = 0;
      return;
   }
   %this.aiming = false;
   %this.stopKeys();
   $cuePower = %power;
   echo("shoot: angle " @ $cueAngle @ " power " @ %power @ " english " @
        SpinPicker.getEnglishAngle() SPC SpinPicker.getEnglishLength());
   Match.strike();
   %this.stopAiming();
}

// The power bar pressed or dragged: the cue draws back with it.
function powerBarDragged()
{
   if (HumanPlayer.aiming)
      $cuePower = PowerBar.getValue();
}

function TableView::onMouseMove(%this, %modifier, %worldPoint, %clicks)
{
   HumanPlayer.hover(%worldPoint);
}

function TableView::onMouseDown(%this, %modifier, %worldPoint, %clicks)
{
   HumanPlayer.press(%worldPoint);
}

function TableView::onMouseDragged(%this, %modifier, %worldPoint, %clicks)
{
   HumanPlayer.drag(%worldPoint);
}

function TableView::onMouseUp(%this, %modifier, %worldPoint, %clicks)
{
   HumanPlayer.release();
}
