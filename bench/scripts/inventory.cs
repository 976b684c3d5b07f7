// Players' inventories kept in global arrays indexed by player and item name.
$itemName[0] = "arrow";
$itemName[1] = "potion";
$itemName[2] = "gem";
$itemName[3] = "key";
$itemName[4] = "scroll";
$itemPrice["arrow"] = 2;
$itemPrice["potion"] = 15;
$itemPrice["gem"] = 40;
$itemPrice["key"] = 9;
$itemPrice["scroll"] = 23;

function buy(%player, %item, %count)
{
   %cost = $itemPrice[%item] * %count;
   if ($gold[%player] < %cost)
      return false;
   $gold[%player] -= %cost;
   $owned[%player, %item] += %count;
   return true;
}

function sell(%player, %item)
{
   if ($owned[%player, %item] <= 0)
      return false;
   $owned[%player, %item]--;
   $gold[%player] += $itemPrice[%item] - 1;
   return true;
}

function run()
{
   for (%p = 0; %p < 8; %p++)
   {
      $gold[%p] = 500;
      for (%k = 0; %k < 5; %k++)
         $owned[%p, $itemName[%k]] = 0;
   }
   %trades = 0;
   for (%i = 0; %i < 40000; %i++)
   {
      %player = %i % 8;
      %item = $itemName[(%i * 7) % 5];
      if (%i % 3 == 0)
         %trades += sell(%player, %item);
      else
         %trades += buy(%player, %item, 1 + %i % 4);
   }
   %checksum = %trades;
   for (%p = 0; %p < 8; %p++)
   {
      %checksum = (%checksum * 13 + $gold[%p]) % 1000003;
      for (%k = 0; %k < 5; %k++)
         %checksum = (%checksum * 3 + $owned[%p, $itemName[%k]]) % 1000003;
   }
   return %checksum;
}
