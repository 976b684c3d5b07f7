// Walks over array elements while the elements change under them: every read gives the
// element as it is at that moment, whatever an earlier read of its neighbours found.
function walkWhile(%change)
{
   for (%i = 0; %i < 4; %i++)
      $walked[%i] = %i * 10;
   %out = "";
   for (%pass = 0; %pass < 2; %pass++)
   {
      for (%i = 0; %i < 4; %i++)
      {
         %text = $walked[%i];
         %out = %out @ ($walked[%i] + 1) @ ":" @ %text @ ";";
      }
      if (%pass == 0)
         eval(%change);
   }
   return %out;
}
echo(walkWhile("$walked2 = \"x\";"));
echo(walkWhile("deleteVariables(\"$walked*\");"));
echo(walkWhile("$walked[2] = 2.5;"));
echo(walkWhile("$WALKED1 = 4; $walked[64] = 1;"));
echo(walkWhile("$walked[3] = \"\";"));

// Each call's elements are its own, while the calls it makes walk theirs.
function localWalk(%n)
{
   for (%i = 0; %i < 3; %i++)
      %w[%i] = %n + %i;
   %out = "";
   for (%i = 0; %i < 3; %i++)
      %out = %out @ %w[%i] @ ",";
   if (%n > 0)
      %out = %out @ localWalk(%n - 1) @ "|";
   %w1 = "y";
   for (%i = 0; %i < 3; %i++)
      %out = %out @ %w[%i] @ ",";
   return %out;
}
echo(localWalk(2));
