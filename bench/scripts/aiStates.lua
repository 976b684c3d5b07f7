-- Bots driven by a state machine whose states are names told apart in an if chain.
local botState, botHealth, botX = {}, {}, {}

local function nextState(state, bot)
   if state == "idle" then
      if botHealth[bot] < 30 then return "flee" end
      return "patrol"
   elseif state == "patrol" then
      botX[bot] = (botX[bot] + 3) % 100
      if botX[bot] > 80 then return "attack" end
      return "patrol"
   elseif state == "attack" then
      botHealth[bot] = botHealth[bot] - 7
      if botHealth[bot] < 30 then return "flee" end
      return "reload"
   elseif state == "reload" then
      return "attack"
   elseif state == "flee" then
      botX[bot] = (botX[bot] + 97) % 100
      botHealth[bot] = botHealth[bot] + 11
      if botHealth[bot] > 90 then return "idle" end
      return "flee"
   else
      return "idle"
   end
end

function run()
   for bot = 0, 15 do
      botState[bot] = "idle"
      botHealth[bot] = 50 + bot * 3
      botX[bot] = bot * 6
   end
   local checksum = 0
   for tick = 0, 2999 do
      for bot = 0, 15 do
         local state = nextState(botState[bot], bot)
         botState[bot] = state
         checksum = (checksum * 5 + #state + botX[bot]) % 1000003
      end
   end
   return checksum
end
