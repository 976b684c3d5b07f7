-- Three fields of one object read and written on every pass.
function run()
   local state = { a = 0, b = 0, c = 0 }
   for i = 0, 59999 do
      state.a = state.a + 1
      state.b = (state.b + state.a) % 65536
      state.c = (state.c + state.b * 3) % 1000003
   end
   return state.c
end
