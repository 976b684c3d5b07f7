// Commands told apart by switch$ and $= chains.
$command[0] = "walk";
$command[1] = "run";
$command[2] = "jump";
$command[3] = "duck";
$command[4] = "fire";
$command[5] = "reload";
$command[6] = "hop";
$command[7] = "idle";

function handleCommand(%command, %n)
{
   switch$ (%command)
   {
      case "walk":
         return %n + 1;
      case "run":
         return %n + 2;
      case "jump" or "hop":
         return %n * 2 % 1009;
      case "duck":
         return %n + 3;
      case "fire":
         return %n + 7;
      case "reload":
         return %n % 97;
      default:
         return %n;
   }
}

function run()
{
   %n = 1;
   %shots = 0;
   %idle = 0;
   for (%i = 0; %i < 40000; %i++)
   {
      %command = $command[%i % 8];
      %n = handleCommand(%command, %n);
      if (%command $= "fire" || %command $= "reload")
         %shots++;
      else if (%command $= "idle")
         %idle++;
   }
   return %n + %shots * 3 + %idle;
}
