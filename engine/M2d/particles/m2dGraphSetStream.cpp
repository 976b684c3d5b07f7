// The graph list of the particle effect's and emitter's stream records.
#include "M2d/particles/m2dGraphSet.h"

namespace
{
/// A name byte, the "2DGF" tag and version, five floats and a key count.
constexpr U32 MinimumGraphRecordBytes = 1 + 4 + 4 + 5 * 4 + 4;
} // namespace

bool m2dGraphSet::saveGraphs(Stream& stream, U32 serial) const
{
   m2dFieldWriter write(stream);
   write(U32(mRecords.size()));
   for (U32 i = 0; i < mRecords.size() && write.ok(); i++)
      if (!write.name(mRecords[i].name).ok() || !mRecords[i].graph->saveStream(stream, serial, i))
         return false;
   write(mSelected != nullptr);
   if (mSelected)
      write.name(mSelectedName);
   return write.ok();
}

bool m2dGraphSet::loadGraphs(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   m2dFieldReader read(stream);
   U32 count = 0;
   if (!read.count(count, MinimumGraphRecordBytes).ok())
      return false;
   for (U32 i = 0; i < count; i++)
   {
      char name[256];
      if (!read.text(name).ok())
         return false;
      m2dGraphField* field = find(name);
      if (!field || !field->loadStream(stream, graph, objects, copy))
         return false;
   }
   bool selected = false;
   if (!read(selected).ok())
      return false;
   if (selected)
   {
      char name[256];
      if (!read.text(name).ok())
         return false;
      select(name);
   }
   return true;
}
