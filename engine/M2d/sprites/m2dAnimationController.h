#pragma once
// m2dAnimationController: the frame-animation player that animated sprites, particles
// and animated tiles embed. It plays a named m2dAnimationDatablock, or a "dynamic"
// animation given directly as image map, frame list and time; it advances with the
// elapsed time and offers the current frame's texture region and texture. A
// non-looping animation with auto-restore plays the previous datablock animation
// again when it ends. It is saved as its own tagged level ("2DAC").
#include "M2d/sprites/m2dAnimationDatablock.h"
#include "M2d/scene/m2dDatablockLock.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/files/m2dStreamScheme.h"
#include "vgx/gTexManager.h"

class m2dAnimationController
{
public:
   m2dAnimationController() = default;
   m2dAnimationController(const m2dAnimationController&) = delete;
   m2dAnimationController& operator=(const m2dAnimationController&) = delete;

   /// Plays the animation datablock of that name; false, and the play before goes on,
   /// when it cannot be played.
   bool playAnimation(const char* name, bool autoRestore);
   /// Plays frames of a CELL image map; frameList holds frame numbers separated by
   /// single blanks.
   bool playDynamicAnimation(const char* imageMapName, const char* frameList, F32 animationTime, bool cycle,
                             bool randomStart, bool autoRestore);
   /// Advances the play and refreshes the frame and the finished flag.
   void updateAnimation(F32 elapsed);
   /// Ends the play where it is; the frame shown stays.
   void stopAnimation();

   bool isFinished() const { return mFinished; }
   /// The last datablock animation started (a dynamic play leaves it).
   const char* getCurrentAnimationName() const { return mCurrentAnimationName; }
   /// The datablock animation playing (or last played), when it still exists.
   m2dAnimationDatablock* getAnimationDatablock() const { return mAnimationDatablock; }
   /// Seconds since the start of the play; 0 restarts it.
   void setCurrentTime(F32 seconds) { mCurrentTime = seconds; }
   /// The position in the playing frame list.
   U32 getFrameIndex() const { return mFrameIndex; }
   const m2dImageMapRegion& getFrameRegion() const { return mFrameRegion; }
   TextureHandle getTexture() const { return mTexture; }

   /// The "2DAC" level: a finished play, or the datablock animation to start again.
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   bool saveStream(Stream& stream, U32 serial, U32 index);

private:
   friend struct m2dAnimationControllerStreamBody;

   /// What playing starts alike for both kinds.
   void startPlay(m2dImageMapDatablock& imageMap, U32 frameCount, F32 animationTime, bool randomStart,
                  bool autoRestore);
   /// The frames and image map of the kind of animation playing; null when it is gone.
   const Vector<U32>* activeFrames() const;
   m2dImageMapDatablock* activeImageMap() const;

   SimObjectPtr<m2dAnimationDatablock> mAnimationDatablock;
   const char* mPreviousAnimationName = "";
   const char* mCurrentAnimationName = "";
   U32 mFrameIndex = 0;
   m2dImageMapRegion mFrameRegion;
   TextureHandle mTexture;
   U32 mLastFrameIndex = 0;
   F32 mCurrentTime = 0.0f;
   F32 mWrappedTime = 0.0f;
   F32 mTotalTime = 0.0f;
   F32 mFrameInterval = 1.0f;
   bool mAutoRestore = false;
   bool mFinished = true;
   U32 mLastBadFrame = 0;
   bool mUsesDatablock = true;
   Vector<U32> mDynamicFrames;
   bool mDynamicCycle = false;
   m2dDatablockLock<m2dImageMapDatablock> mDatablockImageMap;
   m2dDatablockLock<m2dImageMapDatablock> mDynamicImageMap;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DAC"), 1};
};
