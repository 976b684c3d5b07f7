-- Loop bodies with a branch.
function run()
   local total = 0
   for round = 0, 199 do
      local a, b = 0, 0
      for i = 0, 4999 do
         if i < 2500 then a = a + i else b = b + 2 end
      end
      total = (total + a + b) % 1000003
   end
   return total
end
