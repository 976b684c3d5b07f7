-- Game events handed to the handler registered under their name, by text key.
local health, items, score = {}, {}, {}

local handlers = {
   hit = function(player, amount)
      health[player] = health[player] - amount
      if health[player] < 0 then health[player] = 100 end
   end,
   heal = function(player, amount) health[player] = health[player] + amount % 7 end,
   pickup = function(player, amount) items[player] = items[player] + 1 end,
   score = function(player, amount) score[player] = score[player] + amount end,
}
local eventName = { [0] = "hit", "heal", "pickup", "score", "hit" }

local function dispatchEvent(name, player, amount)
   local handler = handlers[name]
   if handler then handler(player, amount) end
end

function run()
   local players = { [0] = "alice", "bob", "carol", "dave" }
   for p = 0, 3 do
      health[players[p]] = 100
      items[players[p]] = 0
      score[players[p]] = 0
   end
   for i = 0, 49999 do dispatchEvent(eventName[i % 5], players[i % 4], i % 13) end
   local checksum = 0
   for p = 0, 3 do
      local player = players[p]
      checksum = (checksum * 31 + health[player] + items[player] + score[player]) % 1000003
   end
   return checksum
end
