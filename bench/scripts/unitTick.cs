// A set of units of two classes ticked each frame: each unit's update calls helper methods.
function Unit::distanceTo(%this, %x, %y)
{
   return mAbs(%this.x - %x) + mAbs(%this.y - %y);
}

function Unit::moveToward(%this, %x, %y)
{
   if (%this.x < %x)
      %this.x += %this.speed;
   else if (%this.x > %x)
      %this.x -= %this.speed;
   if (%this.y < %y)
      %this.y += %this.speed;
   else if (%this.y > %y)
      %this.y -= %this.speed;
}

function Tank::update(%this, %tick)
{
   if (%this.distanceTo(50, 50) > 4)
      %this.moveToward(50, 50);
   else
      %this.ammo--;
   return %this.ammo;
}

function Scout::update(%this, %tick)
{
   %targetX = (%tick * 3) % 100;
   %this.moveToward(%targetX, 100 - %targetX);
   return %this.distanceTo(%targetX, 100 - %targetX);
}

function run()
{
   %units = new SimSet();
   for (%i = 0; %i < 500; %i++)
   {
      if (%i % 3 == 0)
         %unit = new ScriptObject() { class = "Scout"; superClass = "Unit"; speed = 2; };
      else
         %unit = new ScriptObject() { class = "Tank"; superClass = "Unit"; speed = 1; ammo = 100; };
      %unit.x = (%i * 17) % 100;
      %unit.y = (%i * 29) % 100;
      %units.add(%unit);
   }
   %checksum = 0;
   for (%tick = 0; %tick < 60; %tick++)
   {
      %count = %units.getCount();
      for (%i = 0; %i < %count; %i++)
         %checksum = (%checksum + %units.getObject(%i).update(%tick)) % 1000003;
   }
   for (%i = %units.getCount() - 1; %i >= 0; %i--)
      %units.getObject(%i).delete();
   %units.delete();
   return %checksum;
}
