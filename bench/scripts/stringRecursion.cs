// Recursion passing texts down.
function walkPaths(%path, %depth)
{
   if (%depth == 0)
      return strlen(%path);
   return walkPaths(%path @ "L", %depth - 1) + walkPaths(%path @ "R", %depth - 1) + 1;
}

function run()
{
   return walkPaths("root/", 15);
}
