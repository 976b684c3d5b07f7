// Ships steered toward way points: small methods calling each other on three fields.
function Ship::offset(%this, %axis, %target)
{
   switch (%axis)
   {
      case 0:
         return %target - %this.x;
      case 1:
         return %target - %this.y;
      default:
         return %target - %this.z;
   }
}

function clampStep(%value, %limit)
{
   if (%value > %limit)
      return %limit;
   if (%value < -%limit)
      return -%limit;
   return %value;
}

function Ship::steer(%this, %tx, %ty, %tz)
{
   %this.x += clampStep(%this.offset(0, %tx), %this.speed);
   %this.y += clampStep(%this.offset(1, %ty), %this.speed);
   %this.z += clampStep(%this.offset(2, %tz), %this.speed);
   return mAbs(%this.offset(0, %tx)) + mAbs(%this.offset(1, %ty)) + mAbs(%this.offset(2, %tz));
}

function run()
{
   for (%s = 0; %s < 20; %s++)
      %ship[%s] = new ScriptObject() { class = "Ship"; x = %s * 5; y = 0; z = 100 - %s; speed = 1 + %s % 4; };
   %checksum = 0;
   for (%step = 0; %step < 500; %step++)
   {
      %tx = (%step * 7) % 64;
      %ty = (%step * 11) % 64;
      %tz = (%step * 13) % 64;
      for (%s = 0; %s < 20; %s++)
         %checksum = (%checksum * 3 + %ship[%s].steer(%tx, %ty, %tz)) % 1000003;
   }
   for (%s = 0; %s < 20; %s++)
      %ship[%s].delete();
   return %checksum;
}
