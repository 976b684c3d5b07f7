// What the window tests ask the game about its table screen, typed into the console
// dialog as exec("tableProbes.cs"); then one call per question. Every answer is a log
// line starting with "probe TAG", TAG told by the caller, so a test finds the answer to
// its own question; positions are canvas pixels (the canvas fills the window).

// A control's top left corner on the canvas.
function probeCanvasCorner(%ctrl)
{
   %x = 0;
   %y = 0;
   for (%c = %ctrl.getId(); %c != Canvas.getId() && isObject(%c); %c = %c.getGroup())
   {
      %x += getWord(%c.getPosition(), 0);
      %y += getWord(%c.getPosition(), 1);
   }
   return %x SPC %y;
}

function probeCanvasPoint(%world)
{
   return TableView.getCanvasPoint(TableView.getWindowPoint(%world));
}

function probeEcho(%tag, %what, %text)
{
   echo("probe " @ %tag SPC %what SPC %text);
}

// The table's layout: world to canvas (origin and pixels per unit on each axis), the bank
// lines and the ball's size in world units, the boxes of the controls around the table.
function probeLayout(%tag)
{
   %origin = TableView.getWindowPoint("0 0");
   %unit = m2dVectorSub(TableView.getWindowPoint("100 100"), %origin);
   %corner = probeCanvasCorner(TableView);
   probeEcho(%tag, "canvas", getWords(Canvas.getExtent(), 0, 1));
   probeEcho(%tag, "world", m2dVectorAdd(%corner, %origin) SPC getWord(%unit, 0) / 100 SPC getWord(%unit, 1) / 100);
   probeEcho(%tag, "bank", $Table::west SPC $Table::north SPC $Table::east SPC $Table::south SPC $Table::ballSize);
   for (%i = 0; %i < 5; %i++)
   {
      %ctrl = getWord("ScoreView PowerBar TableView SpinPicker MojoMeter", %i);
      probeEcho(%tag, "box", %ctrl SPC probeCanvasCorner(%ctrl) SPC %ctrl.getExtent());
   }
}

// The balls on the table (name, type, world position) and the pockets, for aiming.
function probeBalls(%tag)
{
   probeLayout(%tag);
   %balls = PoolTable.ballsOnTable();
   for (%i = 0; %i < getWordCount(%balls); %i++)
   {
      %ball = getWord(%balls, %i);
      probeEcho(%tag, "ball", %ball.getName() SPC %ball.ballType SPC
                refereeMayHitFirst(Frame, %ball.ballType) SPC %ball.getPosition());
   }
   for (%i = 0; %i < getWordCount(PoolTable.pockets); %i++)
      probeEcho(%tag, "pocket", getWord(PoolTable.pockets, %i).getPosition());
   probeEcho(%tag, "cueworld", CueBall.getPosition() SPC CueBall.getBallPocketed());
   probeEcho(%tag, "cue", $cueAngle SPC $cuePower);
   probeEcho(%tag, "break", Frame.breakshot + 0);
   probeEcho(%tag, "end", "");
}

// The ball nearest a world point.
function probeBallAt(%world)
{
   %best = "";
   for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
   {
      %ball = getWord(PoolTable.balls, %i);
      %distance = m2dVectorDistance(%ball.getPosition(), %world);
      if (%best $= "" || %distance < %bestDistance)
      {
         %best = %ball;
         %bestDistance = %distance;
      }
   }
   return %best;
}

// Answers "stepped" once the table's scene has had a step after this call, so every object
// on it then has been updated: a scene draws no object before its first update, and the
// screen may come up before the first time event that steps scenes.
function probeTableStepped(%tag, %since)
{
   if (%since $= "")
      %since = PoolTable.getSceneTime();
   if (PoolTable.getSceneTime() > %since)
      probeEcho(%tag, "stepped", "");
   else
      schedule(10, 0, "probeTableStepped", %tag, %since);
}

// The screen without the console dialog in %file (in a folder: written files stay inside
// the game's folders), and where to look in it: the table's centre, the cue ball, the
// apex ball (with its number), the pockets, a line across the east cushion from its face
// outward.
function probeScreenShot(%tag, %file)
{
   Canvas.popDialog(ConsoleDlg);
   screenShot(%file, "PNG");
   showConsole();
   probeLayout(%tag);
   probeEcho(%tag, "times", getSimTime() SPC PoolTable.getSceneTime());
   %radius = $Table::ballSize / 2;
   probeEcho(%tag, "centre", probeCanvasPoint($tablePosition));
   probeEcho(%tag, "cueball", probeCanvasPoint(CueBall.getPosition()));
   %apex = probeBallAt($Table::footSpot SPC $Table::centreY);
   probeEcho(%tag, "apex", probeCanvasPoint(%apex.getPosition()) SPC %apex.number);
   for (%i = 0; %i < getWordCount(PoolTable.pockets); %i++)
      probeEcho(%tag, "pocket", probeCanvasPoint(getWord(PoolTable.pockets, %i).getPosition()));
   probeEcho(%tag, "cushion", probeCanvasPoint($Table::east + %radius SPC $Table::centreY) SPC
             probeCanvasPoint(getWord(EastFrame.getPosition(), 0) SPC $Table::centreY));
   probeEcho(%tag, "end", "");
}

// The aiming guide (the prediction object): whether it is active and what it hits first.
function probeGuide(%tag)
{
   for (%i = 0; %i < RootGroup.getCount(); %i++)
   {
      %object = RootGroup.getObject(%i);
      if (%object.getClassName() $= "m2dPoolPrediction")
      {
         %hit = %object.getHitObject();
         probeEcho(%tag, "guide", %object.isShotPredictionActive() SPC
                   (isObject(%hit) ? %hit.getClassName() @ ":" @ %hit.getName() : "none"));
      }
   }
}

// From now on each computer decision logs the delay it chose, and the guide halfway
// through it, and each strike whether the balls were at rest, with the simulation time.
package ProbeTurns
{
   function ComputerPlayer::prepareShot(%this, %frame, %ballInHand)
   {
      %delay = Parent::prepareShot(%this, %frame, %ballInHand);
      echo("probe watch delay " @ %delay @ " at " @ getSimTime());
      schedule(%delay / 2, 0, "probeGuide", "watch");
      return %delay;
   }

   function Match::strike(%this)
   {
      echo("probe watch strike " @ Frame.shooter @ " rest " @ PoolTable.allAtRest() @ " at " @ getSimTime());
      Parent::strike(%this);
   }
};

function probeWatchTurns()
{
   activatePackage(ProbeTurns);
}

// From the next strike until the balls rest: how far east the cue ball got and where it
// stopped, as "probe TAG track MAXX FINALX".
function probeTrackCueBall(%tag)
{
   $probeTrack = %tag;
   activatePackage(ProbeTrack);
}

function probeTrackStep(%tag, %maxX)
{
   %x = getWord(CueBall.getPosition(), 0);
   if (Game.mode != 2)
   {
      probeEcho(%tag, "track", %maxX SPC %x);
      probeEcho(%tag, "end", "");
      return;
   }
   schedule(10, 0, "probeTrackStep", %tag, %x > %maxX ? %x : %maxX);
}

package ProbeTrack
{
   function Match::strike(%this)
   {
      Parent::strike(%this);
      if ($probeTrack !$= "")
         probeTrackStep($probeTrack, getWord(CueBall.getPosition(), 0));
      $probeTrack = "";
   }
};

// The cue's heading and power now.
function probeCue(%tag)
{
   probeEcho(%tag, "cue", $cueAngle SPC $cuePower);
   probeEcho(%tag, "end", "");
}

// From now on each strike logs the real time in milliseconds, "probe sound strike TIME",
// by which a recording of the game's sound is cut into its shots.
function probeSoundTimes()
{
   activatePackage(ProbeSound);
}

package ProbeSound
{
   function Match::strike(%this)
   {
      echo("probe sound strike " @ getRealTime());
      Parent::strike(%this);
   }
};

// What the screen's layout gives at the window's size: the boxes of the mojo meter beside
// the table and of the console's log and input line, and the room of the computer's name.
function probeScreenLayout(%tag)
{
   for (%i = 0; %i < 4; %i++)
   {
      %ctrl = getWord("MojoMeter TableView ConsoleScrollView ConsoleEntry", %i);
      probeEcho(%tag, "box", %ctrl SPC probeCanvasCorner(%ctrl) SPC %ctrl.getExtent());
   }
   probeEcho(%tag, "nameRoom", Scoreboard.name[1].maxWidth);
   probeEcho(%tag, "end", "");
}
