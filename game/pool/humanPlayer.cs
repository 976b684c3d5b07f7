// The player at the window. The cue follows the pointer around the cue ball and the arrow
// keys turn it in small steps; the spin picker sets the english; dragging the power bar
// and letting it go shoots. With the ball in hand he drags the cue ball to a free spot on
// the bed (behind the head string after a foul on the break).
//
//   turn: player P aims (inhand none|anywhere|headString)
//   shoot: angle A power P

// Degrees an arrow key turns the cue; how near the cue ball (world units) a press picks it
// up; the least power that shoots (letting the bar go at its start takes the shot back).
$Human::nudge = 0.25;
$Human::grabRadius = 2.5;
$Human::minPower = 0.02;

new ScriptObject(HumanPlayer) { aiming = false; dragging = false; ballInHand = "none"; };
Match.addListener(HumanPlayer);

new ActionMap(PoolTableKeys);
PoolTableKeys.bindCmd(keyboard, "left", "HumanPlayer.nudgeAim(-1);", "");
PoolTableKeys.bindCmd(keyboard, "right", "HumanPlayer.nudgeAim(1);", "");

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
   %this.setControls(false);
}

// The cue behind the ball on the pointer's side: the shot heads from the pointer through
// the ball's centre.
function HumanPlayer::aimFrom(%this, %worldPoint)
{
   if (%this.aiming && m2dVectorDistance(%worldPoint, CueBall.getPosition()) > 0.1)
      $cueAngle = headingTo(%worldPoint, CueBall.getPosition());
}

function HumanPlayer::nudgeAim(%this, %steps)
{
   if (!%this.aiming)
      return;
   %angle = $cueAngle + %steps * $Human::nudge;
   $cueAngle = %angle < 0 ? %angle + 360 : (%angle >= 360 ? %angle - 360 : %angle);
}

// A press on the cue ball with the ball in hand picks it up; anywhere else it aims.
function HumanPlayer::press(%this, %worldPoint)
{
   %this.dragging = %this.aiming && %this.ballInHand !$= "none" &&
                    m2dVectorDistance(%worldPoint, CueBall.getPosition()) <= $Human::grabRadius;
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

// The power bar let go: the shot at its power, unless it is let go at its start.
function HumanPlayer::shoot(%this)
{
   %power = PowerBar.getValue();
   if (!%this.aiming || %power < $Human::minPower)
      return;
   %this.stopAiming();
   $cuePower = %power;
   echo("shoot: angle " @ $cueAngle @ " power " @ %power);
   Match.strike();
}

// The power bar pressed or dragged: the cue draws back with it.
function powerBarDragged()
{
   if (HumanPlayer.aiming)
      $cuePower = PowerBar.getValue();
}

function TableView::onMouseMove(%this, %modifier, %worldPoint, %clicks)
{
   HumanPlayer.aimFrom(%worldPoint);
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
