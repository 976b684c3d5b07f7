// The eight-ball game: the table with its balls and tray, the aiming guide and cue, the
// referee and the match between two players (computer players unless the table screen
// seats a human). Runs without a window.
// Contacts found in the same step are taken in the order of the objects' names, so a
// match plays the same way however its objects were moved before.
$pref::Game::deterministic = true;

exec("./referee.cs");
exec("./shotStats.cs");
exec("./table.cs");
exec("./shot.cs");
exec("./computerPlayer.cs");
exec("./opponents.cs");
exec("./match.cs");

datablock m2dPoolBallDatablock(PoolBallConfig)
{
   ballSize = $Table::ballObjectSize;
   // How a ball is drawn: lit from above the middle of the table, its shadow cast away
   // from the light and stretched toward the table's ends.
   lightSource = "0" SPC $Table::centreY;
   lightSize = "100 0";
   shadowSize = 3.0;
   shadowMaxStretch = 4.0;
   shadowAlphaMin = 70;
   shadowAlphaMax = 140;
   shadingSize = 2.35;
   shadingAlphaMin = 120;
   shadingAlphaMax = 200;
   alphaRampConstant = 6;
   specularSize = 2.3;
   envOverlaySize = 2.25;
   pocketingSize = 2.6;
   numberOverlaySize = 1.2;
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

// The computer against itself. %levels: empty for the players' own configuration, a
// level ("easy", "normal" or "hard") for both, or two joined by a comma, player 0's
// first.
function seatComputerPlayers(%levels)
{
   %levels = strreplace(%levels, ",", " ");
   for (%i = 0; %i < 2; %i++)
   {
      %level = getWord(%levels, getWordCount(%levels) > 1 ? %i : 0);
      %player = "ComputerPlayer" @ %i;
      %player.config = %level $= "" ? PoolAIConfig : poolOpponent(%level);
      Match.player[%i] = %player;
      Match.playerName[%i] = %level $= "" ? "Computer " @ (%i + 1)
                                          : "Computer " @ (%i + 1) @ " (" @ poolOpponentLevel(%level) @ ")";
   }
}
