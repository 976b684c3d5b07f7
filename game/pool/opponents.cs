// The computer opponent's three levels. skill 3 takes the easiest-ranked shot it finds,
// any other value the hardest; baseAccuracy is the aiming error (degrees, one of its two
// values either way) always applied; accuracy spreads the aim further only while the
// computer's run of pots is above mojoThreshold (mojoEffect 1). power is the share of a
// full-power shot it strikes with, short shots the first, long ones the second: at full
// power the balls run round the table again and again and sooner or later knock the 8
// in.

datablock m2dPoolAIDatablock(PoolOpponentEasy)
{
   skill = 1;
   baseAccuracy = "1.2 2.5";
   mojoEffect = 1;
   accuracy = 1.5;
   mojoThreshold = 1;
   shotDelay = 2800;
   debug = $pref::Pool::debugLog;
   power = $ComputerPlayer::power;
};

datablock m2dPoolAIDatablock(PoolOpponentNormal)
{
   skill = 3;
   baseAccuracy = "0.4 1.0";
   mojoEffect = 1;
   accuracy = 0.8;
   mojoThreshold = 3;
   shotDelay = 2400;
   debug = $pref::Pool::debugLog;
   power = $ComputerPlayer::power;
};

datablock m2dPoolAIDatablock(PoolOpponentHard)
{
   skill = 3;
   baseAccuracy = "0 0.25";
   mojoEffect = 0;
   shotDelay = 2000;
   debug = $pref::Pool::debugLog;
   power = $ComputerPlayer::power;
};

// A level's name: "easy", "normal" or "hard"; another name is taken as "normal".
function poolOpponentLevel(%level)
{
   return %level $= "easy" || %level $= "hard" ? %level : "normal";
}

// The datablock of a level.
function poolOpponent(%level)
{
   %level = poolOpponentLevel(%level);
   return %level $= "easy" ? PoolOpponentEasy : (%level $= "hard" ? PoolOpponentHard : PoolOpponentNormal);
}
