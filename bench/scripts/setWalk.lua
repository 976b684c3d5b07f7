-- A list of 200 objects walked every tick: fields and a method of each member.
local Mover = {}
Mover.__index = Mover

MoverSet = {}
for i = 1, 200 do MoverSet[i] = setmetatable({}, Mover) end

function Mover:tick()
   self.age = self.age + 1
end

function run()
   local count = #MoverSet
   for i = 0, count - 1 do
      local mover = MoverSet[i + 1]
      mover.x = (i * 13) % 1000
      mover.vx = i % 7 - 3
      mover.age = 0
   end
   for tick = 0, 199 do
      for i = 0, #MoverSet - 1 do
         local mover = MoverSet[i + 1]
         mover.x = mover.x + mover.vx
         if mover.x < 0 or mover.x > 1000 then mover.vx = -mover.vx end
         mover:tick()
      end
   end
   local checksum = 0
   for i = 0, count - 1 do
      local mover = MoverSet[i + 1]
      checksum = (checksum * 3 + mover.x + mover.age) % 1000003
   end
   return checksum
end
