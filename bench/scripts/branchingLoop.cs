// Loop bodies with a branch.
function run()
{
   %total = 0;
   for (%round = 0; %round < 200; %round++)
   {
      %a = 0;
      %b = 0;
      for (%i = 0; %i < 5000; %i++)
      {
         if (%i < 2500)
            %a += %i;
         else
            %b += 2;
      }
      %total = (%total + %a + %b) % 1000003;
   }
   return %total;
}
