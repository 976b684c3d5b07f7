-- Players' inventories kept in global tables indexed by player and item name.
itemName = { [0] = "arrow", "potion", "gem", "key", "scroll" }
itemPrice = { arrow = 2, potion = 15, gem = 40, key = 9, scroll = 23 }
gold, owned = {}, {}

local function buy(player, item, count)
   local cost = itemPrice[item] * count
   if gold[player] < cost then return false end
   gold[player] = gold[player] - cost
   owned[player][item] = owned[player][item] + count
   return true
end

local function sell(player, item)
   if owned[player][item] <= 0 then return false end
   owned[player][item] = owned[player][item] - 1
   gold[player] = gold[player] + itemPrice[item] - 1
   return true
end

function run()
   for p = 0, 7 do
      gold[p] = 500
      owned[p] = {}
      for k = 0, 4 do owned[p][itemName[k]] = 0 end
   end
   local trades = 0
   for i = 0, 39999 do
      local player = i % 8
      local item = itemName[(i * 7) % 5]
      local done
      if i % 3 == 0 then done = sell(player, item) else done = buy(player, item, 1 + i % 4) end
      if done then trades = trades + 1 end
   end
   local checksum = trades
   for p = 0, 7 do
      checksum = (checksum * 13 + gold[p]) % 1000003
      for k = 0, 4 do checksum = (checksum * 3 + owned[p][itemName[k]]) % 1000003 end
   end
   return checksum
end
