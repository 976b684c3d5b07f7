#pragma once
// m2dStaticSprite: one frame of an image map drawn over the object's quad. The picture
// can be cut back from its right side (the clip fraction, for meters and bars) and
// shrinks with the object's render scale. m2dStaticSpriteDatablock names the image map
// and frame a sprite takes whenever its configuration is applied.
#include "M2d/scene/m2dDatablockLock.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneObjectDatablock.h"

#include <memory>

class m2dImageMapAtlas;
class VgxQuadBatch;

class m2dStaticSpriteDatablock : public m2dSceneObjectDatablock
{
   typedef m2dSceneObjectDatablock Parent;

public:
   static void initPersistFields();

   const char* mImageMap = "";
   S32 mFrame = 0;

   DECLARE_CONOBJECT(m2dStaticSpriteDatablock);
};

class m2dStaticSprite : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   void onRemove() override;
   void applyDatablock() override;
   void renderObject(const RectF& view, const RectF& clip) override;
   /// Sprites without debug overlays that follow one another share their draws.
   const void* getRenderRunKey() override;
   bool getRenderFootprint(VgxDrawBox& box) override;
   void renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view) override;
   /// The sprite's "2DSS" block (image map name and frame) follows the scene object's.
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;

   /// Shows that frame of the image map of that name; false, keeping what is shown,
   /// for "" (silently), a name that is no valid image map or a frame it lacks.
   bool setImageMap(const char* name, S32 frame);
   /// False, changing nothing, without an image map or for a frame it lacks.
   bool setFrame(S32 frame);
   /// The fraction of the picture's width shown, from its left side.
   void setClip(F32 clip) { mClip = clip; }

   m2dImageMapDatablock* getImageMap() const { return mImageMap.get(); }
   U32 getFrame() const { return mFrame; }
   F32 getClip() const { return mClip; }

   /// Adds the sprite's quad to `batch`, from `atlas` when given (its image map is on
   /// it); false without an image map.
   bool addQuad(VgxQuadBatch& batch, const m2dImageMapAtlas* atlas = nullptr);

   DECLARE_CONOBJECT(m2dStaticSprite);

private:

   m2dDatablockLock<m2dImageMapDatablock> mImageMap;
   /// The atlas the sprite's picture is on, while it is (set as its run is drawn), held
   /// so that the atlas lasts while sprites draw from it.
   std::shared_ptr<m2dImageMapAtlas> mAtlas;
   U32 mFrame = 0;
   F32 mClip = 1.0f;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DSS"), 3};
};
