// The measured window of onlineFps_bench: $fps::real sampled every $Fps::every ms,
// $Fps::samples times, while the computer plays itself on the table screen, then as many
// times at a table online, where tests/game/process/onlineSeat.cs seats it and plays its
// turns; prints "fps: COMPUTER ONLINE" and quits.
$Fps::every = 250;
$Fps::samples = 40;

function sampleFps(%phase, %count, %sum)
{
   if (%count < $Fps::samples)
   {
      schedule($Fps::every, 0, sampleFps, %phase, %count + 1, %sum + $fps::real);
      return;
   }
   $Fps::average[%phase] = %sum / %count;
   if (%phase $= "online")
   {
      echo("fps: " @ $Fps::average["computer"] SPC $Fps::average["online"]);
      quit();
      return;
   }
   stopPoolGame();
   exec("onlineSeat.cs");
   sampleOnceSeated();
}

function sampleOnceSeated()
{
   if (OnlineMatch.started)
      sampleFps("online", 0, 0);
   else
      schedule(100, 0, sampleOnceSeated);
}

watchComputerMatch("", 3, "hard");
schedule(1000, 0, sampleFps, "computer", 0, 0);
