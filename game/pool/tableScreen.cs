// The table screen and the games played on it: against the computer at one of three
// levels (the human breaks the first frame), the computer against itself, or online
// (playOnline, in onlineMatch.cs). The table,
// its picture, the players and the screen are made once; a game can be stopped at any
// moment and another started.

exec("./ballImages.cs");
exec("./pool.cs");
exec("./tablePicture.cs");
exec("./sounds.cs");
exec("./tableScreen.gui");
exec("./humanPlayer.cs");
exec("./onlineMatch.cs");

PoolTable.dress();
TableView.setSceneGraph(PoolTable);

// The part of the world kept in view: the table with its rails, and the tray below it.
$TableScreen::area = "-51.5 -40.5 103 84";

// The camera shows the whole area, as large as the window allows without stretching it.
function TableView::fitTable(%this)
{
   %width = getWord(%this.getExtent(), 0);
   %height = getWord(%this.getExtent(), 1);
   if (%width < 1 || %height < 1)
      return;
   %areaWidth = getWord($TableScreen::area, 2);
   %areaHeight = getWord($TableScreen::area, 3);
   %unitsPerPixel = %areaWidth / %width > %areaHeight / %height ? %areaWidth / %width : %areaHeight / %height;
   %viewWidth = %width * %unitsPerPixel;
   %viewHeight = %height * %unitsPerPixel;
   %this.setCurrentCameraArea(getWord($TableScreen::area, 0) + (%areaWidth - %viewWidth) / 2 SPC
                              getWord($TableScreen::area, 1) + (%areaHeight - %viewHeight) / 2 SPC
                              %viewWidth SPC %viewHeight);
}

function TableView::onExtentChange(%this, %bounds)
{
   %this.fitTable();
   %this.placeMojoMeter();
}

// The mojo meter stands beside the table, halfway down it, at any size.
function TableView::placeMojoMeter(%this)
{
   if (!isObject(MojoMeter))
      return;
   %extent = MojoMeter.getExtent();
   %top = getWord(%this.getPosition(), 1) + (getWord(%this.getExtent(), 1) - getWord(%extent, 1)) / 2;
   MojoMeter.resize(getWord(MojoMeter.getPosition(), 0), mFloor(%top), getWord(%extent, 0), getWord(%extent, 1));
}

// The arrow keys turn the cue while the table is on the screen.
function TableView::onWake(%this)
{
   %this.fitTable();
   %this.placeMojoMeter();
   PoolTableKeys.push();
}

function TableView::onSleep(%this)
{
   PoolTableKeys.pop();
}

// %level: "easy", "normal" or "hard".
function playAgainstComputer(%level, %name)
{
   stopPoolGame();
   ComputerPlayer1.config = poolOpponent(%level);
   Match.player[0] = HumanPlayer;
   Match.player[1] = ComputerPlayer1;
   Match.playerName[0] = %name;
   Match.playerName[1] = "Computer (" @ poolOpponentLevel(%level) @ ")";
   Canvas.setContent(PoolScreen);
   startPoolMatch("", $Match::race);
}

// The computer against itself on the table screen (the -autoplay option with a window),
// at the levels seatComputerPlayers takes.
function watchComputerMatch(%seed, %race, %levels)
{
   stopPoolGame();
   seatComputerPlayers(%levels);
   Canvas.setContent(PoolScreen);
   startPoolMatch(%seed, %race);
}

// A new match with the same players, level and race.
function restartPoolGame()
{
   stopPoolGame();
   Canvas.setContent(PoolScreen);
   startPoolMatch("", Match.race $= "" ? $Match::race : Match.race);
}

// Stops the match wherever it is (aiming, balls rolling, the computer thinking): nothing
// scheduled runs any more, the balls stand still and the controls are idle.
function stopPoolGame()
{
   OnlineMatch.leave();
   Match.stop();
   HumanPlayer.stopAiming();
   PoolCue.show(false);
   for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
   {
      %ball = getWord(PoolTable.balls, %i);
      %ball.clearPocketAnimation();
      %ball.setAtRest();
   }
}
