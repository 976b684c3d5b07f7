-- Math library functions called in a loop.
function run()
   local sum = 0
   local above = 0
   for i = 0, 29999 do
      local x = i * 0.25
      local r = i % 1000
      sum = math.floor(sum + math.floor(x) - math.ceil(x / 3) + math.abs(x - 3000) + math.sqrt(r * r) + 2 ^ (i % 12)) % 1000003
      if math.sin(i) > 0 then above = above + 1 end
   end
   return sum + above
end
