-- Generations of a cellular automaton on a wrapped grid held in global tables.
cell, nextCell = {}, {}

local function neighbours(x, y)
   local left = (x + 31) % 32
   local right = (x + 1) % 32
   local up = (y + 31) % 32
   local down = (y + 1) % 32
   return cell[up * 32 + left] + cell[up * 32 + x] + cell[up * 32 + right] + cell[y * 32 + left] +
          cell[y * 32 + right] + cell[down * 32 + left] + cell[down * 32 + x] + cell[down * 32 + right]
end

function run()
   for y = 0, 31 do
      for x = 0, 31 do
         cell[y * 32 + x] = (x * 3 + y * 5 + x * y) % 7 < 3 and 1 or 0
      end
   end
   for generation = 0, 19 do
      for y = 0, 31 do
         for x = 0, 31 do
            local n = neighbours(x, y)
            nextCell[y * 32 + x] = (n == 3 or (n == 2 and cell[y * 32 + x] == 1)) and 1 or 0
         end
      end
      for i = 0, 32 * 32 - 1 do cell[i] = nextCell[i] end
   end
   local checksum = 0
   for y = 0, 31 do
      for x = 0, 31 do checksum = (checksum * 2 + cell[y * 32 + x]) % 1000003 end
   end
   return checksum
end
