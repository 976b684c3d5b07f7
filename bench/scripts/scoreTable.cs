// A score table built as text: a line per player, read back word by word and ranked.
function scoreLine(%name, %kills, %deaths)
{
   return %name SPC %kills SPC %deaths SPC (%kills * 10 - %deaths * 3);
}

function bestLine(%table)
{
   %best = -1000000;
   %bestName = "";
   %count = getRecordCount(%table);
   for (%i = 0; %i < %count; %i++)
   {
      %line = getRecord(%table, %i);
      %score = getWord(%line, 3);
      if (%score > %best)
      {
         %best = %score;
         %bestName = getWord(%line, 0);
      }
   }
   return %bestName TAB %best;
}

function run()
{
   %checksum = 0;
   for (%round = 0; %round < 300; %round++)
   {
      %table = "";
      for (%p = 0; %p < 16; %p++)
      {
         %line = scoreLine("player" @ %p, (%p * 7 + %round) % 23, (%p * 3 + %round) % 11);
         %table = %p == 0 ? %line : %table NL %line;
      }
      %best = bestLine(%table);
      %checksum = (%checksum * 7 + strlen(%table) + getField(%best, 1) + strlen(getField(%best, 0))) % 1000003;
   }
   return %checksum;
}
