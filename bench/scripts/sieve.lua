-- A sieve of primes in a global table.
Sieve = {}

function run()
   local limit = 60000
   for i = 2, limit do Sieve[i] = true end
   local count = 0
   for i = 2, limit do
      if Sieve[i] then
         count = count + 1
         for j = i + i, limit, i do Sieve[j] = false end
      end
   end
   return count
end
