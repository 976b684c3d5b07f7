// Counting loops adding into a local.
function run()
{
   %total = 0;
   for (%round = 0; %round < 200; %round++)
   {
      %sum = 0;
      for (%i = 0; %i < 5000; %i++)
         %sum += %i;
      %total = (%total + %sum) % 1000003;
   }
   return %total;
}
