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

// A name built at run time finds the variable however it was spelt or made: by another
// letter case, from the name written whole, from parts that join to the same name, and
// after the variable was deleted and made again.
function builtNames(%key)
{
   $stock[%key] = 5;
   $STOCK["Apple"] += 2;
   $stock[%key, 3] = "crate";
   %out = $stockapple @ "," @ $stock["APPLE_3"] @ "," @ $stock["app" @ "le", 1 + 2] @ ",";
   %grid[1, 2] = "local";
   %out = %out @ %grid["1_2"] @ "," @ %GRID1_2 @ "," @ %grid[1, 3] @ ",";
   deleteVariables("$stockApple_*");
   %out = %out @ $stock[%key] @ "|" @ $stock[%key, 3] @ "|";
   $stock[%key, 3] = "back";
   return %out @ $stockAPPLE_3;
}
echo(builtNames("apple"));
