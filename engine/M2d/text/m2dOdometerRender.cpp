// Drawing the odometer: the frame picture, then the wheels from the right edge leftward,
// each a window onto its digit column scrolled by the wheel's position.
#include "M2d/text/m2dOdometer.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "platformSDL/glBinding.h"
#include "vgx/vgxDrawPlan.h"
#include "vgx/vgxQuadBatch.h"

#include <algorithm>
#include <vector>

namespace
{
/// Digits overlap their neighbours by this much and sit this far inside the top and
/// bottom edges, in world units.
constexpr F32 DigitOverlap = 0.15f;
constexpr F32 DigitInset = 0.6f;

/// The corners' rounding on their way to pixels stays far below this share of an
/// odometer's width; draws nearer than that to each other count as meeting.
constexpr F32 MeetingMargin = 0.01f;
} // namespace

bool m2dOdometer::hasDigits() const
{
   return mDigitImageB && mDigitImageW && !mWheels.empty();
}

const m2dImageMapDatablock* m2dOdometer::partImage(DrawPart part) const
{
   switch (part)
   {
   case DrawPart::Frame: return mFrameImage;
   case DrawPart::FirstWheel: return hasDigits() ? mDigitImageB : nullptr;
   case DrawPart::OtherWheels: return hasDigits() ? mDigitImageW : nullptr;
   }
   return nullptr;
}

template <class Visit> void m2dOdometer::forEachWheelQuad(DrawPart part, Visit visit) const
{
   const bool firstWheel = part == DrawPart::FirstWheel;
   const U32 end = firstWheel ? 1 : U32(WheelCount);
   const m2dVector* c = getWorldCorners();
   const F32 digitWidth = getPhysics().getSize().x * 0.1428571f;
   const F32 firstOffset = 1.2f * digitWidth;
   const F32 step = digitWidth - DigitOverlap;
   const m2dImageMapRegion& column = mDigitImageB->getImageMapRegion(0);
   for (U32 wheel = firstWheel ? 0 : 1; wheel < end; wheel++)
   {
      const F32 g = firstOffset + F32(wheel) * step;
      const m2dVector corners[4] = {
         m2dVector(c[1].x - g, c[0].y + DigitInset), m2dVector(c[1].x - g + digitWidth, c[1].y + DigitInset),
         m2dVector(c[2].x - g + digitWidth, c[2].y - DigitInset), m2dVector(c[2].x - g, c[3].y - DigitInset)};
      const F32 offset = mWheels[wheel].position;
      visit(corners, m2dImageMapRegion{column.minX, column.minY + offset, column.maxX, column.maxY + offset});
   }
}

void m2dOdometer::addPart(VgxQuadBatch& batch, DrawPart part)
{
   const m2dImageMapDatablock* image = partImage(part);
   if (!image)
      return;
   if (part == DrawPart::Frame)
   {
      m2dAddImageMapQuad(batch, *image, true, true, *this, getWorldCorners(), image->getImageMapRegion(0));
      return;
   }
   // The digit columns repeat as the wheels turn.
   forEachWheelQuad(part, [&](const m2dVector corners[4], const m2dImageMapRegion& region)
                    { m2dAddImageMapQuad(batch, *image, false, false, *this, corners, region); });
}

VgxDrawBox m2dOdometer::partBox(DrawPart part) const
{
   VgxDrawBox box;
   if (part == DrawPart::Frame)
   {
      for (U32 c = 0; c < 4; c++)
         box.include(getWorldCorners()[c].x, getWorldCorners()[c].y);
      return box;
   }
   forEachWheelQuad(part,
                    [&](const m2dVector corners[4], const m2dImageMapRegion&)
                    {
                       for (U32 c = 0; c < 4; c++)
                          box.include(corners[c].x, corners[c].y);
                    });
   return box;
}

void m2dOdometer::finishDraw(const RectF& view, const RectF& clip)
{
   const bool digits = hasDigits();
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

void m2dOdometer::renderObject(const RectF& view, const RectF& clip)
{
   {
      VgxQuadBatch batch;
      for (DrawPart part : {DrawPart::Frame, DrawPart::FirstWheel, DrawPart::OtherWheels})
         addPart(batch, part);
   }
   finishDraw(view, clip);
}

const void* m2dOdometer::getRenderRunKey()
{
   static const char key = 0;
   return hasDebugOverlays() ? nullptr : &key;
}

bool m2dOdometer::getRenderFootprint(VgxDrawBox& box)
{
   // Debug drawing goes where it will.
   if (getRenderRunKey() == nullptr)
      return false;
   for (DrawPart part : {DrawPart::Frame, DrawPart::FirstWheel, DrawPart::OtherWheels})
      if (partImage(part))
         box.include(partBox(part));
   return true;
}

void m2dOdometer::renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view)
{
   // The frames, first wheels and other wheels of odometers apart from each other are
   // drawn together, each under its texture.
   struct PartDraw
   {
      m2dOdometer* odometer;
      DrawPart part;
      U32 pass;
   };
   std::vector<PartDraw> draws;
   std::vector<VgxQuadState> kinds;
   VgxDrawPlan plan;
   for (U32 i = 0; i < count; ++i)
   {
      m2dOdometer& odometer = *static_cast<m2dOdometer*>(objects[i]);
      const F32 margin = odometer.getPhysics().getSize().x * MeetingMargin;
      U32 next = 0;
      for (DrawPart part : {DrawPart::Frame, DrawPart::FirstWheel, DrawPart::OtherWheels})
      {
         const m2dImageMapDatablock* image = odometer.partImage(part);
         if (!image)
            continue;
         const bool clamp = part == DrawPart::Frame;
         const VgxQuadState state = m2dImageMapQuadState(*image, clamp, clamp, odometer);
         auto kind = std::find(kinds.begin(), kinds.end(), state);
         if (kind == kinds.end())
            kind = kinds.insert(kinds.end(), state);
         const U32 pass = plan.place(U32(kind - kinds.begin()) + 1, odometer.partBox(part), margin, next);
         draws.push_back({&odometer, part, pass});
         next = pass + 1;
      }
   }
   {
      VgxQuadBatch batch;
      for (U32 pass = 0; pass < plan.passCount(); ++pass)
         for (const PartDraw& draw : draws)
            if (draw.pass == pass)
               draw.odometer->addPart(batch, draw.part);
   }
   for (U32 i = 0; i < count; ++i)
      static_cast<m2dOdometer*>(objects[i])->finishDraw(view, clips[i]);
}
