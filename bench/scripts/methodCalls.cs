// A method of an engine object called in a loop, its result fed back in.
if (!isObject(BenchCounter))
   new SimObject(BenchCounter);

function SimObject::bump(%this, %n)
{
   return %n + 1;
}

function run()
{
   %counter = BenchCounter;
   %n = 0;
   for (%i = 0; %i < 100000; %i++)
      %n = %counter.bump(%n);
   return %n;
}
