// Random shots on the game's table, every ball looked at every frame: none may lie off
// the bed (beyond a bank line, clear of the pockets' mouths) at any moment. Each shot
// racks the balls, scatters some of them (many against the cushions), and strikes the
// cue ball in a random direction with random spin at up to the given speed.
//   morvel randomShots.cs SHOTS FIRST_SEED TOP_SPEED
setLogMode(2);
$timeAdvance = 16;
exec("pool/pool.cs");
$RandomShots::count = $Game::argv[2];
$RandomShots::first = $Game::argv[3];
$RandomShots::topSpeed = $Game::argv[4];
$RandomShots::off = 0;

function randomShot(%seed)
{
   if (%seed >= $RandomShots::first + $RandomShots::count)
   {
      echo("random shots: " @ $RandomShots::count @ " shots, " @ $RandomShots::off @ " balls off the table");
      quit();
      return;
   }
   setRandomSeed(%seed);
   ShotStats.reset();
   PoolTable.rack();
   for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
   {
      %ball = getWord(PoolTable.balls, %i);
      %ball.seenOff = false;
      if (getRandom(2) == 0)
         continue;
      for (%try = 0; %try < 20; %try++)
      {
         %x = $Table::west + getRandom() * ($Table::east - $Table::west);
         %y = $Table::north + getRandom() * ($Table::south - $Table::north);
         if (getRandom(1))
         {
            if (getRandom(1))
               %x = getRandom(1) ? $Table::east : $Table::west;
            else
               %y = getRandom(1) ? $Table::south : $Table::north;
         }
         if (PoolTable.isSpotFree(%x SPC %y, %ball))
         {
            PoolTable.placeBall(%ball, %x SPC %y);
            break;
         }
      }
   }
   %heading = mDegToRad(getRandom() * 360);
   %speed = getRandom() * $RandomShots::topSpeed;
   startTableShot(false);
   CueBall.setLinearVelocity(mSin(%heading) * %speed SPC -mCos(%heading) * %speed);
   CueBall.setBallEnglish(getRandom() * 360, getRandom());
   $RandomShots::frames = 0;
   schedule(16, 0, "watchRandomShot", %seed);
}

function watchRandomShot(%seed)
{
   for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
   {
      %ball = getWord(PoolTable.balls, %i);
      if (!%ball.getBallPocketed() && !%ball.seenOff && PoolTable.isOffTable(%ball))
      {
         %ball.seenOff = true;
         $RandomShots::off++;
         echo("off the table: shot " @ %seed SPC %ball.getName() SPC %ball.getPosition());
      }
   }
   // A shot runs 25 seconds at the most.
   if (PoolTable.allAtRest() || $RandomShots::frames++ > 1500)
   {
      endTableShot();
      randomShot(%seed + 1);
      return;
   }
   schedule(16, 0, "watchRandomShot", %seed);
}

randomShot($RandomShots::first);
