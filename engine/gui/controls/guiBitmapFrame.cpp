#include "gui/controls/guiBitmapFrame.h"

#include "gui/core/guiTypes.h"
#include "vgx/vgx.h"

namespace GuiBitmapFrame
{
S32 cellCount(GuiControlProfile* profile)
{
   if (!profile || !profile->mBitmapName || !*profile->mBitmapName)
      return 0;
   return profile->constructBitmapArrayRects();
}

void drawCorner(const TextureHandle& texture, const Point2I& at, const RectI& source)
{
   vgxDrawBitmapSR(texture, at, source);
}

void drawHorizontalEdge(const TextureHandle& texture, const RectI& destination, const RectI& source)
{
   const RectI inner(source.point.x + 1, source.point.y, source.extent.x - 2, source.extent.y);
   vgxDrawBitmapStretchSR(texture, destination, inner);
}

void drawVerticalEdge(const TextureHandle& texture, const RectI& destination, const RectI& source)
{
   const RectI inner(source.point.x, source.point.y + 1, source.extent.x, source.extent.y - 2);
   vgxDrawBitmapStretchSR(texture, destination, inner);
}

void drawCentre(const TextureHandle& texture, const RectI& destination, const RectI& source)
{
   const RectI inner(source.point.x + 1, source.point.y + 1, source.extent.x - 2, source.extent.y - 2);
   vgxDrawBitmapStretchSR(texture, destination, inner);
}
} // namespace GuiBitmapFrame
