// A text grown piece by piece.
function run()
{
   %s = "";
   for (%i = 0; %i < 20000; %i++)
      %s = %s @ "x" @ %i;
   return strlen(%s);
}
