// The human player's aiming, cue placement and ball in hand on the game's own table,
// without a window: the shot controls are stand-ins that remember what they were told.
$Pref::ignorePBCs = false;
exec("./pool.cs");

new ScriptObject(PowerBar) { value = 0; };
function PowerBar::setValue(%this, %value) { %this.value = %value; }
function PowerBar::getValue(%this) { return %this.value; }
function PowerBar::setActive(%this, %active) { %this.active = %active; }
new ScriptObject(SpinPicker) { angle = 0; length = 0; };
function SpinPicker::resetEnglish(%this) { %this.angle = 0; %this.length = 0; }
function SpinPicker::setActive(%this, %active) { %this.active = %active; }
function SpinPicker::getEnglishAngle(%this) { return %this.angle; }
function SpinPicker::getEnglishLength(%this) { return %this.length; }
exec("./humanPlayer.cs");

// The stick lies behind the ball, drawn back with the power.
function testStick()
{
   echo("stick at heading 0, no power: " @ cueStickPlacement("0 0", 0, 0));
   echo("stick at heading 90, full power: " @ cueStickPlacement("1 2", 90, 1));
   echo("stick at heading 225, half power: " @ cueStickPlacement("0 0", 225, 0.5));
}

// The pointer on one side of the cue ball aims the shot through it to the other side.
function testAiming()
{
   %ball = CueBall.getPosition();
   for (%i = 0; %i < 4; %i++)
   {
      %offset = getWord("-10 0 0 10", %i) SPC getWord("0 10 -10 0", %i);
      HumanPlayer.aimFrom(m2dVectorAdd(%ball, %offset));
      echo("pointer at " @ %offset @ " from the ball: heading " @ $cueAngle);
   }
   // The arrow keys turn it in small steps, across 0 as well.
   $cueAngle = 0.1;
   HumanPlayer.turnAim(-$Human::nudge);
   echo("nudged below 0: " @ $cueAngle);
   $cueAngle = 359.9;
   HumanPlayer.turnAim($Human::nudge);
   echo("nudged past 360: " @ $cueAngle);
}

// Until a click the pointer aims; a click fixes the aim, the pointer moving on leaves it,
// another click or a drag aims anew.
function testAimFixed()
{
   %ball = CueBall.getPosition();
   HumanPlayer.hover(m2dVectorAdd(%ball, "-10 0"));
   echo("hover west: heading " @ $cueAngle @ ", fixed " @ HumanPlayer.aimFixed);
   HumanPlayer.press(m2dVectorAdd(%ball, "0 10"));
   HumanPlayer.release();
   HumanPlayer.hover(m2dVectorAdd(%ball, "10 0"));
   echo("clicked south, hover east: heading " @ $cueAngle @ ", fixed " @ HumanPlayer.aimFixed);
   HumanPlayer.press(m2dVectorAdd(%ball, "0 -10"));
   HumanPlayer.drag(m2dVectorAdd(%ball, "-10 0"));
   HumanPlayer.release();
   HumanPlayer.hover(m2dVectorAdd(%ball, "10 0"));
   echo("dragged west, hover east: heading " @ $cueAngle);
}

// Where the cue ball may go with the ball in hand.
function testHandSpots()
{
   for (%i = 0; %i < 6; %i++)
   {
      %case = getField("-30 0 headString\t-10 0 headString\t-10 0 anywhere\t42 0 anywhere\t" @
                       "0 -30 anywhere\t" @ Ball1.getPosition() @ " anywhere", %i);
      echo("cue ball at " @ getWords(%case, 0, 1) @ " with " @ getWord(%case, 2) @ ": " @
           handSpotAllowed(getWords(%case, 0, 1), getWord(%case, 2)));
   }
}

// The ball in hand: it stays where it lies when that is allowed; after a scratch behind
// the head string, the pocketed cue ball comes back there.
function testBallInHand()
{
   PoolTable.placeBall(CueBall, "-20 -5.308");
   HumanPlayer.prepareShot(Frame, "anywhere");
   echo("cue ball in hand stays at " @ CueBall.getPosition());
   Tray.addBall(CueBall);
   HumanPlayer.prepareShot(Frame, "headString");
   echo("cue ball back at " @ CueBall.getPosition() @ ", pocketed " @ CueBall.getBallPocketed());
   // A press on it picks it up; dragged past the head string it stays put, behind it it follows.
   HumanPlayer.press(CueBall.getPosition());
   echo("dragging: " @ HumanPlayer.dragging);
   HumanPlayer.drag("-5 0");
   echo("dragged past the head string: " @ CueBall.getPosition());
   HumanPlayer.drag("-35 3");
   echo("dragged behind it: " @ CueBall.getPosition());
   HumanPlayer.release();
   HumanPlayer.drag("-30 0");
   echo("moved after the release: " @ CueBall.getPosition());
   // A press away from the ball aims instead.
   HumanPlayer.press("-45 3");
   echo("press beside it: dragging " @ HumanPlayer.dragging @ ", heading " @ $cueAngle);
}

// The power bar let go at its start takes the shot back; further along it shoots.
function testShooting()
{
   PowerBar.setValue(0.01);
   HumanPlayer.shoot();
   echo("aiming after a release at the start: " @ HumanPlayer.aiming);
   // The strike takes the spin that was picked; the picker is reset after it.
   SpinPicker.angle = 270;
   SpinPicker.length = 0.8125;
   PowerBar.setValue(0.5);
   HumanPlayer.shoot();
   echo("spin after the shot: " @ SpinPicker.angle SPC SpinPicker.length);
   echo("after the shot: aiming " @ HumanPlayer.aiming @ ", controls " @ PowerBar.active @
        ", power " @ $cuePower @ ", shot running " @ (Game.mode == 2));
   HumanPlayer.shoot();
   Match.stop();
   echo("stopped: shot running " @ (Game.mode == 2) @ ", pending " @ isEventPending(Match.pending));
}

// What the strike reads from the spin picker.
package SeeSpin
{
   function setupCueballForShot()
   {
      if (Game.mode == 2)
         echo("strike sees english " @ SpinPicker.getEnglishAngle() SPC SpinPicker.getEnglishLength());
      Parent::setupCueballForShot();
   }
};
activatePackage(SeeSpin);

testStick();
// Match.start racks the table and hands the human the break.
Match.player[0] = HumanPlayer;
Match.start(1);
echo("controls active: " @ PowerBar.active SPC SpinPicker.active @ ", aimed at the rack: " @ $cueAngle);
testAiming();
testAimFixed();
testHandSpots();
testBallInHand();
testShooting();
