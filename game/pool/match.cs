// A match: a race to $Match::race frames between two computer players, the break
// alternating. Each shot logs one line; the frame ends and the match result follow.
//
//   frame F: player P breaks
//   shot N frame F: off the table B,B          (only when balls left the table)
//   shot N frame F: shooter S inhand H first B cushion yes|no pots B,B|none scratch yes|no foul F next P
//   groups: player P solid|stripe
//   frame F: player W wins (legal eight|early eight|fouled eight)
//   frame F: eight on the break, player P breaks again
//   match: player W wins A-B
//   match: aborted after N shots
//
// Listeners (objects added with Match.addListener) hear each step through their
// onMatchEvent(%event) method: "matchStart", "frameStart", "turnStart", "shotStart",
// "shotEnd", "frameEnd" and "matchEnd". They read the state from Match (playerName[i],
// wins[i], race, frameNumber, shots, winner, over) and Frame (shooter, group[i], run,
// foulMask, result).
// A gate (Match.gate, an object with mayStartTurn()) may hold a turn back until it calls
// Match.startTurn() itself, as a table online waits for the server to give the turn.

$Match::race = 3;
$Match::maxShots = 3000;
// How often a running shot is looked at, in milliseconds.
$Match::restCheck = 100;

new ScriptObject(Match);
new ScriptObject(Frame);
new ScriptObject(ShotStats);
new ScriptObject(ComputerPlayer0) { class = ComputerPlayer; config = PoolAIConfig; };
new ScriptObject(ComputerPlayer1) { class = ComputerPlayer; config = PoolAIConfig; };
Match.listeners = "";
// Who plays each side: an object whose prepareShot(%frame, %ballInHand) returns the delay
// before the strike, or -1 when it calls Match.strike() itself (a human player). The shots
// of a player whose replaysShots is true are not waited on: the balls end where its
// shooter's table says, and whoever replays them calls Match.endShot().
Match.player[0] = ComputerPlayer0;
Match.player[1] = ComputerPlayer1;
Match.playerName[0] = "Computer 1";
Match.playerName[1] = "Computer 2";

function Match::addListener(%this, %listener)
{
   %this.removeListener(%listener);
   %this.listeners = trim(%this.listeners SPC %listener.getId());
}

function Match::removeListener(%this, %listener)
{
   for (%i = getWordCount(%this.listeners) - 1; %i >= 0; %i--)
      if (getWord(%this.listeners, %i) == %listener.getId())
         %this.listeners = removeWord(%this.listeners, %i);
}

function Match::announce(%this, %event)
{
   for (%i = 0; %i < getWordCount(%this.listeners); %i++)
   {
      %listener = getWord(%this.listeners, %i);
      if (isObject(%listener))
         %listener.onMatchEvent(%event);
   }
}

function Match::start(%this, %race)
{
   %this.race = %race;
   %this.wins[0] = 0;
   %this.wins[1] = 0;
   %this.frameNumber = 0;
   %this.shots = 0;
   %this.breaker = 0;
   %this.over = false;
   %this.winner = "";
   $Game::currentPlayerShotStats = ShotStats.getId();
   echo("match: race to " @ %race);
   %this.announce("matchStart");
   %this.startFrame(true);
}

function Match::startFrame(%this, %newFrame)
{
   if (%newFrame)
      %this.frameNumber++;
   Frame.shooter = %this.breaker;
   Frame.breakshot = true;
   Frame.group0 = "";
   Frame.group1 = "";
   Frame.left_solid = 7;
   Frame.left_stripe = 7;
   Frame.run = 0;
   PoolTable.rack();
   echo("frame " @ %this.frameNumber @ ": player " @ %this.breaker @ " breaks");
   %this.announce("frameStart");
   %this.nextTurn("none");
}

function Match::nextTurn(%this, %ballInHand)
{
   if (%this.shots >= $Match::maxShots)
   {
      %this.finish("match: aborted after " @ %this.shots @ " shots");
      return;
   }
   %this.ballInHand = %ballInHand;
   if (!isObject(%this.gate) || %this.gate.mayStartTurn())
      %this.startTurn();
}

function Match::startTurn(%this)
{
   %this.announce("turnStart");
   %delay = %this.player[Frame.shooter].prepareShot(Frame, %this.ballInHand);
   if (%delay >= 0)
      %this.pending = %this.schedule(%delay, "strike");
}

function Match::strike(%this)
{
   %this.shots++;
   ShotStats.reset();
   startTableShot(Frame.breakshot);
   setupCueballForShot();
   %this.announce("shotStart");
   if (!%this.player[Frame.shooter].replaysShots)
      %this.pending = %this.schedule($Match::restCheck, "waitForRest");
}

function Match::waitForRest(%this)
{
   PoolTable.liftOffTableBalls(ShotStats);
   if (!PoolTable.allAtRest())
   {
      %this.pending = %this.schedule($Match::restCheck, "waitForRest");
      return;
   }
   PoolTable.spotOffTableBalls(ShotStats);
   endTableShot();
   %this.endShot();
}

function Match::endShot(%this)
{
   %shooter = Frame.shooter;
   %groupsBefore = Frame.group[%shooter];
   judgeShot(Frame, ShotStats);
   if (ShotStats.offTableBallsList !$= "")
      echo("shot " @ %this.shots @ " frame " @ %this.frameNumber @ ": off the table "
           @ ballNames(ShotStats.offTableBallsList));
   echo("shot " @ %this.shots @ " frame " @ %this.frameNumber @ ": shooter " @ %shooter
        @ " inhand " @ %this.ballInHand
        @ " first " @ ballNames(ShotStats.firstHitObject)
        @ " cushion " @ (ShotStats.railHitAfterObjectBallHit ? "yes" : "no")
        @ " pots " @ ballNames(ShotStats.pocketedBallsList)
        @ " scratch " @ (ShotStats.cueballPocketed ? "yes" : "no")
        @ " foul " @ refereeFoulNames(Frame.foulMask)
        @ " next " @ Frame.nextShooter);
   if (%groupsBefore $= "" && Frame.group[%shooter] !$= "")
      echo("groups: player " @ %shooter SPC Frame.group[%shooter]);
   %this.announce("shotEnd");

   if (Frame.result $= "rerack")
   {
      echo("frame " @ %this.frameNumber @ ": eight on the break, player " @ %this.breaker @ " breaks again");
      %this.startFrame(false);
      return;
   }
   if (Frame.result !$= "")
   {
      %this.endFrame(Frame.winner, Frame.result $= "won" ? "legal eight"
                                   : (Frame.foulMask ? "fouled eight" : "early eight"));
      return;
   }
   Frame.run = Frame.nextShooter == %shooter ? Frame.run + 1 : 0;
   Frame.shooter = Frame.nextShooter;
   %this.nextTurn(Frame.ballInHand);
}

function Match::endFrame(%this, %winner, %how)
{
   %this.wins[%winner]++;
   echo("frame " @ %this.frameNumber @ ": player " @ %winner @ " wins (" @ %how @ ")");
   %this.announce("frameEnd");
   if (%this.wins[%winner] >= %this.race)
   {
      %this.winner = %winner;
      %this.finish("match: player " @ %winner @ " wins " @ %this.wins[%winner] @ "-" @ %this.wins[1 - %winner]);
      return;
   }
   %this.breaker = 1 - %this.breaker;
   %this.startFrame(true);
}

// Ends the match at once, whatever it was doing: nothing scheduled runs any more.
function Match::stop(%this)
{
   cancel(%this.pending);
   %this.over = true;
   endTableShot();
}

function Match::finish(%this, %line)
{
   %this.over = true;
   echo(%line);
   %this.announce("matchEnd");
   onMatchOver();
}

// Ball names for the log, joined by commas; "none" for an empty list.
function ballNames(%ids)
{
   %names = "";
   for (%i = 0; %i < getWordCount(%ids); %i++)
      %names = %names @ (%i ? "," : "") @ getWord(%ids, %i).getName();
   return %names $= "" ? "none" : %names;
}
