-- One call site reaching three classes that share a superclass.
local Shape = {}
Shape.__index = Shape
function Shape:sides() return self.corners end

local function subclass()
   local class = setmetatable({}, Shape)
   class.__index = class
   return class
end

local Square, Triangle, Hexagon = subclass(), subclass(), subclass()
function Square:area() return self.size * self.size end
function Triangle:area() return self.size * self.size / 2 end
function Hexagon:area() return self.size * self.size * 3 end

function run()
   local square = setmetatable({ size = 4, corners = 4 }, Square)
   local triangle = setmetatable({ size = 6, corners = 3 }, Triangle)
   local hexagon = setmetatable({ size = 2, corners = 6 }, Hexagon)
   local total = 0
   for i = 0, 59999 do
      local kind = i % 3
      local shape = kind == 0 and square or (kind == 1 and triangle or hexagon)
      total = math.floor(total + shape:area() + shape:sides()) % 1000003
   end
   return total
end
