// The scroller's level of the object stream ("2DSC", version 4): repeats, speeds and
// the image map's name. A loaded scroller starts at scroll position 0.
#include "M2d/scene/m2dDatablockNameField.h"
#include "M2d/sprites/m2dScroller.h"

namespace
{
bool loadVersion4(m2dScroller& scroller, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
{
   m2dFieldReader read(stream);
   F32 repeatX = 1.0f, repeatY = 1.0f, speedX = 0.0f, speedY = 0.0f;
   read(repeatX)(repeatY)(speedX)(speedY);
   const char* name = "";
   const bool named = m2dReadDatablockName(read, name);
   if (!read.ok())
      return false;
   // A missing image map warns and leaves the scroller without one; the load goes on.
   if (named)
      scroller.setImageMap(name);
   scroller.setRepeat(repeatX, repeatY);
   scroller.setScroll(speedX, speedY);
   return true;
}

bool saveVersion4(m2dScroller& scroller, Stream& stream, U32, U32)
{
   m2dFieldWriter write(stream);
   write(scroller.getRepeatX())(scroller.getRepeatY())(scroller.getSpeedX())(scroller.getSpeedY());
   return m2dWriteDatablockName(write, scroller.getImageMap()).ok();
}

const m2dStreamHandler<m2dScroller> ScrollerHandlers[] = {
   {4, false, &loadVersion4, &saveVersion4},
};
const m2dStreamTable<m2dScroller> ScrollerStreamTable{"m2dScroller", ScrollerHandlers};
} // namespace

bool m2dScroller::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(ScrollerStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dScroller::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(ScrollerStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
