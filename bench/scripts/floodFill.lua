-- Regions of a tile map counted by a recursive flood fill over a global table.
tile = {}

local function fill(x, y, mark)
   if x < 0 or y < 0 or x >= 24 or y >= 24 then return 0 end
   local at = y * 24 + x
   if tile[at] ~= 0 then return 0 end
   tile[at] = mark
   return 1 + fill(x + 1, y, mark) + fill(x - 1, y, mark) + fill(x, y + 1, mark) + fill(x, y - 1, mark)
end

function run()
   local regions, checksum = 0, 0
   for round = 0, 29 do
      for y = 0, 23 do
         for x = 0, 23 do
            tile[y * 24 + x] = ((x * 7 + y * 13 + round) % 5 == 0 or (x * y + round) % 11 == 3) and -1 or 0
         end
      end
      for y = 0, 23 do
         for x = 0, 23 do
            if tile[y * 24 + x] == 0 then
               regions = regions + 1
               checksum = (checksum * 17 + fill(x, y, regions)) % 1000003
            end
         end
      end
   end
   return (checksum + regions) % 1000003
end
