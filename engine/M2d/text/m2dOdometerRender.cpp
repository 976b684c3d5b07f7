// Drawing the odometer: the frame picture, then the wheels from the right edge leftward,
// each a window onto its digit column scrolled by the wheel's position.
#include "M2d/text/m2dOdometer.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "platformSDL/glBinding.h"
#include "vgx/vgxQuadBatch.h"

namespace
{
/// Digits overlap their neighbours by this much and sit this far inside the top and
/// bottom edges, in world units.
constexpr F32 DigitOverlap = 0.15f;
constexpr F32 DigitInset = 0.6f;
} // namespace

void m2dOdometer::renderObject(const RectF& view, const RectF& clip)
{
   const bool digits = mDigitImageB && mDigitImageW && !mWheels.empty();
   {
      VgxQuadBatch batch;
      if (mFrameImage)
         m2dAddImageMapQuad(batch, *mFrameImage, true, true, *this, getWorldCorners(),
                            mFrameImage->getImageMapRegion(0));
      if (digits)
         addDigits(batch);
   }
   if (mFrameImage || digits)
      glDisable(GL_TEXTURE_2D);
   if (digits)
   {
      // The digit columns repeat only while the wheels are drawn.
      mDigitImageB->bindTexture(true, true);
      mDigitImageW->bindTexture(true, true);
   }
   resetBlendOptions();
   Parent::renderObject(view, clip);
}

void m2dOdometer::addDigits(VgxQuadBatch& batch)
{
   const m2dVector* c = getWorldCorners();
   const m2dImageMapRegion& region = mDigitImageB->getImageMapRegion(0);
   const F32 digitWidth = getPhysics().getSize().x * 0.1428571f;
   const F32 firstOffset = 1.2f * digitWidth;
   const F32 step = digitWidth - DigitOverlap;
   for (U32 i = 0; i < WheelCount; i++)
   {
      const F32 g = firstOffset + F32(i) * step;
      const m2dVector corners[4] = {
         m2dVector(c[1].x - g, c[0].y + DigitInset),
         m2dVector(c[1].x - g + digitWidth, c[1].y + DigitInset),
         m2dVector(c[2].x - g + digitWidth, c[2].y - DigitInset),
         m2dVector(c[2].x - g, c[3].y - DigitInset),
      };
      const F32 offset = mWheels[i].position;
      m2dAddImageMapQuad(batch, i == 0 ? *mDigitImageB : *mDigitImageW, false, false, *this, corners,
                         {region.minX, region.minY + offset, region.maxX, region.maxY + offset});
   }
}
