// Three fields of one object read and written on every pass.
function run()
{
   %state = new ScriptObject() { a = 0; b = 0; c = 0; };
   for (%i = 0; %i < 60000; %i++)
   {
      %state.a = %state.a + 1;
      %state.b = (%state.b + %state.a) % 65536;
      %state.c = (%state.c + %state.b * 3) % 1000003;
   }
   %checksum = %state.c;
   %state.delete();
   return %checksum;
}
