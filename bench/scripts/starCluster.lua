-- Stars pulling on each other in whole-number steps: every pair each tick, positions and
-- speeds in global tables.
starX, starY, starVX, starVY, starMass = {}, {}, {}, {}, {}

function run()
   local count = 24
   for i = 0, count - 1 do
      starX[i] = (i * 37) % 200
      starY[i] = (i * 53) % 200
      starVX[i] = 0
      starVY[i] = 0
      starMass[i] = 1 + i % 5
   end
   for tick = 0, 49 do
      for i = 0, count - 1 do
         for j = i + 1, count - 1 do
            local dx = starX[j] - starX[i]
            local dy = starY[j] - starY[i]
            local distance = math.abs(dx) + math.abs(dy) + 8
            local pullX = math.floor(dx * 64 / (distance * distance))
            local pullY = math.floor(dy * 64 / (distance * distance))
            starVX[i] = starVX[i] + pullX * starMass[j]
            starVY[i] = starVY[i] + pullY * starMass[j]
            starVX[j] = starVX[j] - pullX * starMass[i]
            starVY[j] = starVY[j] - pullY * starMass[i]
         end
      end
      for i = 0, count - 1 do
         starX[i] = starX[i] + starVX[i]
         starY[i] = starY[i] + starVY[i]
      end
   end
   local checksum = 0
   for i = 0, count - 1 do checksum = (checksum * 7 + starX[i] * 3 + starY[i] + 100000) % 1000003 end
   return checksum
end
