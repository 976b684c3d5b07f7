-- Every order of a few cards, made by recursive swaps in a global table; the orders that
-- follow a rule are counted.
card = {}

local function scoreOrder(count)
   local rising = 0
   for i = 1, count - 1 do
      if card[i] > card[i - 1] then rising = rising + 1 end
   end
   return rising == 3 and 1 or 0
end

local function permute(depth, count)
   if depth == count then return scoreOrder(count) end
   local total = 0
   for i = depth, count - 1 do
      local swap = card[depth]
      card[depth] = card[i]
      card[i] = swap
      total = total + permute(depth + 1, count)
      card[i] = card[depth]
      card[depth] = swap
   end
   return total
end

function run()
   local checksum = 0
   for round = 0, 1 do
      for i = 0, 6 do card[i] = (i * 5 + round) % 7 end
      checksum = (checksum * 1000 + permute(0, 7)) % 1000003
   end
   return checksum
end
