// The opponent's level of the object stream: a block without a body, so that an
// opponent read back is an opponent; its lists are built anew by script.
#include "pool/opponent/m2dPoolAI.h"

namespace
{
bool loadNothing(m2dPoolAI&, Stream&, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
{
   return true;
}

bool saveNothing(m2dPoolAI&, Stream&, U32, U32)
{
   return true;
}

const m2dStreamHandler<m2dPoolAI> PoolAIHandlers[] = {
   {1, false, &loadNothing, &saveNothing},
};
const m2dStreamTable<m2dPoolAI> PoolAIStreamTable{"m2dPoolAI", PoolAIHandlers};
} // namespace

bool m2dPoolAI::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(PoolAIStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dPoolAI::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(PoolAIStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
