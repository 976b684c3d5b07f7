// The human player's aiming, cue placement and ball in hand on the game's own table,
// without a window: the shot controls are stand-ins that remember what they were told.
$Pref::ignorePBCs = false;
exec("./pool.cs");

new ScriptObject(PowerBar) { value = 0; };
function PowerBar::setValue(%this, %value) { %this.value = %value; }
function PowerBar::getValue(%this) { return %this.value; }
function PowerBar::setActive(%this, %active) { %this.active = %active; }
new ScriptObject(SpinPicker);
function SpinPicker::resetEnglish(%this) {}
function SpinPicker::setActive(%this, %active) { %this.active = %active; }
function SpinPicker::getEnglishAngle(%this) { return 0; }
function SpinPicker::getEnglishLength(%this) { return 0; }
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
   HumanPlayer.nudgeAim(-1);
   echo("nudged below 0: " @ $cueAngle);
   $cueAngle = 359.9;
   HumanPlayer.nudgeAim(1);
   echo("nudged past 360: " @ $cueAngle);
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
   PowerBar.setValue(0.5);
   HumanPlayer.shoot();
   echo("after the shot: aiming " @ HumanPlayer.aiming @ ", controls " @ PowerBar.active @
        ", power " @ $cuePower @ ", shot running " @ (Game.mode == 2));
   HumanPlayer.shoot();
   Match.stop();
   echo("stopped: shot running " @ (Game.mode == 2) @ ", pending " @ isEventPending(Match.pending));
}

testStick();
// Match.start racks the table and hands the human the break.
Match.player[0] = HumanPlayer;
Match.start(1);
echo("controls active: " @ PowerBar.active SPC SpinPicker.active @ ", aimed at the rack: " @ $cueAngle);
testAiming();
testHandSpots();
testBallInHand();
testShooting();
