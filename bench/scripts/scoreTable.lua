-- A score table built as text: a line per player, read back word by word and ranked.
local function scoreLine(name, kills, deaths)
   return name .. " " .. kills .. " " .. deaths .. " " .. (kills * 10 - deaths * 3)
end

local function bestLine(tableText)
   local best, bestName = -1000000, ""
   for line in string.gmatch(tableText, "[^\n]+") do
      local name, kills, deaths, score = string.match(line, "(%S+) (%S+) (%S+) (%S+)")
      score = tonumber(score)
      if score > best then
         best = score
         bestName = name
      end
   end
   return bestName .. "\t" .. best
end

function run()
   local checksum = 0
   for round = 0, 299 do
      local tableText = ""
      for p = 0, 15 do
         local line = scoreLine("player" .. p, (p * 7 + round) % 23, (p * 3 + round) % 11)
         tableText = p == 0 and line or tableText .. "\n" .. line
      end
      local best = bestLine(tableText)
      local name, score = string.match(best, "([^\t]*)\t(.*)")
      checksum = (checksum * 7 + #tableText + tonumber(score) + #name) % 1000003
   end
   return checksum
end
