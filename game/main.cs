// Morvel's entry script. With a display the game window opens on the main menu with a
// script console dialog (the ~ key shows and hides it); without one the terminal is the
// console.
// Everything printed is logged to "console.log"; quit(); ends the session.

setLogMode(2);
exec("defaults.cs");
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

// A desktop of zero size means there is no display to open a window on.
function hasDisplay()
{
   return getWord(getDesktopResolution(), 0) > 0;
}

echo("Morvel " @ getVersionString() @ " (" @ getBuildString() @ ", built " @ getCompileTimeString() @ ")");
if (hasDisplay() && createCanvas("Morvel"))
{
   exec("ui/profiles.cs");
   exec("ui/mainScreen.gui");
   exec("ui/mainMenu.gui");
   exec("ui/mainMenu.cs");
   exec("ui/consoleDlg.gui");
   exec("ui/console.cs");
   Canvas.setContent(MainMenu);
   showConsole();
}
else
   startTerminalConsole();
