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

// A field read as a number through a local, and a field updated by a value read from
// another object's field: each pass reaches the objects the locals name now and the
// fields as they are now (a text read as a number, a float read as text, a field deleted
// and added again, an object deleted, renamed, or another one in the local).
function moveBy(%a, %b)
{
   %a.x += %b.vx;
   %a.n -= %b.vx * 2;
   %a.whole += %b.vx | 0;
   if (%a.x > %b.x)
      return %a.x SPC %a.n SPC %a.whole SPC %b.vx;
   return "behind" SPC %a.x SPC %a.n SPC %a.whole SPC %b.vx;
}

function moves()
{
   %a = new ScriptObject() { x = 1; n = 0; };
   %b = new ScriptObject() { x = 2; vx = 0.5; };
   %text = moveBy(%a, %b) @ "|";
   %b.vx = "2 apples";
   %text = %text @ moveBy(%a, %b) @ "|";
   %a.x = "";
   %text = %text @ moveBy(%a, %b) @ "|";
   %b.vx = 1 / 3;
   %text = %text @ moveBy(%a, %b) @ "|";
   %c = new ScriptObject() { x = -1; vx = 1e20; };
   %text = %text @ moveBy(%a, %c) @ "|" @ moveBy(%c, %a) @ "|";
   %b.delete();
   %text = %text @ moveBy(%a, %b) @ "|" @ moveBy(%b, %a);
   %a.delete();
   %c.delete();
   return %text;
}
echo(moves());

new ScriptObject(Mover) { x = 5; vx = 2; };
new ScriptObject(Pusher) { x = 0; vx = 1.5; };
echo(moveBy(Mover, Pusher) @ "|" @ moveBy("Mover", "Pusher"));
Pusher.setName("Gone");
echo(moveBy(Mover, Pusher) @ "|" @ moveBy(Mover, Gone));

// A number stored into a field through a local: whole or not, its text read back, and the
// text a function ending with the store hands on; a field deleted before, another object
// in the local on each pass, a deleted object.
function storeHalf(%o, %v)
{
   %o.half = %v * 0.5;
}

function storeRest(%o, %v)
{
   %o.rest = %v % 7;
}

function stores()
{
   %a = new ScriptObject() { half = "text"; };
   %b = new ScriptObject();
   %text = storeHalf(%a, 3) SPC storeRest(%a, 10) SPC %a.half SPC %a.rest @ "|";
   for (%i = 0; %i < 4; %i++)
   {
      %o = %i % 2 ? %b : %a;
      %o.half = %i / 3 + 0.25;
      %o.rest = %i * 4 % 5;
      %o.big = %i * 1e6 + 0.5;
      %text = %text @ %o.half SPC %o.rest SPC %o.big SPC %o.half * 3 @ ",";
      %o.half = "";
   }
   %a.delete();
   return %text @ "|" @ storeHalf(%a, 5) SPC storeRest(%a, 9) SPC %a.half @ "|" @ %b.half SPC %b.rest;
}
echo(stores());

// `%o.f = %o.f op k` ending a function hands on the value's text: each pair is the
// update by a constant and the same update by a local's value, which must agree (a whole
// number, a float, one rounded to six digits, a field deleted and added again, a text).
function addHalf(%o) { %o.f = %o.f + 0.5; }
function addThird(%o) { %o.f = %o.f + 0.333333333; }
function addBy(%o, %k) { %o.f = %o.f + %k; }

function handedOn()
{
   %a = new ScriptObject() { f = 1; };
   %b = new ScriptObject() { f = 1; };
   %text = addHalf(%a) @ "=" @ addBy(%b, 0.5) SPC addHalf(%a) @ "=" @ addBy(%b, 0.5) SPC
           addThird(%a) @ "=" @ addBy(%b, 0.333333333) SPC %a.f @ "=" @ %b.f;
   %a.f = "";
   %b.f = "";
   %text = %text SPC addHalf(%a) @ "=" @ addBy(%b, 0.5) SPC addHalf(%a) @ "=" @ addBy(%b, 0.5);
   %a.f = "3 apples";
   %b.f = "3 apples";
   %text = %text SPC addThird(%a) @ "=" @ addBy(%b, 0.333333333) SPC %a.f * 3 @ "=" @ %b.f * 3;
   %a.delete();
   %b.delete();
   return %text;
}
echo(handedOn());
