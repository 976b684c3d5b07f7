-- Trees of objects: built, summed through a method, and dropped again.
local TreeNode = {}
TreeNode.__index = TreeNode

function TreeNode:total()
   local sum = self.value
   for i = 0, self.childCount - 1 do sum = sum + self.child[i]:total() end
   return sum
end

local function makeTree(depth, value)
   local node = setmetatable({ value = value, childCount = 0, child = {} }, TreeNode)
   if depth > 0 then
      for i = 0, 2 do
         node.child[i] = makeTree(depth - 1, (value * 3 + i) % 1000)
         node.childCount = node.childCount + 1
      end
   end
   return node
end

local function freeTree(node)
   for i = 0, node.childCount - 1 do freeTree(node.child[i]) end
   node.child = nil
end

function run()
   local checksum = 0
   for round = 0, 9 do
      local root = makeTree(6, round)
      checksum = (checksum + root:total()) % 1000003
      freeTree(root)
   end
   return checksum
end
