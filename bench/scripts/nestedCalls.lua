-- Method calls whose arguments are calls.
local Calculator = {}
Calculator.__index = Calculator
function Calculator:combine(a, b) return (a + b) % 10007 end

local function square(x) return x * x % 10007 end
local function twice(x) return x + x end

function run()
   local calculator = setmetatable({}, Calculator)
   local acc = 1
   for i = 0, 49999 do
      acc = calculator:combine(square(acc + i % 1000), twice(i % 100))
   end
   return acc
end
