// Every order of a few cards, made by recursive swaps in a global array; the orders that
// follow a rule are counted.
function permute(%depth, %count)
{
   if (%depth == %count)
      return scoreOrder(%count);
   %total = 0;
   for (%i = %depth; %i < %count; %i++)
   {
      %swap = $card[%depth];
      $card[%depth] = $card[%i];
      $card[%i] = %swap;
      %total += permute(%depth + 1, %count);
      $card[%i] = $card[%depth];
      $card[%depth] = %swap;
   }
   return %total;
}

function scoreOrder(%count)
{
   %rising = 0;
   for (%i = 1; %i < %count; %i++)
      if ($card[%i] > $card[%i - 1])
         %rising++;
   return %rising == 3 ? 1 : 0;
}

function run()
{
   %checksum = 0;
   for (%round = 0; %round < 2; %round++)
   {
      for (%i = 0; %i < 7; %i++)
         $card[%i] = (%i * 5 + %round) % 7;
      %checksum = (%checksum * 1000 + permute(0, 7)) % 1000003;
   }
   return %checksum;
}
