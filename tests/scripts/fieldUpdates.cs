// A field updated in place (`%o.f op= k`, `%o.f = %o.f op k`) through a local holding an
// object's id or its name: whatever the field held (a whole number, a float, a text, nothing,
// a value too large for six digits to keep whole), it holds and reads as the single steps
// leave it; an update of a deleted object's field warns and changes nothing.
function updates(%o)
{
   %text = "";
   for (%i = 0; %i < 3; %i++)
   {
      %o.f += 0.1;
      %o.w = %o.w + 2;
      %text = %text @ %o.f @ "," @ %o.w @ " ";
   }
   %o.t = "2 apples";
   %o.t += 0.5;
   %o.missing -= 1.25;
   %o.big = 1e20;
   %o.big *= 3;
   %o.third = 1 / 3;
   %o.third *= 3;
   %o.half = 7;
   %o.half = %o.half / 2;
   return %text @ "|" @ %o.t SPC %o.missing SPC %o.big SPC %o.third SPC %o.half SPC %o.third * 1000000;
}

function byId()
{
   %o = new ScriptObject() { f = 1; w = 0; };
   %text = updates(%o);
   %o.delete();
   %o.f += 1;
   return %text @ "|" @ %o.f;
}

echo(byId());
new ScriptObject(Named) { f = "0.5"; w = "x"; };
echo(updates(Named));
echo(updates("Named"));
