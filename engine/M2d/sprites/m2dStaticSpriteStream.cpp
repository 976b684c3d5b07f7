// The static sprite's level of the object stream ("2DSS", version 3): the image map's
// name and the frame. The clip is not kept.
#include "M2d/scene/m2dDatablockNameField.h"
#include "M2d/sprites/m2dStaticSprite.h"

namespace
{
bool loadVersion3(m2dStaticSprite& sprite, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
{
   m2dFieldReader read(stream);
   const char* name = "";
   if (!m2dReadDatablockName(read, name))
      return read.ok();
   U32 frame = 0;
   if (!read(frame).ok())
      return false;
   // A missing image map warns and leaves the sprite without one; the load goes on.
   sprite.setImageMap(name, S32(frame));
   return true;
}

bool saveVersion3(m2dStaticSprite& sprite, Stream& stream, U32, U32)
{
   m2dFieldWriter write(stream);
   m2dWriteDatablockName(write, sprite.getImageMap());
   if (sprite.getImageMap())
      write(sprite.getFrame());
   return write.ok();
}

const m2dStreamHandler<m2dStaticSprite> StaticSpriteHandlers[] = {
   {3, false, &loadVersion3, &saveVersion3},
};
const m2dStreamTable<m2dStaticSprite> StaticSpriteStreamTable{"m2dStaticSprite", StaticSpriteHandlers};
} // namespace

bool m2dStaticSprite::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(StaticSpriteStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dStaticSprite::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(StaticSpriteStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
