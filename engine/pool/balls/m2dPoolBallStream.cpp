// The pool ball's level of the object stream: a block without a body, so that a ball
// read back is a ball; its motion starts afresh.
#include "pool/balls/m2dPoolBall.h"

namespace
{
const m2dStreamHandler<m2dPoolBall> PoolBallHandlers[] = {
   {1, false, &m2dLoadEmptyBody<m2dPoolBall>, &m2dSaveEmptyBody<m2dPoolBall>},
};
const m2dStreamTable<m2dPoolBall> PoolBallStreamTable{"m2dPoolBall", PoolBallHandlers};
} // namespace

bool m2dPoolBall::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(PoolBallStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dPoolBall::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(PoolBallStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
