// One field of an object counted up.
if (!isObject(BenchCounter))
   new SimObject(BenchCounter);

function run()
{
   %object = BenchCounter;
   %object.value = 0;
   for (%i = 0; %i < 100000; %i++)
      %object.value = %object.value + 1;
   return %object.value;
}
