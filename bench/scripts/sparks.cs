// Sparks thrown up and falling back: position, speed and life fields updated every tick.
function Spark::launch(%this, %index)
{
   %this.x = (%index * 13) % 320;
   %this.y = 0;
   %this.vx = (%index % 9 - 4) * 0.5;
   %this.vy = 4 + (%index % 5) * 0.75;
   %this.life = 20 + %index % 40;
}

function run()
{
   %sparks = new SimSet();
   for (%i = 0; %i < 300; %i++)
   {
      %spark = new ScriptObject() { class = "Spark"; };
      %spark.launch(%i);
      %sparks.add(%spark);
   }
   %landed = 0;
   for (%tick = 0; %tick < 200; %tick++)
   {
      for (%i = 0; %i < 300; %i++)
      {
         %spark = %sparks.getObject(%i);
         %spark.x += %spark.vx;
         %spark.y += %spark.vy;
         %spark.vy -= 0.25;
         if (%spark.y < 0)
         {
            %spark.y = 0;
            %spark.vy = mFloor(-%spark.vy) * 0.5;
            %landed++;
         }
         %spark.life--;
         if (%spark.life <= 0)
            %spark.launch(%i + %tick);
      }
   }
   %checksum = %landed;
   for (%i = 0; %i < 300; %i++)
   {
      %spark = %sparks.getObject(%i);
      %checksum = (%checksum * 3 + mFloor(%spark.x * 4) + mFloor(%spark.y * 4) + 100000) % 1000003;
   }
   while (%sparks.getCount() > 0)
      %sparks.getObject(0).delete();
   %sparks.delete();
   return %checksum;
}
