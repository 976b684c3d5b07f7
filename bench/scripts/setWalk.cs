// A set of 200 objects walked every tick: fields and a method of each member.
if (!isObject(MoverSet))
{
   new SimSet(MoverSet);
   for (%i = 0; %i < 200; %i++)
      MoverSet.add(new ScriptObject() { class = "Mover"; });
}

function Mover::tick(%this)
{
   %this.age++;
}

function run()
{
   %count = MoverSet.getCount();
   for (%i = 0; %i < %count; %i++)
   {
      %mover = MoverSet.getObject(%i);
      %mover.x = (%i * 13) % 1000;
      %mover.vx = %i % 7 - 3;
      %mover.age = 0;
   }
   for (%tick = 0; %tick < 200; %tick++)
   {
      for (%i = 0; %i < MoverSet.getCount(); %i++)
      {
         %mover = MoverSet.getObject(%i);
         %mover.x += %mover.vx;
         if (%mover.x < 0 || %mover.x > 1000)
            %mover.vx = -%mover.vx;
         %mover.tick();
      }
   }
   %checksum = 0;
   for (%i = 0; %i < %count; %i++)
   {
      %mover = MoverSet.getObject(%i);
      %checksum = (%checksum * 3 + %mover.x + %mover.age) % 1000003;
   }
   return %checksum;
}
