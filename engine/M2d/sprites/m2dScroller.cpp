// The scroller's configuration, its image map, repeats and speeds, and the scroll
// position advancing with the scene's time.
#include "M2d/sprites/m2dScroller.h"

#include "M2d/scene/m2dMath.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

#include <cmath>

IMPLEMENT_CO_DATABLOCK_V1(m2dScrollerDatablock);
IMPLEMENT_CONOBJECT(m2dScroller);

namespace
{
/// A texture offset wrapped into (−1, 1); its sign follows the movement.
F32 wrapOffset(F32 offset)
{
   // fmod keeps the sign of its first argument: 1.25 becomes 0.25 and −1.25 becomes −0.25.
   // Dropping whole repeats leaves a wrapped texture looking the same and keeps the offset from
   // growing with time.
   return std::fmod(offset, 1.0f);
}
} // namespace

void m2dScrollerDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef m2dScrollerDatablock Self;
   addField("imageMap", Typem2dImageMapDatablock, Offset(mImageMap, Self));
   addField("repeatX", TypeF32, Offset(mRepeatX, Self));
   addField("repeatY", TypeF32, Offset(mRepeatY, Self));
   addField("scrollX", TypeF32, Offset(mScrollX, Self));
   addField("scrollY", TypeF32, Offset(mScrollY, Self));
}

bool m2dScroller::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Taken here only: a later change to the datablock leaves the scroller as it is.
   const auto* config = dynamic_cast<const m2dScrollerDatablock*>(getConfigDatablock());
   // A scroller without a scroller datablock is still added, with the values it already has.
   if (!config)
      return true;
   if (!config->isValid())
   {
      Con::warnf("m2dScroller::onAdd() - m2dScroller Datablock is invalid! (%s)", getIdString());
      return false;
   }
   // An empty name skips the call, and its result is not checked: a name that is refused warns,
   // but the scroller is still added.
   if (*config->mImageMap)
      setImageMap(config->mImageMap);
   setRepeat(config->mRepeatX, config->mRepeatY);
   setScroll(config->mScrollX, config->mScrollY);
   return true;
}

void m2dScroller::onRemove()
{
   Parent::onRemove();
   mImageMap.release();
}

bool m2dScroller::setImageMap(const char* name)
{
   m2dImageMapDatablock* imageMap = m2dUsableDatablock<m2dImageMapDatablock>(Sim::findObject(name));
   if (!imageMap)
   {
      Con::warnf("m2dScroller::setImageMap() - Invalid m2dImageMapDatablock datablock (%s)", name);
      return false;
   }
   // Drawing repeats the image by running texture coordinates past the texture's edge, which
   // repeats the whole texture and not one frame within it.
   if (imageMap->getImageMapMode() != m2dImageMapDatablock::Full)
   {
      Con::warnf("m2dScroller::setImageMap() - m2dImageMapDatablock datablock *must* be in FULL mode! (%s)", name);
      return false;
   }
   mImageMap.hold(imageMap);
   return true;
}

void m2dScroller::setRepeat(F32 x, F32 y)
{
   if (std::fabs(x) < MinRepeat || std::fabs(y) < MinRepeat)
      Con::warnf("m2dScroller::setRepeat() - Repeats must be greater than zero!");
   mRepeatX = x > MinRepeat ? x : MinRepeat;
   mRepeatY = y > MinRepeat ? y : MinRepeat;
}

void m2dScroller::setScrollPolar(F32 angle, F32 speed)
{
   // Whole turns are dropped first, so 450 degrees acts as 90, which gives (speed, 0); 0 degrees
   // gives (0, −speed).
   const F32 radians = m2dDegreesToRadians(std::fmod(angle, 360.0f));
   mSpeedX = speed * std::sin(radians);
   mSpeedY = -(speed * std::cos(radians));
}

void m2dScroller::setScrollPosition(F32 x, F32 y)
{
   const m2dVector& size = getPhysics().getSize();
   // Replaces the offset instead of adding to it. With 2 repeats over a width of 100, an x of 75
   // gives 1.5, wrapped to 0.5. A later change of size or repeats does not work the offset out
   // again.
   mPositionX = wrapOffset(mRepeatX / size.x * x);
   mPositionY = wrapOffset(mRepeatY / size.y * y);
}

void m2dScroller::updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats)
{
   // Without an image map the position stands still, while the scene object's own update below
   // runs either way.
   if (mImageMap.get())
   {
      const m2dVector& size = getPhysics().getSize();
      // Repeats divided by size turn world distance into texture offset. With 2 repeats over a
      // width of 100, a speed of 25 for 0.5 seconds adds 0.25, so an offset of 0.9 becomes 1.15
      // and wraps to 0.15.
      mPositionX = wrapOffset(mRepeatX / size.x * mSpeedX * elapsed + mPositionX);
      mPositionY = wrapOffset(mRepeatY / size.y * mSpeedY * elapsed + mPositionY);
   }
   Parent::updateObject(sceneTime, elapsed, stats);
}
