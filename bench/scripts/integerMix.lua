-- Nested loops over mixed integer expressions.
function run()
   local s = 0
   for i = 0, 499 do
      for j = 0, 499 do
         s = ((s ~ i) + i * j + 7) % 1000003
      end
   end
   return s
end
