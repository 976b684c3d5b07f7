#pragma once
// m2dScroller: a scene object whose quad is filled with an image repeated a number of
// times each way, sliding across the quad at a constant speed and wrapping around
// (backgrounds, water, conveyors). The object stays put; only the texture coordinates
// move. m2dScrollerDatablock gives the image map, repeats and speeds taken once, when
// the scroller is added.
#include "M2d/scene/m2dDatablockLock.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneObjectDatablock.h"

class m2dScrollerDatablock : public m2dSceneObjectDatablock
{
   typedef m2dSceneObjectDatablock Parent;

public:
   static void initPersistFields();

   const char* mImageMap = "";
   F32 mRepeatX = 1.0f;
   F32 mRepeatY = 1.0f;
   F32 mScrollX = 0.0f;
   F32 mScrollY = 0.0f;

   DECLARE_CONOBJECT(m2dScrollerDatablock);
};

class m2dScroller : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   /// Repeats are never below this.
   static constexpr F32 MinRepeat = 0.00001f;

   bool onAdd() override;
   void onRemove() override;
   void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   /// The scroller's "2DSC" block (repeats, speeds and image map name) follows the
   /// scene object's; the scroll position is not kept.
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;

   /// Only a valid image map in FULL mode; false, keeping the one before, otherwise.
   bool setImageMap(const char* name);
   /// Warns about repeats near zero; stores each raised to at least MinRepeat.
   void setRepeat(F32 x, F32 y);
   /// World units per second.
   void setScroll(F32 x, F32 y)
   {
      mSpeedX = x;
      mSpeedY = y;
   }
   /// A heading in degrees (0 towards negative y, clockwise) and a speed.
   void setScrollPolar(F32 angle, F32 speed);
   /// World distances into the image, turned into texture offsets for the current size.
   void setScrollPosition(F32 x, F32 y);

   m2dImageMapDatablock* getImageMap() const { return mImageMap.get(); }
   F32 getRepeatX() const { return mRepeatX; }
   F32 getRepeatY() const { return mRepeatY; }
   F32 getSpeedX() const { return mSpeedX; }
   F32 getSpeedY() const { return mSpeedY; }
   F32 getPositionX() const { return mPositionX; }
   F32 getPositionY() const { return mPositionY; }

   DECLARE_CONOBJECT(m2dScroller);

private:
   F32 mRepeatX = 1.0f;
   F32 mRepeatY = 1.0f;
   F32 mSpeedX = 0.0f;
   F32 mSpeedY = 0.0f;
   m2dDatablockLock<m2dImageMapDatablock> mImageMap;
   /// Texture offsets, kept in (−1, 1) with the sign of the movement.
   F32 mPositionX = 0.0f;
   F32 mPositionY = 0.0f;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DSC"), 4};
};
