-- Recursion passing texts down.
local function walkPaths(path, depth)
   if depth == 0 then return #path end
   return walkPaths(path .. "L", depth - 1) + walkPaths(path .. "R", depth - 1) + 1
end

function run()
   return walkPaths("root/", 15)
end
