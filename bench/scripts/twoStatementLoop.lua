-- Loop bodies of two statements.
function run()
   local total = 0
   for round = 0, 199 do
      local a, b = 0, 0
      for i = 0, 4999 do
         a = a + i
         b = b + 2
      end
      total = (total + a + b) % 1000003
   end
   return total
end
