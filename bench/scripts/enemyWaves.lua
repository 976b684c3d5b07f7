-- Waves of enemies, each carrying a weapon object: made, fought, and dropped as they fall.
local Enemy = {}
Enemy.__index = Enemy

function Enemy:takeHit(damage)
   self.health = self.health - damage
   return self.health <= 0
end

function Enemy:attack()
   return self.weapon.damage * self.level
end

local function spawnEnemy(set, index, wave)
   local enemy = setmetatable({ health = 20 + (index * 7 + wave) % 30, toughness = index % 5, level = 1 + index % 3 }, Enemy)
   enemy.weapon = { damage = 1 + (index + wave) % 4 }
   set[#set + 1] = enemy
   return enemy
end

local function killEnemy(set, index)
   table.remove(set, index)
end

function run()
   local set = {}
   local checksum = 0
   for wave = 0, 99 do
      for i = 0, 29 do spawnEnemy(set, i, wave) end
      local round = 0
      while #set > 0 do
         round = round + 1
         local playerDamage = 0
         for i = #set - 1, 0, -1 do
            local enemy = set[i + 1]
            playerDamage = playerDamage + enemy:attack()
            if enemy:takeHit(3 + (round + enemy.toughness) % 5) then killEnemy(set, i + 1) end
         end
         checksum = (checksum * 7 + playerDamage) % 1000003
      end
   end
   return checksum
end
