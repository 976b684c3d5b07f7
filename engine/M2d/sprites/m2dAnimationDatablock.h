#pragma once
// m2dAnimationDatablock: a named frame animation declared by script: frames of one
// image map shown one after another over a pass of animationTime seconds, looping or
// not, optionally from a random point. Registration checks the frames against the
// image map and keeps the list the controllers play.
#include "M2d/scene/m2dBaseDatablock.h"
#include "core/tVector.h"

class m2dImageMapDatablock;

class m2dAnimationDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   m2dAnimationDatablock() : m2dBaseDatablock(false) {}

   /// Registers only an animation with an image map, a usable time and frames.
   bool onAdd() override;
   static void initPersistFields();

   m2dImageMapDatablock* getImageMap() const;
   const Vector<U32>& getFrames() const { return mFrames; }
   F32 getAnimationTime() const { return mAnimationTime; }
   bool getCycle() const { return mAnimationCycle; }
   bool getRandomStart() const { return mRandomStart; }

   DECLARE_CONOBJECT(m2dAnimationDatablock);

private:
   /// Builds the frame list; false, with a message, when nothing can be played.
   bool calculateAnimation(const m2dImageMapDatablock& imageMap);

   // Script-visible fields.
   SimObjectPtr<m2dBaseDatablock> mImageMap;
   const char* mAnimationFrames = "";
   F32 mAnimationTime = 1.0f;
   bool mAnimationCycle = true;
   bool mRandomStart = false;

   Vector<U32> mFrames;
};

/// A pass must last a positive, finite time: anything else divides by zero or picks
/// frames from NaN.
bool m2dIsUsableAnimationTime(F32 seconds);
