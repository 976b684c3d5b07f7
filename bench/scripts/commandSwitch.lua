-- Commands told apart by chains of string comparisons.
Command = { [0] = "walk", "run", "jump", "duck", "fire", "reload", "hop", "idle" }

local function handleCommand(command, n)
   if command == "walk" then return n + 1
   elseif command == "run" then return n + 2
   elseif command == "jump" or command == "hop" then return n * 2 % 1009
   elseif command == "duck" then return n + 3
   elseif command == "fire" then return n + 7
   elseif command == "reload" then return n % 97
   else return n end
end

function run()
   local n, shots, idle = 1, 0, 0
   for i = 0, 39999 do
      local command = Command[i % 8]
      n = handleCommand(command, n)
      if command == "fire" or command == "reload" then shots = shots + 1
      elseif command == "idle" then idle = idle + 1 end
   end
   return n + shots * 3 + idle
end
