-- Counting loops adding into a local.
function run()
   local total = 0
   for round = 0, 199 do
      local sum = 0
      for i = 0, 4999 do sum = sum + i end
      total = (total + sum) % 1000003
   end
   return total
end
