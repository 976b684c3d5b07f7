// Playing frame animations: starting a datablock or dynamic animation, advancing it,
// and the controller's "2DAC" stream level.
#include "M2d/sprites/m2dAnimationController.h"

#include "console/console.h"
#include "console/core/stringUnit.h"
#include "console/objects/simBase.h"
#include "core/stringTable.h"
#include "math/mRandom.h"
#include "platform/scriptConversions.h"

#include <cmath>

namespace
{
/// A random start draws once from the scene's generator, within the pass.
F32 startTime(bool randomStart, F32 animationTime)
{
   // The factor keeps a random start short of the full pass, so a non-looping play is not finished
   // by its very first update: for 2 seconds the start stays at or below about 1.998. Without a
   // random start no number is drawn, which leaves the generator's sequence untouched.
   return randomStart ? gSceneRandom.randF() * (animationTime * 0.999f) : 0.0f;
}
} // namespace

// Makes every check before it changes a member, so a refused call leaves the current play alone.
// Besides outside callers, updateAnimation uses it to restore the previous animation and the
// stream code to start the loaded one.
bool m2dAnimationController::playAnimation(const char* name, bool autoRestore)
{
   // An empty name is refused without a warning; a restore with no previous animation ends here.
   if (!name || !*name)
      return false;
   m2dAnimationDatablock* animation = m2dUsableDatablock<m2dAnimationDatablock>(Sim::findObject(name));
   if (!animation)
   {
      Con::warnf("m2dAnimationController::playAnimation() - Invalid m2dAnimationDatablock datablock (%s)", name);
      return false;
   }
   if (animation->getFrames().empty())
   {
      Con::warnf("m2dAnimationController::playAnimation() - Cannot play m2dAnimationDatablock datablock (%s) - "
                 "Animation has no frames!",
                 name);
      return false;
   }
   m2dImageMapDatablock* imageMap = animation->getImageMap();
   if (!imageMap)
   {
      Con::warnf("m2dAnimationController::playAnimation() - Animation doesn't have a valid imageMap datablock! (%s)",
                 name);
      return false;
   }
   // During a restore, name is the old value of mPreviousAnimationName. The pointer was passed by
   // value, so overwriting the member here does not disturb it. Playing A, then B with
   // auto-restore, ends with A as the current name and B as the previous one.
   if (m2dUsableDatablock<m2dAnimationDatablock>(mAnimationDatablock))
      mPreviousAnimationName = mCurrentAnimationName;
   mUsesDatablock = true;
   // The members keep bare pointers, so the name is interned to outlive the caller's buffer.
   mCurrentAnimationName = StringTable->insert(name);
   mAnimationDatablock = animation;
   mDatablockImageMap.hold(imageMap);
   startPlay(*imageMap, animation->getFrames().size(), animation->getAnimationTime(), animation->getRandomStart(),
             autoRestore);
   return true;
}

// Follows the same pattern as playAnimation: all checks come first, and the members change only
// once the request is accepted.
bool m2dAnimationController::playDynamicAnimation(const char* imageMapName, const char* frameList,
                                                  F32 animationTime, bool cycle, bool randomStart, bool autoRestore)
{
   if (!imageMapName || !*imageMapName || !frameList || !*frameList)
      return false;
   m2dImageMapDatablock* imageMap = m2dUsableDatablock<m2dImageMapDatablock>(Sim::findObject(imageMapName));
   if (!imageMap)
   {
      Con::warnf("m2dAnimationController::playDynamicAnimation() - Invalid m2dImageMapDatablock datablock (%s)",
                 imageMapName);
      return false;
   }
   if (imageMap->getImageMapMode() != m2dImageMapDatablock::Cell)
   {
      Con::warnf("m2dAnimationController::playDynamicAnimation() - Image Map (%s) Mode Invalid (Must be Cell)",
                 imageMapName);
      return false;
   }
   const U32 count = StringUnit::getUnitCount(frameList, " ");
   if (imageMap->getImageMapFrameCount() < count)
   {
      Con::warnf("m2dAnimationController::playDynamicAnimation() - Image Map Frames (%s) out of range, ImageMap has "
                 "(%d) frames.",
                 frameList, S32(imageMap->getImageMapFrameCount()));
      return false;
   }
   // startPlay derives the frame interval from this time and updateAnimation divides by that
   // interval, so zero, negative and non-finite times have to stop here.
   if (!m2dIsUsableAnimationTime(animationTime))
   {
      Con::warnf("m2dAnimationController::playDynamicAnimation() - Invalid animationTime (%g); it must be above zero!",
                 animationTime);
      return false;
   }
   // Read into a list of its own: a rejected list must not change the frames playing.
   Vector<U32> frames;
   for (U32 i = 0; i < count; ++i)
   {
      const char* unit = StringUnit::getUnit(frameList, i, " ").text;
      // Two blanks in a row produce an empty unit, so a list with a doubled blank after its first
      // number is refused at index 1.
      if (!*unit)
      {
         Con::warnf("m2dAnimationController::playDynamicAnimation() - Invalid Frame in List (%d)", S32(i));
         return false;
      }
      frames.push_back(U32(scriptAtoi(unit)));
   }
   mDynamicFrames = frames;
   // Switches activeFrames, activeImageMap and the loop test over to the dynamic members together.
   mUsesDatablock = false;
   mDynamicImageMap.hold(imageMap);
   mDynamicCycle = cycle;
   startPlay(*imageMap, count, animationTime, randomStart, autoRestore);
   return true;
}

// Needs a frameCount of at least 1: it is a divisor, and 0 would wrap mLastFrameIndex round to the
// largest U32.
void m2dAnimationController::startPlay(m2dImageMapDatablock& imageMap, U32 frameCount, F32 animationTime,
                                       bool randomStart, bool autoRestore)
{
   mLastFrameIndex = frameCount - 1;
   mTexture = imageMap.getImageMapTexture();
   mTotalTime = animationTime;
   // Four frames over 2 seconds give 0.5 seconds a frame and a last index of 3.
   mFrameInterval = animationTime / F32(frameCount);
   mCurrentTime = startTime(randomStart, animationTime);
   // Index 0 cannot be out of range in a non-empty list, so 0 means that no bad frame has been
   // reported for this play.
   mLastBadFrame = 0;
   mAutoRestore = autoRestore;
   mFinished = false;
   // A step of zero picks the starting frame and its region right away, before the next regular
   // update. It has to come after mFinished is cleared, because updateAnimation returns at once
   // for a finished play.
   updateAnimation(0.0f);
}

const Vector<U32>* m2dAnimationController::activeFrames() const
{
   // The dynamic list is only of use with its image map, so it counts as gone when the map is.
   if (!mUsesDatablock)
      return mDynamicImageMap.get() ? &mDynamicFrames : nullptr;
   // The object pointer turns null when the datablock is deleted, which is why callers test the
   // result.
   return mAnimationDatablock ? &mAnimationDatablock->getFrames() : nullptr;
}

m2dImageMapDatablock* m2dAnimationController::activeImageMap() const
{
   return mUsesDatablock ? mDatablockImageMap.get() : mDynamicImageMap.get();
}

void m2dAnimationController::updateAnimation(F32 elapsed)
{
   if (mFinished || !activeFrames() || !activeImageMap())
      return;
   mCurrentTime += elapsed;
   // mAnimationDatablock can be dereferenced here because activeFrames returned non-null above.
   const bool loop = mUsesDatablock ? mAnimationDatablock->getCycle() : mDynamicCycle;
   if (!loop && mCurrentTime >= mTotalTime)
   {
      // Set before the restore, because a successful playAnimation clears it again through
      // startPlay; a restore that fails leaves the play finished.
      mFinished = true;
      // Passing false keeps the restored animation from restoring another in turn. Without a
      // restore the time goes back by one interval so that the last frame stays up: for four
      // frames over 2 seconds it becomes 1.5, and 1.5 / 0.5 is index 3. Left at 2.0 it would wrap
      // to 0 and show the first frame.
      if (mAutoRestore)
         playAnimation(mPreviousAnimationName, false);
      else
         mCurrentTime = mTotalTime - mFrameInterval;
   }
   // A restore may have switched to the other kind of animation, or found it gone.
   const Vector<U32>* frames = activeFrames();
   const m2dImageMapDatablock* imageMap = activeImageMap();
   if (!frames || !imageMap)
      return;
   // mCurrentTime itself keeps growing in a loop and only this copy is wrapped: 2.75 seconds into
   // a 2 second pass gives 0.75, which at 0.5 seconds a frame is index 1.
   mWrappedTime = std::fmod(mCurrentTime, mTotalTime);
   // Through 64 bits: a negative time gives an index out of range rather than undefined.
   const U32 frameIndex = U32(S64(mWrappedTime / mFrameInterval));
   // mLastFrameIndex was fixed when the play started, while frames may point at the datablock's
   // own list, so the index is checked against both before it is used.
   if (frameIndex > mLastFrameIndex || frameIndex >= frames->size())
   {
      // Warns once for a bad index rather than at every update that meets it. The frame and region
      // shown before stay in place.
      if (frameIndex != mLastBadFrame)
      {
         Con::warnf("m2dAnimationController::updateAnimation() - Invalid Frame#%d Selected for Animation",
                    S32(frameIndex));
         mLastBadFrame = frameIndex;
      }
      return;
   }
   mFrameIndex = frameIndex;
   // frameIndex is a position in the list; the entry there is the image map's frame number.
   mFrameRegion = imageMap->getImageMapRegion(S32((*frames)[frameIndex]));
}

// Later updates return early on mFinished, so a stop does not set off the auto-restore, which
// happens only when the time runs out in updateAnimation.
void m2dAnimationController::stopAnimation()
{
   mCurrentTime = 0.0f;
   mFinished = true;
}

//------------------------------------------------------------------------------
// The "2DAC" level

/// Reads and writes the controller's level; a friend of m2dAnimationController.
struct m2dAnimationControllerStreamBody
{
   // The layout depends on the values read: a finished play has only its flag, and the previous
   // name is present only when auto-restore is set. Any change here must be matched in save.
   static bool load(m2dAnimationController& controller, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&,
                    bool)
   {
      m2dFieldReader read(stream);
      bool finished = true;
      if (!read(finished).ok())
         return false;
      controller.mFinished = finished;
      if (finished)
         return true;
      bool autoRestore = false;
      const char* previous = "";
      const char* current = "";
      read(autoRestore);
      if (autoRestore)
         read.name(previous);
      read.name(current);
      // One check covers the reads above, and it comes before the names are used.
      if (!read.ok())
         return false;
      // Set before playing. In a new controller no animation datablock is in place yet, so
      // playAnimation does not replace this name and a later restore can find it.
      controller.mPreviousAnimationName = previous;
      // The result is ignored on purpose of the stream: an animation that cannot be played does
      // not fail the load. The play begins anew, as the elapsed time is not part of the level.
      controller.playAnimation(current, autoRestore);
      return true;
   }

   static bool save(m2dAnimationController& controller, Stream& stream, U32, U32)
   {
      m2dFieldWriter write(stream);
      write(controller.mFinished);
      // Nothing follows the flag of a finished play, and load stops reading at the same point.
      if (controller.mFinished)
         return write.ok();
      write(controller.mAutoRestore);
      if (controller.mAutoRestore)
         write.name(controller.mPreviousAnimationName);
      return write.name(controller.mCurrentAnimationName).ok();
   }
};

namespace
{
// The 1 is the version the controller's mStreamLevel is constructed with.
const m2dStreamHandler<m2dAnimationController> ControllerStreamHandlers[] = {
   {1, false, m2dAnimationControllerStreamBody::load, m2dAnimationControllerStreamBody::save},
};
const m2dStreamTable<m2dAnimationController> ControllerStreamTable{"m2dAnimationController",
                                                                   ControllerStreamHandlers};
} // namespace

bool m2dAnimationController::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects,
                                        bool copy)
{
   return m2dLoadStreamLevel(ControllerStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}

bool m2dAnimationController::saveStream(Stream& stream, U32 serial, U32 index)
{
   return m2dSaveStreamOnce(ControllerStreamTable, mStreamLevel, *this, stream, serial, index);
}
