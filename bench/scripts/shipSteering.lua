-- Ships steered toward way points: small methods calling each other on three fields.
local Ship = {}
Ship.__index = Ship

function Ship:offset(axis, target)
   if axis == 0 then return target - self.x
   elseif axis == 1 then return target - self.y
   else return target - self.z end
end

local function clampStep(value, limit)
   if value > limit then return limit end
   if value < -limit then return -limit end
   return value
end

function Ship:steer(tx, ty, tz)
   self.x = self.x + clampStep(self:offset(0, tx), self.speed)
   self.y = self.y + clampStep(self:offset(1, ty), self.speed)
   self.z = self.z + clampStep(self:offset(2, tz), self.speed)
   return math.abs(self:offset(0, tx)) + math.abs(self:offset(1, ty)) + math.abs(self:offset(2, tz))
end

function run()
   local ship = {}
   for s = 0, 19 do
      ship[s] = setmetatable({ x = s * 5, y = 0, z = 100 - s, speed = 1 + s % 4 }, Ship)
   end
   local checksum = 0
   for step = 0, 499 do
      local tx, ty, tz = (step * 7) % 64, (step * 11) % 64, (step * 13) % 64
      for s = 0, 19 do checksum = (checksum * 3 + ship[s]:steer(tx, ty, tz)) % 1000003 end
   end
   return checksum
end
