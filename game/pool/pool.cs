// The eight-ball game: the table with its balls and tray, the referee and the match
// between two computer players. Runs without a window.
// Contacts found in the same step are taken in the order of the objects' names, so a
// match plays the same way however its objects were moved before.
$pref::Game::deterministic = true;

exec("./referee.cs");
exec("./shotStats.cs");
exec("./table.cs");
exec("./shot.cs");
exec("./computerPlayer.cs");
exec("./match.cs");

datablock m2dPoolBallDatablock(PoolBallConfig)
{
   ballSize = $Table::ballSize;
};

new ScriptObject(Tray);
new m2dPoolSceneGraph(PoolTable);
PoolTable.build();
exec("./cue.cs");

// Seeds the script's random generator (the clock when no seed is given), from which the
// rack and the computer players draw, so that a seed replays a whole match.
function startPoolMatch(%seed, %race)
{
   setRandomSeed(%seed $= "" ? getRealTime() : %seed);
   Match.start(%race $= "" ? $Match::race : %race);
}
