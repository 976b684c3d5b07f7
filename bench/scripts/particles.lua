-- Bodies pulling on each other: float arithmetic on object fields, pair by pair.
local Body = {}
Body.__index = Body

Bodies = {}
for i = 0, 39 do Bodies[i] = setmetatable({}, Body) end

function Body:reset(index)
   self.x = (index * 37) % 100
   self.y = (index * 91) % 100
   self.vx = 0
   self.vy = 0
end

local function wrap(coordinate)
   if coordinate < 0 then return coordinate + 100 end
   if coordinate >= 100 then return coordinate - 100 end
   return coordinate
end

function Body:move()
   self.x = wrap(self.x + self.vx * 0.5)
   self.y = wrap(self.y + self.vy * 0.5)
end

local function pull(a, b)
   if b.x > a.x then
      a.vx = a.vx + 0.25
      b.vx = b.vx - 0.25
   else
      a.vx = a.vx - 0.25
      b.vx = b.vx + 0.25
   end
   if b.y > a.y then
      a.vy = a.vy + 0.25
      b.vy = b.vy - 0.25
   else
      a.vy = a.vy - 0.25
      b.vy = b.vy + 0.25
   end
end

local function clampSpeed(body)
   if body.vx > 16 then body.vx = 16 end
   if body.vx < -16 then body.vx = -16 end
   if body.vy > 16 then body.vy = 16 end
   if body.vy < -16 then body.vy = -16 end
end

function run()
   local count = 40
   for i = 0, count - 1 do Bodies[i]:reset(i) end
   for step = 0, 39 do
      for i = 0, count - 1 do
         local a = Bodies[i]
         for j = i + 1, count - 1 do pull(a, Bodies[j]) end
      end
      for i = 0, count - 1 do
         clampSpeed(Bodies[i])
         Bodies[i]:move()
      end
   end
   local checksum = 0
   for i = 0, count - 1 do
      checksum = math.floor(checksum * 7 + Bodies[i].x * 8 + Bodies[i].y * 8) % 1000003
   end
   return checksum
end
