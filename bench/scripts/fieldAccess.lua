-- One field of an object counted up.
local object = { value = 0 }

function run()
   object.value = 0
   for i = 1, 100000 do object.value = object.value + 1 end
   return object.value
end
