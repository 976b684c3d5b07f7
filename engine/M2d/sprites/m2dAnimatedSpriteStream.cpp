// The animated sprite's level of the object stream ("2DAS", version 4): whether the
// end was reported, then the controller's own level.
#include "M2d/sprites/m2dAnimatedSprite.h"

/// Reads and writes the sprite's block; a friend of m2dAnimatedSprite.
struct m2dAnimatedSpriteStreamBody
{
   static bool load(m2dAnimatedSprite& sprite, Stream& stream, m2dSceneGraph* graph,
                    Vector<m2dSceneObject*>& objects, bool copy)
   {
      // Read into a local first, so a failed read leaves the sprite's flag as it was.
      bool endReported = true;
      if (!m2dFieldReader(stream)(endReported).ok())
         return false;
      sprite.mEndReported = endReported;
      // The controller's level follows the flag directly, in the order save writes them.
      return sprite.mController.loadStream(stream, graph, objects, copy);
   }

   static bool save(m2dAnimatedSprite& sprite, Stream& stream, U32 serial, U32 index)
   {
      // The && keeps the controller's level from being written after a failed flag.
      return m2dFieldWriter(stream)(sprite.mEndReported).ok() && sprite.mController.saveStream(stream, serial, index);
   }
};

namespace
{
// The 4 is the version mStreamLevel is constructed with in the class.
const m2dStreamHandler<m2dAnimatedSprite> AnimatedSpriteHandlers[] = {
   {4, false, &m2dAnimatedSpriteStreamBody::load, &m2dAnimatedSpriteStreamBody::save},
};
const m2dStreamTable<m2dAnimatedSprite> AnimatedSpriteStreamTable{"m2dAnimatedSprite", AnimatedSpriteHandlers};
} // namespace

bool m2dAnimatedSprite::saveStream(Stream& stream, U32 serial, U32 index)
{
   // When startSave declines the serial, nothing is written, not even the parent's level, and the
   // call still counts as a success.
   if (!mStreamLevel.startSave(serial))
      return true;
   // The parent's level goes first; loadStream must read in this same order, and a failure in the
   // first stops the second.
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(AnimatedSpriteStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dAnimatedSprite::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects,
                                   bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(AnimatedSpriteStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
