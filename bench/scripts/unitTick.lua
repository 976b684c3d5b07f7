-- A set of units of two classes ticked each frame: each unit's update calls helper methods.
local Unit = {}
Unit.__index = Unit

function Unit:distanceTo(x, y)
   return math.abs(self.x - x) + math.abs(self.y - y)
end

function Unit:moveToward(x, y)
   if self.x < x then self.x = self.x + self.speed
   elseif self.x > x then self.x = self.x - self.speed end
   if self.y < y then self.y = self.y + self.speed
   elseif self.y > y then self.y = self.y - self.speed end
end

local Tank = setmetatable({}, Unit)
Tank.__index = Tank
function Tank:update(tick)
   if self:distanceTo(50, 50) > 4 then self:moveToward(50, 50) else self.ammo = self.ammo - 1 end
   return self.ammo
end

local Scout = setmetatable({}, Unit)
Scout.__index = Scout
function Scout:update(tick)
   local targetX = (tick * 3) % 100
   self:moveToward(targetX, 100 - targetX)
   return self:distanceTo(targetX, 100 - targetX)
end

function run()
   local units = {}
   for i = 0, 499 do
      local unit
      if i % 3 == 0 then unit = setmetatable({ speed = 2 }, Scout)
      else unit = setmetatable({ speed = 1, ammo = 100 }, Tank) end
      unit.x = (i * 17) % 100
      unit.y = (i * 29) % 100
      units[#units + 1] = unit
   end
   local checksum = 0
   for tick = 0, 59 do
      for i = 1, #units do checksum = (checksum + units[i]:update(tick)) % 1000003 end
   end
   return checksum
end
