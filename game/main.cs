// Morvel's entry script: for now an interactive script console in the terminal.
// Everything typed is logged to "console.log"; quit(); ends the session.

setLogMode(2);
exec("defaults.cs");
exec("editor/guiEditor.cs");
enableWinConsole(true);

echo("Morvel " @ getVersionString() @ " (" @ getBuildString() @ ", built " @ getCompileTimeString() @ ")");
echo("Type script at the prompt, e.g. echo(1+2);  -- quit(); ends the session.");

function onExit()
{
   echo("Morvel session ended.");
}
