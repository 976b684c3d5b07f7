// A sieve of primes in a global array.
function run()
{
   %limit = 60000;
   for (%i = 2; %i <= %limit; %i++)
      $sieve[%i] = true;
   %count = 0;
   for (%i = 2; %i <= %limit; %i++)
   {
      if ($sieve[%i])
      {
         %count++;
         for (%j = %i + %i; %j <= %limit; %j += %i)
            $sieve[%j] = false;
      }
   }
   return %count;
}
