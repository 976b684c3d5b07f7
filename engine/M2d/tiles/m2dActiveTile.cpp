// The active tile's registration and its "2DAT" stream level.
#include "M2d/tiles/m2dActiveTile.h"

#include "console/console.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dActiveTileDatablock);
IMPLEMENT_CONOBJECT(m2dActiveTile);

bool m2dActiveTile::onAdd()
{
   // Registration with the parent comes first; if it fails, the datablock is not looked at.
   if (!Parent::onAdd())
      return false;
   // The datablock is optional: a tile with none set registers normally, and only one that is set
   // has to report itself valid.
   if (mDatablock && !mDatablock->isValid())
   {
      Con::warnf("m2dActiveTile::onAdd() - m2dActiveTile Datablock is invalid!");
      return false;
   }
   return true;
}

namespace
{
// The single entry is for version 1, the version mStreamLevel carries. Loading and saving share
// this table, so a new version needs an entry here as well as a new number in the header.
const m2dStreamHandler<m2dActiveTile> ActiveTileHandlers[] = {
   {1, false, &m2dLoadEmptyBody<m2dActiveTile>, &m2dSaveEmptyBody<m2dActiveTile>},
};
const m2dStreamTable<m2dActiveTile> ActiveTileStreamTable{"m2dActiveTile", ActiveTileHandlers};
} // namespace

bool m2dActiveTile::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return m2dLoadStreamLevel(ActiveTileStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}

bool m2dActiveTile::saveStream(Stream& stream, U32 serial, U32 index)
{
   return m2dSaveStreamOnce(ActiveTileStreamTable, mStreamLevel, *this, stream, serial, index);
}
