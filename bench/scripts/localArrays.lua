-- Small local arrays made on every call: a histogram of a run of numbers.
local function histogram(seed)
   local bins = {}
   for i = 0, 31 do bins[i] = 0 end
   for i = 0, 199 do
      seed = (seed * 1103 + 12345) % 65536
      local b = seed % 32
      bins[b] = bins[b] + 1
   end
   local best = 0
   for i = 1, 31 do
      if bins[i] > bins[best] then best = i end
   end
   return best
end

function run()
   local sum = 0
   for n = 0, 299 do
      sum = (sum * 7 + histogram(n)) % 1000003
   end
   return sum
end
