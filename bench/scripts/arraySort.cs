// Insertion sort of a global array.
function run()
{
   %count = 600;
   %seed = 12345;
   for (%i = 0; %i < %count; %i++)
   {
      %seed = (%seed * 1103 + 12345) % 65536;
      $list[%i] = %seed;
   }
   for (%i = 1; %i < %count; %i++)
   {
      %value = $list[%i];
      %j = %i - 1;
      while (%j >= 0 && $list[%j] > %value)
      {
         $list[%j + 1] = $list[%j];
         %j--;
      }
      $list[%j + 1] = %value;
   }
   %checksum = 0;
   for (%i = 0; %i < %count; %i += 7)
      %checksum = (%checksum * 31 + $list[%i]) % 1000003;
   return %checksum;
}
