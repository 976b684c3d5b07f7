// The eight-ball referee on hand-made shot records: one line per shot, the shooter is
// player 0. Setups: "break", "open" (after the break), "solids" (player 0 has the
// solids, some left) and "cleared" (player 0's solids are all down).
// The same loading messages in every way the runner runs this file.
$Pref::ignorePBCs = false;
exec("./referee.cs");

new ScriptObject(Cue) { ballType = "cueball"; };
new ScriptObject(Solid1) { ballType = "solid"; };
new ScriptObject(Solid2) { ballType = "solid"; };
new ScriptObject(Stripe9) { ballType = "stripe"; };
new ScriptObject(Stripe10) { ballType = "stripe"; };
new ScriptObject(Eight) { ballType = "eight"; };

function newFrame(%setup)
{
   %frame = new ScriptObject() { shooter = 0; breakshot = %setup $= "break";
                                 left_solid = 7; left_stripe = 7; };
   if (%setup $= "solids" || %setup $= "cleared")
   {
      %frame.group0 = "solid";
      %frame.group1 = "stripe";
   }
   if (%setup $= "cleared")
      %frame.left_solid = 0;
   return %frame;
}

// The ids of the named objects.
function idsOf(%names)
{
   %ids = "";
   for (%i = 0; %i < getWordCount(%names); %i++)
      %ids = trim(%ids SPC nameToID(getWord(%names, %i)));
   return %ids;
}

// first: the cue ball's first contact ("" for none); pots: names of object balls
// pocketed; cushion: a ball touched a cushion after the contact; scratch: the cue ball
// was pocketed; offTable: names of balls that left the table.
function shot(%label, %setup, %first, %pots, %cushion, %scratch, %offTable)
{
   %frame = newFrame(%setup);
   %stats = new ScriptObject() { firstHitObject = %first $= "" ? "" : nameToID(%first);
                                 pocketedBallsList = idsOf(%pots); railHitAfterObjectBallHit = %cushion;
                                 cueballPocketed = %scratch; offTableBallsList = idsOf(%offTable); };
   judgeShot(%frame, %stats);
   echo(%label @ ": foul " @ refereeFoulNames(%frame.foulMask) @ " (mask " @ %stats.foulMask @ ")"
        @ ", in hand " @ %frame.ballInHand @ ", next " @ %frame.nextShooter
        @ ", result " @ (%frame.result $= "" ? "none" : trim(%frame.result SPC %frame.winner))
        @ ", groups " @ %frame.group0 @ "/" @ %frame.group1
        @ ", left " @ %frame.left_solid SPC %frame.left_stripe);
   %frame.delete();
   %stats.delete();
}

shot("scratch", "solids", Solid1, "", 1, 1);
shot("scratch with own pot", "solids", Solid1, "Solid2", 1, 1);
shot("no ball hit", "solids", "", "", 1, 0);
shot("no cushion after contact", "solids", Solid1, "", 0, 0);
shot("other group first", "solids", Stripe9, "Solid1", 1, 0);
shot("8 first on open table", "open", Eight, "", 1, 0);
shot("8 first before group cleared", "solids", Eight, "", 1, 0);
shot("own group first after clearing", "cleared", Solid1, "", 1, 0);
shot("own ball pocketed", "solids", Solid1, "Solid1", 0, 0);
shot("other group's ball pocketed", "solids", Solid1, "Stripe9", 1, 0);
shot("legal miss", "solids", Solid1, "", 1, 0);
shot("first legal pot on open table", "open", Stripe9, "Stripe10 Solid2", 0, 0);
shot("fouled pot on open table", "open", Stripe9, "Stripe10", 0, 1);
shot("8 with group cleared", "cleared", Eight, "Eight", 0, 0);
shot("8 with group not cleared", "solids", Solid1, "Solid1 Eight", 1, 0);
shot("8 with a scratch", "cleared", Eight, "Eight", 1, 1);
shot("8 on the break", "break", Solid1, "Eight Stripe9", 1, 0);
shot("8 on a scratched break", "break", Solid1, "Eight", 1, 1);
shot("break with a scratch", "break", Solid1, "Solid2", 1, 1);
shot("break with a pot", "break", Solid1, "Stripe9", 1, 0);
shot("break without a pot", "break", Solid1, "", 1, 0);
shot("object ball off the table", "solids", Solid1, "", 1, 0, "Stripe9");
shot("8 off the table", "solids", Solid1, "", 1, 0, "Eight");
shot("cue ball off the table on the break", "break", Solid1, "Stripe9", 1, 0, "Cue");

// The names the engine calls on the game's objects, called here from script: the shot
// record's methods, "Game", the shot set-up and the pocketing ends.
exec("./shotStats.cs");
exec("./shot.cs");
exec("./table.cs");
new ScriptObject(ShotStats);
new ScriptObject(Tray);
new ScriptObject(Rail);
new ScriptObject(Pocket);
new m2dPoolBall(CueBall) { ballType = "cueball"; };
ShotStats.reset();
ShotStats.ballHitRail(CueBall, Rail);
ShotStats.cueballHitBall(Solid1, "1.5 2.5", 0.4);
ShotStats.cueballHitBall(Stripe9, "3 4", 0.2);
ShotStats.ballHitRail(Solid1, Rail);
ShotStats.addPocketedBall(Solid1, Pocket);
ShotStats.addPocketedBall(CueBall, Pocket);
echo("record: first " @ ShotStats.firstHitObject.getName() @ " at " @ ShotStats.firstHitPosition
     @ ", rails before " @ ShotStats.numRailsHitBeforeObject @ ", after " @ ShotStats.railHitAfterObjectBallHit
     @ ", pots " @ ShotStats.pocketedBallsList.getName() @ " of " @ ShotStats.numBallsPocketed
     @ ", cue ball pocketed " @ ShotStats.cueballPocketed @ ", hit yet " @ $Game::hitObjectYet);
$frame = newFrame("solids");
judgeShot($frame, ShotStats);
echo("judged: foul " @ refereeFoulNames(ShotStats.foulMask) @ ", next " @ $frame.nextShooter);
echo("game mode " @ Game.getGameMode());
$cueAngle = 90;
$cuePower = 0.5;
setupCueballForShot();
echo("cue ball velocity " @ mFloatLength(CueBall.getLinearVelocityX(), 2) SPC mFloatLength(CueBall.getLinearVelocityY(), 2));
pocketBall(CueBall, Pocket);
finishPocketBall(CueBall);
echo("in the tray " @ CueBall.getBallPocketed() @ ", stops others " @ CueBall.pocketStopper);
Tray.removeBall(CueBall);
echo("back " @ !CueBall.getBallPocketed() @ " at rest " @ (CueBall.getLinearVelocity() $= "0.000000 0.000000"));
