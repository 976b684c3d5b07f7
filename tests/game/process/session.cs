// Typed lines come from standard input; the journal call is put in front by the test.
setLogMode(2);
enableWinConsole(true);
echo("ready");
function onExit()
{
   echo("onExit");
}
