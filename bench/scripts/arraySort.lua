-- Insertion sort of a global table.
List = {}

function run()
   local count = 600
   local seed = 12345
   for i = 0, count - 1 do
      seed = (seed * 1103 + 12345) % 65536
      List[i] = seed
   end
   for i = 1, count - 1 do
      local value = List[i]
      local j = i - 1
      while j >= 0 and List[j] > value do
         List[j + 1] = List[j]
         j = j - 1
      end
      List[j + 1] = value
   end
   local checksum = 0
   for i = 0, count - 1, 7 do
      checksum = (checksum * 31 + List[i]) % 1000003
   end
   return checksum
end
