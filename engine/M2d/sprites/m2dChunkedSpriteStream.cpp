// The chunked sprite's level of the object stream ("2DCS", version 1): the chunked
// image's name and the repeats.
#include "M2d/sprites/m2dChunkedSprite.h"
#include "M2d/scene/m2dDatablockNameField.h"

namespace
{
bool loadVersion1(m2dChunkedSprite& sprite, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
{
   m2dFieldReader read(stream);
   const char* name = "";
   const bool named = m2dReadDatablockName(read, name);
   U32 repeatX = 1, repeatY = 1;
   if (!read(repeatX)(repeatY).ok())
      return false;
   // A missing image warns and leaves the sprite without one; the load goes on.
   if (named)
      sprite.setChunkedImage(name);
   // Read as signed: a huge count is a negative one and becomes 1.
   sprite.setRepeat(S32(repeatX), S32(repeatY));
   return true;
}

bool saveVersion1(m2dChunkedSprite& sprite, Stream& stream, U32, U32)
{
   m2dFieldWriter write(stream);
   m2dWriteDatablockName(write, sprite.getChunkedImage());
   return write(sprite.getRepeatX())(sprite.getRepeatY()).ok();
}

const m2dStreamHandler<m2dChunkedSprite> ChunkedSpriteHandlers[] = {
   {1, false, &loadVersion1, &saveVersion1},
};
const m2dStreamTable<m2dChunkedSprite> ChunkedSpriteStreamTable{"m2dChunkedSprite", ChunkedSpriteHandlers};
} // namespace

bool m2dChunkedSprite::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(ChunkedSpriteStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dChunkedSprite::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(ChunkedSpriteStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
