#pragma once
// m2dChunkedSprite: a scene object that shows a chunked image (one larger than a
// texture) stretched over its quad, or a grid of copies of it. Its configuration,
// m2dChunkedSpriteDatablock, names the image and the repeats taken when it is added.
#include "M2d/sprites/m2dChunkedImageDatablock.h"
#include "M2d/scene/m2dDatablockLock.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneObjectDatablock.h"

class m2dChunkedSpriteDatablock : public m2dSceneObjectDatablock
{
   typedef m2dSceneObjectDatablock Parent;

public:
   static void initPersistFields();

   const char* mChunkedImage = "";
   S32 mRepeatX = 1;
   S32 mRepeatY = 1;

   DECLARE_CONOBJECT(m2dChunkedSpriteDatablock);
};

class m2dChunkedSprite : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   /// Copies drawn each way at most: every copy costs a quad per chunk each frame.
   static constexpr S32 MaxRepeat = 256;

   bool onAdd() override;
   void onRemove() override;
   void renderObject(const RectF& view, const RectF& clip) override;
   /// The sprite's "2DCS" block (image name and repeats) follows the scene object's.
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;

   /// False, keeping the image shown, for "" (silently) or a name that is no valid
   /// chunked image.
   bool setChunkedImage(const char* name);
   /// Copies across and down; a value below 1 (or above MaxRepeat) warns and is taken
   /// as 1 (or MaxRepeat).
   void setRepeat(S32 x, S32 y);

   m2dChunkedImageDatablock* getChunkedImage() const { return mChunkedImage.get(); }
   U32 getRepeatX() const { return mRepeatX; }
   U32 getRepeatY() const { return mRepeatY; }

   DECLARE_CONOBJECT(m2dChunkedSprite);

private:
   /// The chunks of the texture spread over one quad (corner 2 is not used).
   static void renderChunks(const ChunkedTextureHandle& texture, const m2dVector quad[4]);

   m2dDatablockLock<m2dChunkedImageDatablock> mChunkedImage;
   U32 mRepeatX = 1;
   U32 mRepeatY = 1;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DCS"), 1};
};
