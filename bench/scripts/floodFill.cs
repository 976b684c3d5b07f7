// Regions of a tile map counted by a recursive flood fill over a global array.
function fill(%x, %y, %mark)
{
   if (%x < 0 || %y < 0 || %x >= 24 || %y >= 24)
      return 0;
   if ($tile[%x, %y] != 0)
      return 0;
   $tile[%x, %y] = %mark;
   return 1 + fill(%x + 1, %y, %mark) + fill(%x - 1, %y, %mark) + fill(%x, %y + 1, %mark) +
          fill(%x, %y - 1, %mark);
}

function run()
{
   %regions = 0;
   %checksum = 0;
   for (%round = 0; %round < 30; %round++)
   {
      for (%y = 0; %y < 24; %y++)
         for (%x = 0; %x < 24; %x++)
            $tile[%x, %y] = (%x * 7 + %y * 13 + %round) % 5 == 0 || (%x * %y + %round) % 11 == 3 ? -1 : 0;
      for (%y = 0; %y < 24; %y++)
         for (%x = 0; %x < 24; %x++)
            if ($tile[%x, %y] == 0)
            {
               %regions++;
               %checksum = (%checksum * 17 + fill(%x, %y, %regions)) % 1000003;
            }
   }
   return (%checksum + %regions) % 1000003;
}
