// Bodies pulling on each other: float arithmetic on object fields, pair by pair.
for (%i = 0; %i < 40; %i++)
   $body[%i] = new ScriptObject() { class = "Body"; };

function Body::reset(%this, %index)
{
   %this.x = (%index * 37) % 100;
   %this.y = (%index * 91) % 100;
   %this.vx = 0;
   %this.vy = 0;
}

function wrap(%coordinate)
{
   if (%coordinate < 0)
      return %coordinate + 100;
   if (%coordinate >= 100)
      return %coordinate - 100;
   return %coordinate;
}

function Body::move(%this)
{
   %this.x = wrap(%this.x + %this.vx * 0.5);
   %this.y = wrap(%this.y + %this.vy * 0.5);
}

function pull(%a, %b)
{
   if (%b.x > %a.x)
   {
      %a.vx += 0.25;
      %b.vx -= 0.25;
   }
   else
   {
      %a.vx -= 0.25;
      %b.vx += 0.25;
   }
   if (%b.y > %a.y)
   {
      %a.vy += 0.25;
      %b.vy -= 0.25;
   }
   else
   {
      %a.vy -= 0.25;
      %b.vy += 0.25;
   }
}

function clampSpeed(%body)
{
   if (%body.vx > 16)
      %body.vx = 16;
   if (%body.vx < -16)
      %body.vx = -16;
   if (%body.vy > 16)
      %body.vy = 16;
   if (%body.vy < -16)
      %body.vy = -16;
}

function run()
{
   %count = 40;
   for (%i = 0; %i < %count; %i++)
      $body[%i].reset(%i);
   for (%step = 0; %step < 40; %step++)
   {
      for (%i = 0; %i < %count; %i++)
      {
         %a = $body[%i];
         for (%j = %i + 1; %j < %count; %j++)
            pull(%a, $body[%j]);
      }
      for (%i = 0; %i < %count; %i++)
      {
         clampSpeed($body[%i]);
         $body[%i].move();
      }
   }
   %checksum = 0;
   for (%i = 0; %i < %count; %i++)
      %checksum = (%checksum * 7 + $body[%i].x * 8 + $body[%i].y * 8) % 1000003;
   return %checksum;
}
