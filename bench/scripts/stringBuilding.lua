-- A text grown piece by piece.
function run()
   local s = ""
   for i = 0, 19999 do s = s .. "x" .. i end
   return #s
end
