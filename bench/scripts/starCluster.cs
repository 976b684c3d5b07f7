// Stars pulling on each other in whole-number steps: every pair each tick, positions and
// speeds in global arrays.
function run()
{
   %count = 24;
   for (%i = 0; %i < %count; %i++)
   {
      $starX[%i] = (%i * 37) % 200;
      $starY[%i] = (%i * 53) % 200;
      $starVX[%i] = 0;
      $starVY[%i] = 0;
      $starMass[%i] = 1 + %i % 5;
   }
   for (%tick = 0; %tick < 50; %tick++)
   {
      for (%i = 0; %i < %count; %i++)
         for (%j = %i + 1; %j < %count; %j++)
         {
            %dx = $starX[%j] - $starX[%i];
            %dy = $starY[%j] - $starY[%i];
            %distance = mAbs(%dx) + mAbs(%dy) + 8;
            %pullX = mFloor(%dx * 64 / (%distance * %distance));
            %pullY = mFloor(%dy * 64 / (%distance * %distance));
            $starVX[%i] += %pullX * $starMass[%j];
            $starVY[%i] += %pullY * $starMass[%j];
            $starVX[%j] -= %pullX * $starMass[%i];
            $starVY[%j] -= %pullY * $starMass[%i];
         }
      for (%i = 0; %i < %count; %i++)
      {
         $starX[%i] += $starVX[%i];
         $starY[%i] += $starVY[%i];
      }
   }
   %checksum = 0;
   for (%i = 0; %i < %count; %i++)
      %checksum = (%checksum * 7 + $starX[%i] * 3 + $starY[%i] + 100000) % 1000003;
   return %checksum;
}
