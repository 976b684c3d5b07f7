// The sounds of the balls, under the profile names the balls look up. The files are
// made by makeSounds.py beside this script; paths are from the game folder.

datablock AudioDescription(PoolContactSound)
{
   volume = 1.0;
};

datablock AudioDescription(PoolRollingSound)
{
   volume = 1.0;
   isLooping = true;
};

datablock AudioProfile(soundBallHitBall)
{
   description = PoolContactSound;
   filename = "pool/sounds/ballHitBall.wav";
   preload = true;
};

datablock AudioProfile(soundBallHitRail)
{
   description = PoolContactSound;
   filename = "pool/sounds/ballHitRail.wav";
   preload = true;
};

datablock AudioProfile(soundBallHitPocket)
{
   description = PoolContactSound;
   filename = "pool/sounds/ballHitPocket.wav";
   preload = true;
};

datablock AudioProfile(soundRackBreak)
{
   description = PoolContactSound;
   filename = "pool/sounds/rackBreak.wav";
   preload = true;
};

datablock AudioProfile(soundBallRolling)
{
   description = PoolRollingSound;
   filename = "pool/sounds/ballRolling.wav";
   preload = true;
};
