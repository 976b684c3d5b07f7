// Branches and loops, switch, break and continue.
function classify(%n)
{
   if (%n < 0)
      return "negative";
   else if (%n == 0)
      return "zero";
   else
      return "positive";
}
echo(classify(-3) SPC classify(0) SPC classify(2));

function loops()
{
   %out = "";
   for (%i = 0; %i < 10; %i++)
   {
      if (%i == 2)
         continue;
      if (%i == 6)
         break;
      %out = %out @ %i;
   }
   echo(%out);

   %n = 0;
   while (%n < 100)
      %n = %n * 2 + 1;
   echo(%n);

   // Nested loops: break leaves only the inner loop.
   %pairs = "";
   for (%i = 0; %i < 3; %i++)
      for (%j = 0; %j < 3; %j++)
      {
         if (%j > %i)
            break;
         %pairs = %pairs @ %i @ %j @ " ";
      }
   echo(%pairs);
}
loops();

function kind(%v)
{
   switch (%v)
   {
      case 1 or 2:
         return "small";
      case 3:
         return "three";
      default:
         return "other";
   }
}
echo(kind(1) SPC kind(2) SPC kind(3) SPC kind(9));

function word(%w)
{
   switch$ (%w)
   {
      case "Apple":
         return "fruit";
      case "carrot" or "pea":
         return "vegetable";
   }
   return "unknown";
}
echo(word("apple") SPC word("PEA") SPC word("stone"));

// Globals work in top-level loops.
for ($g = 0; $g < 3; $g++)
   $sum = $sum + $g;
echo($sum);

// Commands read from an array into a local, told apart by switch$ and $=; the local is a
// copy of the element's text.
$command[0] = "apple";
$command[1] = "Pea";
$command[2] = "12.50";
function commands()
{
   %out = "";
   for (%i = 0; %i < 4; %i++)
   {
      %command = $command[%i % 3];
      %out = %out @ word(%command) @ (%command + 1);
      if (%command $= "PEA")
         %command = %command @ "!";
      %out = %out @ %command @ ",";
   }
   return %out;
}
echo(commands() SPC $command[1]);
