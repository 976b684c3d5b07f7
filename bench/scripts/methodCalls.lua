-- A method of an object called in a loop, its result fed back in.
local Counter = {}
Counter.__index = Counter
function Counter:bump(n) return n + 1 end
local counter = setmetatable({}, Counter)

function run()
   local n = 0
   for i = 1, 100000 do n = counter:bump(n) end
   return n
end
