-- Sparks thrown up and falling back: position, speed and life fields updated every tick.
local Spark = {}
Spark.__index = Spark

function Spark:launch(index)
   self.x = (index * 13) % 320
   self.y = 0
   self.vx = (index % 9 - 4) * 0.5
   self.vy = 4 + (index % 5) * 0.75
   self.life = 20 + index % 40
end

function run()
   local sparks = {}
   for i = 0, 299 do
      local spark = setmetatable({}, Spark)
      spark:launch(i)
      sparks[i + 1] = spark
   end
   local landed = 0
   for tick = 0, 199 do
      for i = 0, 299 do
         local spark = sparks[i + 1]
         spark.x = spark.x + spark.vx
         spark.y = spark.y + spark.vy
         spark.vy = spark.vy - 0.25
         if spark.y < 0 then
            spark.y = 0
            spark.vy = math.floor(-spark.vy) * 0.5
            landed = landed + 1
         end
         spark.life = spark.life - 1
         if spark.life <= 0 then spark:launch(i + tick) end
      end
   end
   local checksum = landed
   for i = 0, 299 do
      local spark = sparks[i + 1]
      checksum = (checksum * 3 + math.floor(spark.x * 4) + math.floor(spark.y * 4) + 100000) % 1000003
   end
   return checksum
end
