// No terminal console: the end of its input would quit before the scheduled check.
// A break on the fixture table as the program's frames play it: the table's break shot
// puts the game in play, the contacts reach the shot statistics, and every ball comes to
// rest.
exec("table.cs");
PoolTable.startShot(true);
$cuePower = 0.5;
CueBall.setLinearVelocity("150 0.3");
function check()
{
   %moving = m2dVectorLength(CueBall.getLinearVelocity()) > 0.001;
   for (%i = 1; %i <= 15; %i++)
      %moving += m2dVectorLength(("Ball" @ %i).getLinearVelocity()) > 0.001;
   echo("moving" SPC %moving);
   echo("first contact" SPC getWord(strreplace($ShotStats::calls, ";", " "), 1));
   echo("cushions hit" SPC (strstr($ShotStats::calls, "ballHitRail") >= 0));
   quit();
}
schedule(12000, 0, "check");
