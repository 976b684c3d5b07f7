// The animation datablock's fields and the frame list it builds when it registers.
#include "M2d/sprites/m2dAnimationDatablock.h"

#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/scriptConversions.h"

#include <cmath>

// Makes the animation datablock known to the console and turns its script fields into the frame
// list that controllers play. onAdd checks the image map, then the time, then has
// calculateAnimation build the list from the image map's frame count. The datablock is marked
// valid only after all three succeed.
IMPLEMENT_CO_DATABLOCK_V1(m2dAnimationDatablock);

bool m2dIsUsableAnimationTime(F32 seconds)
{
   // The finite test is needed beside the comparison, because infinity is also above zero.
   return std::isfinite(seconds) && seconds > 0.0f;
}

void m2dAnimationDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef m2dAnimationDatablock Self;
   addField("imageMap", Typem2dDatablockPtr, Offset(mImageMap, Self));
   addField("animationFrames", TypeString, Offset(mAnimationFrames, Self));
   addField("animationTime", TypeF32, Offset(mAnimationTime, Self));
   addField("animationCycle", TypeBool, Offset(mAnimationCycle, Self));
   addField("randomStart", TypeBool, Offset(mRandomStart, Self));
}

m2dImageMapDatablock* m2dAnimationDatablock::getImageMap() const
{
   // The field holds a base datablock pointer, so the type and usability are checked at each call
   // and callers must handle null.
   return m2dUsableDatablock<m2dImageMapDatablock>(mImageMap);
}

bool m2dAnimationDatablock::onAdd()
{
   // Cleared first, so each early return below leaves the datablock invalid.
   setValid(false);
   const m2dImageMapDatablock* imageMap = getImageMap();
   if (!imageMap)
   {
      mImageMap = nullptr;
      Con::warnf("m2dAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! (%s)",
                 getIdString());
      return false;
   }
   if (!m2dIsUsableAnimationTime(mAnimationTime))
   {
      Con::warnf("m2dAnimationDatablock::onAdd() - Invalid animationTime for animation (%s); it must be above zero!",
                 getName());
      return false;
   }
   if (!calculateAnimation(*imageMap))
      return false;
   setValid(true);
   return Parent::onAdd();
}

bool m2dAnimationDatablock::calculateAnimation(const m2dImageMapDatablock& imageMap)
{
   // Without this a second call would append to the earlier list.
   mFrames.clear();
   const U32 frameCount = imageMap.getImageMapFrameCount();
   const U32 listed = m2dGetStringElementCount(mAnimationFrames);
   // An empty field means the whole image map in order: four frames give 0, 1, 2, 3. A map without
   // frames fails.
   if (listed == 0)
   {
      for (U32 frame = 0; frame < frameCount; ++frame)
         mFrames.push_back(frame);
      return !mFrames.empty();
   }
   for (U32 i = 0; i < listed; ++i)
   {
      const S32 frame = scriptAtoi(m2dGetStringElement(mAnimationFrames, i));
      // The cast lets one comparison reject negatives too, since -1 becomes 4294967295. With four
      // frames, the entries 0, 5, 2 leave 0 and 2; order and duplicates are kept.
      if (U32(frame) < frameCount)
         mFrames.push_back(U32(frame));
      else
         Con::printf("m2dAnimationDatablock::calculateAnimation() - Skipping invalid frame #%d for animation (%s) "
                     "using imageMap (%s) which only has frame(s) #0 to #%d!",
                     frame, getName(), imageMap.getName(), S32(frameCount) - 1);
   }
   // Bad entries are only skipped, so the datablock fails just when none is left.
   if (mFrames.empty())
   {
      Con::warnf("m2dAnimationController::calculateAnimation() - Invalid m2dAnimationDatablock datablock (%s) - "
                 "Animation has no valid frames!",
                 getName());
      return false;
   }
   return true;
}
