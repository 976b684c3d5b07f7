// The odometer's wheels: setting a number, and the spin of the rightmost wheel with
// the carries it starts.
#include "M2d/text/m2dOdometer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(m2dOdometer);

namespace
{
/// A wheel this far through a turn carries into the next one.
constexpr F32 CarryPoint = 0.92f;
/// World units of height for which the spinning wheel turns once a second.
constexpr F32 SpinHeight = 6.0f;

F32 fractionalPart(F32 position)
{
   return std::fmod(position, 1.0f);
}
} // namespace

m2dOdometer::~m2dOdometer()
{
   releaseImages();
}

bool m2dOdometer::onAdd()
{
   if (!Parent::onAdd())
      return false;
   initDigits();
   setNumber(mCurrentNumber, false);
   return true;
}

void m2dOdometer::onRemove()
{
   Parent::onRemove();
   mWheels.clear();
   releaseImages();
}

void m2dOdometer::initDigits()
{
   mWheels.clear();
   for (U32 i = 0; i < WheelCount; i++)
      mWheels.push_back(OdometerDigit());
}

SimObjectPtr<m2dImageMapDatablock>& m2dOdometer::imageSlot(Image image)
{
   switch (image)
   {
   case Image::Frame:
      return mFrameImage;
   case Image::DigitW:
      return mDigitImageW;
   default:
      return mDigitImageB;
   }
}

bool m2dOdometer::setImage(Image image, SimObject* imageMap)
{
   m2dImageMapDatablock* datablock = m2dUsableDatablock<m2dImageMapDatablock>(imageMap);
   if (!datablock)
      return false;
   SimObjectPtr<m2dImageMapDatablock>& slot = imageSlot(image);
   if (slot && slot->getLockCount())
      slot->unlock();
   slot = datablock;
   datablock->lock();
   return true;
}

void m2dOdometer::releaseImages()
{
   for (Image image : {Image::Frame, Image::DigitW, Image::DigitB})
   {
      // Forgotten as well, so a later change cannot give the same lock back twice.
      SimObjectPtr<m2dImageMapDatablock>& slot = imageSlot(image);
      if (slot && slot->getLockCount())
         slot->unlock();
      slot = nullptr;
   }
}

F32 m2dOdometer::digitTop(S32 digit) const
{
   return mDigitImageB->getImageMapRegion(digit).minY;
}

void m2dOdometer::setNumber(S32 n, bool destinationOnly)
{
   if (!mDigitImageB || !mDigitImageW || mWheels.empty())
      return;
   mDestination = n;
   if (destinationOnly)
      return;
   mCurrentNumber = n;
   char text[16];
   std::snprintf(text, sizeof(text), "%d", n);
   U32 length = U32(std::strlen(text));
   if (length > ShownDigits)
      length = ShownDigits;
   for (U32 i = 0; i < length; i++)
   {
      const char character = text[length - 1 - i];
      OdometerDigit& wheel = mWheels[i + 1];
      wheel.value = character == '-' ? 0 : character - '0';
      wheel.position = wheel.target = digitTop(wheel.value);
   }
}

void m2dOdometer::startRoll(OdometerDigit& wheel)
{
   wheel.value = (wheel.value + 1) % 10;
   wheel.rolling = true;
   wheel.target = digitTop(wheel.value);
}

void m2dOdometer::rollDigit(U32 index, F32 elapsed)
{
   OdometerDigit& wheel = mWheels[index];
   if (!wheel.rolling)
      return;
   const F32 position = wheel.position + 1.0f / getPhysics().getSize().y * elapsed;
   const F32 fraction = fractionalPart(position);
   if (fraction > CarryPoint && index + 1 < WheelCount && !mWheels[index + 1].rolling)
      startRoll(mWheels[index + 1]);
   wheel.position = fraction;
   // A roll to 0 ends where the column wraps; any other where its digit begins.
   const bool arrived = wheel.value == 0 ? fraction < position : fraction >= wheel.target;
   if (arrived)
   {
      wheel.rolling = false;
      wheel.position = wheel.target;
   }
}

void m2dOdometer::updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats)
{
   const F32 height = getPhysics().getSize().y;
   // Without height the wheels have no speed to turn at.
   if (!mWheels.empty() && mDigitImageB && height > 0.0f)
   {
      if (U32(mCurrentNumber) < U32(mDestination))
      {
         OdometerDigit& spinner = mWheels[0];
         const F32 position = spinner.position + SpinHeight / height * elapsed;
         const F32 fraction = fractionalPart(position);
         if (fraction > CarryPoint && !mWheels[1].rolling)
            startRoll(mWheels[1]);
         if (fraction < position)
            mCurrentNumber = S32(U32(mCurrentNumber) + 1);
         spinner.position = fraction;
      }
      for (U32 i = 1; i < WheelCount; i++)
         rollDigit(i, elapsed);
   }
   Parent::updateObject(sceneTime, elapsed, stats);
}
