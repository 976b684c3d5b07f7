// Morvel's entry script. With a display the game window opens on the main menu, and the
// ~ key shows and hides a script console dialog over it; without one the terminal is the
// console.
// Everything printed is logged to "console.log"; quit(); ends the session.
// Options: -autoplay plays a pool match of the computer against itself (on the table
// screen when there is a window); -headless opens no window and quits when the match is
// over; -seed N replays a match; -race N sets the frames a player needs to win; -levels
// L plays the computer at level L ("easy", "normal" or "hard"), or each player at his own
// ("hard,easy": player 0 hard, player 1 easy).

setLogMode(2);
exec("defaults.cs");
// The player's own preferences (such as $pref::Audio::enabled = false;) override them.
if (isFile("prefs/prefs.cs"))
   exec("prefs/prefs.cs");
exec("editor/guiEditor.cs");

function onExit()
{
   echo("Morvel session ended.");
}

function startTerminalConsole()
{
   enableWinConsole(true);
   echo("Type script at the prompt, e.g. echo(1+2);  -- quit(); ends the session.");
}

// The display device calls this after it (re)made the window: draw it again at once.
function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

// The window gained (1) or lost (0) the keyboard; nothing to do yet.
function windowFocusChanged(%focused)
{
}

// The game's sounds; without a sound device it plays on silent.
function startAudio()
{
   if (!$pref::Audio::enabled)
      return;
   if (!OpenALInitDriver())
      echo("No sound: the audio driver could not start; the game plays on silent.");
}

// A desktop of zero size means there is no display to open a window on.
function hasDisplay()
{
   return getWord(getDesktopResolution(), 0) > 0;
}

function readOptions()
{
   // The entry script, when named first, is no option.
   %first = ($Game::argc > 1 && $Game::argv[1] $= $Game::entryScript) ? 2 : 1;
   for (%i = %first; %i < $Game::argc; %i++)
   {
      %option = $Game::argv[%i];
      if (%option $= "-autoplay")
         $Game::autoplay = true;
      else if (%option $= "-headless")
         $Game::headless = true;
      else if ((%option $= "-seed" || %option $= "-race" || %option $= "-levels") && %i + 1 < $Game::argc)
      {
         %i++;
         if (%option $= "-seed")
            $Game::seed = $Game::argv[%i];
         else if (%option $= "-race")
            $Game::race = $Game::argv[%i];
         else
            $Game::levels = $Game::argv[%i];
      }
      else
         warn("Unknown option " @ %option);
   }
}

function onMatchOver()
{
   if ($Game::headless)
      quit();
}

function startAutoplay()
{
   if (!$Game::headless)
   {
      watchComputerMatch($Game::seed, $Game::race, $Game::levels);
      return;
   }
   exec("pool/pool.cs");
   seatComputerPlayers($Game::levels);
   startPoolMatch($Game::seed, $Game::race);
}

readOptions();
echo("Morvel " @ getVersionString() @ " (" @ getBuildString() @ ", built " @ getCompileTimeString() @ ")");
if ($Game::headless)
{
   // Frames of a fixed length make a match the same however fast the machine runs it.
   $timeAdvance = 16;
   if ($Game::autoplay)
      startAutoplay();
   else
      quit();
}
else if (hasDisplay() && createCanvas("Morvel"))
{
   startAudio();
   exec("ui/profiles.cs");
   exec("ui/mainScreen.gui");
   exec("ui/mainMenu.gui");
   exec("ui/mainMenu.cs");
   exec("ui/peerText.cs");
   exec("ui/logOn.cs");
   exec("ui/lobby.gui");
   exec("ui/lobby.cs");
   exec("ui/consoleDlg.gui");
   exec("ui/console.cs");
   exec("pool/tableScreen.cs");
   exec("pool/scoreboard.cs");
   exec("pool/matchDialog.gui");
   exec("pool/matchDialog.cs");
   Canvas.setContent(MainMenu);
   if ($Game::autoplay)
      startAutoplay();
}
else
   startTerminalConsole();
