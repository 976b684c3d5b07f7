// Engine math functions called in a loop.
function run()
{
   %sum = 0;
   %above = 0;
   for (%i = 0; %i < 30000; %i++)
   {
      %x = %i * 0.25;
      %r = %i % 1000;
      %sum = (%sum + mFloor(%x) - mCeil(%x / 3) + mAbs(%x - 3000) + mSqrt(%r * %r) + mPow(2, %i % 12)) % 1000003;
      if (mSin(%i) > 0)
         %above++;
   }
   return %sum + %above;
}
