// Game events handed to the handler registered under their name, by text key.
$handler["hit"] = "onHit";
$handler["heal"] = "onHeal";
$handler["pickup"] = "onPickup";
$handler["score"] = "onScore";
$eventName[0] = "hit";
$eventName[1] = "heal";
$eventName[2] = "pickup";
$eventName[3] = "score";
$eventName[4] = "hit";

function onHit(%player, %amount)
{
   $health[%player] -= %amount;
   if ($health[%player] < 0)
      $health[%player] = 100;
}

function onHeal(%player, %amount)
{
   $health[%player] += %amount % 7;
}

function onPickup(%player, %amount)
{
   $items[%player] += 1;
}

function onScore(%player, %amount)
{
   $score[%player] += %amount;
}

function dispatchEvent(%name, %player, %amount)
{
   %handler = $handler[%name];
   if (%handler !$= "")
      call(%handler, %player, %amount);
}

function run()
{
   %players = "alice bob carol dave";
   for (%p = 0; %p < 4; %p++)
   {
      %player = getWord(%players, %p);
      $health[%player] = 100;
      $items[%player] = 0;
      $score[%player] = 0;
   }
   for (%i = 0; %i < 50000; %i++)
      dispatchEvent($eventName[%i % 5], getWord(%players, %i % 4), %i % 13);
   %checksum = 0;
   for (%p = 0; %p < 4; %p++)
   {
      %player = getWord(%players, %p);
      %checksum = (%checksum * 31 + $health[%player] + $items[%player] + $score[%player]) % 1000003;
   }
   return %checksum;
}
