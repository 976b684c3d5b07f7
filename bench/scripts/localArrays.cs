// Small local arrays made on every call: a histogram of a run of numbers.
function histogram(%seed)
{
   for (%i = 0; %i < 32; %i++)
      %bins[%i] = 0;
   for (%i = 0; %i < 200; %i++)
   {
      %seed = (%seed * 1103 + 12345) % 65536;
      %bins[%seed % 32]++;
   }
   %best = 0;
   for (%i = 1; %i < 32; %i++)
      if (%bins[%i] > %bins[%best])
         %best = %i;
   return %best;
}

function run()
{
   %sum = 0;
   for (%n = 0; %n < 300; %n++)
      %sum = (%sum * 7 + histogram(%n)) % 1000003;
   return %sum;
}
