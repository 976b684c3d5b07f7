// What the online scenarios read of a window's table: at the start of every turn, the
// number of shots played and the balls,
//   seat: balls SHOTS | BALL X Y | BALL pocketed ...
new ScriptObject(SeatProbe);
Match.addListener(SeatProbe);
function SeatProbe::onMatchEvent(%this, %event)
{
   if (%event !$= "turnStart")
      return;
   %line = "seat: balls " @ Match.shots;
   for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
   {
      %ball = getWord(PoolTable.balls, %i);
      %line = %line @ " | " @ %ball.getName() SPC (%ball.getBallPocketed() ? "pocketed" : %ball.getPosition());
   }
   echo(%line);
}
