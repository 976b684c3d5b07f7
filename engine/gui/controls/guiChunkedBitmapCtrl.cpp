/*
 * Shows an image held as a grid of textures. onWake picks the name and loads the grid, onSleep
 * drops it, and setBitmap sends an awake control through both. onRender calls renderRegion once
 * for a stretched image or once for each tile, and renderRegion asks chunkSpan for every chunk's
 * place, one axis at a time. Without a valid image the parent draws instead.
 */
#include "gui/controls/guiChunkedBitmapCtrl.h"

#include "console/consoleTypes.h"
#include "platform/scriptConversions.h"
#include "core/stringTable.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiChunkedBitmapCtrl);

GuiChunkedBitmapCtrl::GuiChunkedBitmapCtrl()
   : mBitmapName(StringTable->insert("")), mUseVariable(false), mTile(false)
{
}

void GuiChunkedBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Misc");
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiChunkedBitmapCtrl));
   addField("useVariable", TypeBool, Offset(mUseVariable, GuiChunkedBitmapCtrl));
   addField("tile", TypeBool, Offset(mTile, GuiChunkedBitmapCtrl));
   endGroup("Misc");
}

bool GuiChunkedBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // With mUseVariable set the stored name is ignored. The variable is read only here, so a later
   // change shows at the next wake.
   const char* name = mUseVariable ? getVariable() : mBitmapName;
   // Dropped first, so that an empty name shows no image instead of the previous one.
   mTexHandle = ChunkedTextureHandle();
   if (name && *name)
      mTexHandle = ChunkedTextureHandle(ChunkedTextureManager::loadTexture(name));
   return true;
}

void GuiChunkedBitmapCtrl::onSleep()
{
   mTexHandle = ChunkedTextureHandle();
   Parent::onSleep();
}

void GuiChunkedBitmapCtrl::setBitmap(const char* name)
{
   // Read before onSleep, which ends the awake state that decides whether to wake again.
   const bool wasAwake = mAwake;
   if (wasAwake)
      onSleep();
   mBitmapName = StringTable->insert(name ? name : "");
   if (wasAwake)
      onWake();
   setUpdate();
}

namespace
{
/// Where chunk `index` of `count` starts along one axis of a region and how long it
/// is; the last chunk takes the rest of the region, so rounding leaves no gap.
void chunkSpan(S32 position, S32 size, F32 scale, U32 index, U32 count, U32 chunkPixels, S32* start, S32* length)
{
   // If ChunkSize were 256, an image 384 wide drawn 192 wide would have a scale of 0.5: chunk 0
   // runs from 0 to 128, and chunk 1 from 128 to 192. The length is the difference of two
   // converted ends, so a full chunk ends exactly where the next one starts.
   const F32 chunkStart = F32(ChunkedTextureManager::ChunkSize * index);
   *start = scriptFloatToS32(F32(position) + scale * chunkStart);
   const S32 end = index + 1 == count ? position + size
                                      : scriptFloatToS32(F32(position) + scale * (chunkStart + F32(chunkPixels)));
   *length = end - *start;
}
} // namespace

void GuiChunkedBitmapCtrl::renderRegion(const Point2I& position, const Point2I& size)
{
   const U32 columns = mTexHandle.getTextureCountWidth();
   const U32 rows = mTexHandle.getTextureCountHeight();
   // An empty grid has nothing to draw, and leaving here also keeps its size out of the divisions
   // below.
   if (columns == 0 || rows == 0)
      return;
   vgxClearBitmapModulation();
   const F32 scaleX = F32(size.x) / F32(mTexHandle.getWidth());
   const F32 scaleY = F32(size.y) / F32(mTexHandle.getHeight());
   for (U32 j = 0; j < rows; ++j)
   {
      for (U32 i = 0; i < columns; ++i)
      {
         const TextureHandle texture = mTexHandle.getSubTexture(i, j);
         RectI destination;
         // The chunk's own bitmap size is passed because one at the right or bottom edge can be
         // smaller than ChunkSize.
         chunkSpan(position.x, size.x, scaleX, i, columns, texture.getBitmapWidth(), &destination.point.x,
                   &destination.extent.x);
         chunkSpan(position.y, size.y, scaleY, j, rows, texture.getBitmapHeight(), &destination.point.y,
                   &destination.extent.y);
         vgxDrawBitmapStretch(texture, destination);
      }
   }
}

void GuiChunkedBitmapCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (!mTexHandle.isValid())
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   const Point2I extent = getExtent();
   if (mTile)
   {
      // Copies at the image's own size, row by row; the clip rectangle cuts the last ones.
      const S64 width = mTexHandle.getWidth(), height = mTexHandle.getHeight();
      // A zero size would keep the loops below from advancing.
      if (width > 0 && height > 0)
      {
         // An extent of 100 with an image 64 wide gives copies at 0 and 64. The 64-bit counters
         // cannot overflow when the last step passes the extent.
         for (S64 y = 0; y < extent.y; y += height)
            for (S64 x = 0; x < extent.x; x += width)
               renderRegion(Point2I(offset.x + S32(x), offset.y + S32(y)), Point2I(S32(width), S32(height)));
      }
   }
   else
      renderRegion(offset, extent);
   renderChildControls(offset, updateRect);
}
