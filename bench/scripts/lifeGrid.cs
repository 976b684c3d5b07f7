// Generations of a cellular automaton on a wrapped grid held in global arrays.
function neighbours(%x, %y)
{
   %left = (%x + 31) % 32;
   %right = (%x + 1) % 32;
   %up = (%y + 31) % 32;
   %down = (%y + 1) % 32;
   return $cell[%left, %up] + $cell[%x, %up] + $cell[%right, %up] + $cell[%left, %y] + $cell[%right, %y] +
          $cell[%left, %down] + $cell[%x, %down] + $cell[%right, %down];
}

function run()
{
   for (%y = 0; %y < 32; %y++)
      for (%x = 0; %x < 32; %x++)
         $cell[%x, %y] = (%x * 3 + %y * 5 + %x * %y) % 7 < 3 ? 1 : 0;
   for (%generation = 0; %generation < 20; %generation++)
   {
      for (%y = 0; %y < 32; %y++)
         for (%x = 0; %x < 32; %x++)
         {
            %n = neighbours(%x, %y);
            $next[%x, %y] = %n == 3 || (%n == 2 && $cell[%x, %y]) ? 1 : 0;
         }
      for (%y = 0; %y < 32; %y++)
         for (%x = 0; %x < 32; %x++)
            $cell[%x, %y] = $next[%x, %y];
   }
   %checksum = 0;
   for (%y = 0; %y < 32; %y++)
      for (%x = 0; %x < 32; %x++)
         %checksum = (%checksum * 2 + $cell[%x, %y]) % 1000003;
   return %checksum;
}
