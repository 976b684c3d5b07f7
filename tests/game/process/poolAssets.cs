// No terminal console: the end of its input would quit before the scheduled check.
// The game's ball pictures and sounds load under the names the balls look up; the
// contact sounds play once and end, the rolling sound loops.
exec("pool/ballImages.cs");
$maps = "ballShadowImageMap ballShadingImageMap ballEnvOverlayImageMap ballSpecularImageMap " @
        "ballPocketingShadowImageMap ballNumbersImageMap";
for (%i = 0; %i < 6; %i++)
{
   %map = getWord($maps, %i);
   echo(%map SPC %map.getClassName() SPC %map.getImageMapFrameCount() SPC %map.getImageMapBitmapSize());
}
echo("driver" SPC OpenALInitDriver());
exec("pool/sounds.cs");
$names = "soundBallHitBall soundBallHitRail soundBallHitPocket soundRackBreak soundBallRolling";
for (%i = 0; %i < 5; %i++)
{
   %name = getWord($names, %i);
   $handle[%i] = alxPlay(%name);
   echo(%name SPC %name.getClassName() SPC alxIsPlaying($handle[%i]));
}
function finish()
{
   for (%i = 0; %i < 5; %i++)
      echo(getWord($names, %i) SPC "still playing" SPC alxIsPlaying($handle[%i]));
   quit();
}
schedule(1500, 0, "finish");
