// Nested loops over mixed integer expressions.
function run()
{
   %s = 0;
   for (%i = 0; %i < 500; %i++)
      for (%j = 0; %j < 500; %j++)
         %s = ((%s ^ %i) + %i * %j + 7) % 1000003;
   return %s;
}
