enableWinConsole(true);
echo("argc" SPC $Game::argc);
for (%i = 1; %i < $Game::argc; %i++)
   echo("argv" @ %i SPC $Game::argv[%i]);
echo("version" SPC getVersionString() SPC getVersionNumber() SPC getBuildString());
echo("korean" SPC isKoreanBuild() SPC "pause" SPC setSimPause(true) SPC getSimPause());
function onExit()
{
   echo("onExit");
}
quit();
