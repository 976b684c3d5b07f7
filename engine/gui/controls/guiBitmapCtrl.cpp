/*
 * Holds one image while the control is awake and draws it stretched, mirrored or tiled. The name
 * survives sleep but the texture does not: onWake loads it again through setBitmap, and onSleep
 * drops the handle. setValue moves only the start point, which onRender uses when tiling.
 */
#include "gui/controls/guiBitmapCtrl.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiBitmapCtrl);

GuiBitmapCtrl::GuiBitmapCtrl()
   : mBitmapName(StringTable->insert("")), mStartPoint(0, 0), mWrap(false), mFlipX(false), mFlipY(false),
     mBlendColor(255, 255, 255, 255)
{
}

void GuiBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Misc");
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapCtrl));
   addField("wrap", TypeBool, Offset(mWrap, GuiBitmapCtrl));
   addField("flipX", TypeBool, Offset(mFlipX, GuiBitmapCtrl));
   addField("flipY", TypeBool, Offset(mFlipY, GuiBitmapCtrl));
   endGroup("Misc");
}

void GuiBitmapCtrl::setBitmap(const char* name)
{
   // A null name counts as empty, so both drop the image below.
   mBitmapName = StringTable->insert(name ? name : "");
   if (*mBitmapName)
      mTextureHandle = TextureHandle(mBitmapName, BitmapTexture, true);
   else
      mTextureHandle = TextureHandle();
   setUpdate();
}

void GuiBitmapCtrl::setValue(S32 x, S32 y)
{
   // Widened to 64 bits so that adding half the image cannot overflow. With x = -300 and an image
   // 64 wide, sx is -268; the remainder is -12, and adding 256 gives a start of 244.
   S64 sx = x, sy = y;
   if (mTextureHandle.isValid())
   {
      sx += mTextureHandle.getBitmapWidth() / 2;
      sy += mTextureHandle.getBitmapHeight() / 2;
   }
   // Negative values wrap upwards.
   mStartPoint.set(S32(((sx % 256) + 256) % 256), S32(((sy % 256) + 256) % 256));
}

bool GuiBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   setBitmap(mBitmapName);
   return true;
}

void GuiBitmapCtrl::onSleep()
{
   mTextureHandle = TextureHandle();
   Parent::onSleep();
}

void GuiBitmapCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Only an extent of zero both ways takes the image's size; one set in either direction is kept.
   if (!mWrap && mBounds.extent.x == 0 && mBounds.extent.y == 0 && mTextureHandle.isValid())
      mBounds.extent.set(S32(mTextureHandle.getBitmapWidth()), S32(mTextureHandle.getBitmapHeight()));
}

void GuiBitmapCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const Point2I extent = getExtent();
   if (mTextureHandle.isValid())
   {
      vgxSetBitmapModulation(mBlendColor.toColorF());
      const S32 width = S32(mTextureHandle.getBitmapWidth());
      const S32 height = S32(mTextureHandle.getBitmapHeight());
      if (mWrap)
      {
         // Tiles cover the control from the start point on; mirroring does not apply.
         if (width > 0 && height > 0)
         {
            // One tile more than fits, because the start point shifts the grid left by up to width
            // - 1 pixels. An extent of 100 with tiles 64 wide gives 2.56, so three tiles cover 192
            // pixels, at least 129 after the shift.
            const F32 across = F32(extent.x) / F32(width) + 1.0f;
            const F32 down = F32(extent.y) / F32(height) + 1.0f;
            for (S32 j = 0; F32(j) < down; ++j)
               for (S32 i = 0; F32(i) < across; ++i)
                  vgxDrawBitmap(mTextureHandle, Point2I(offset.x + i * width - mStartPoint.x % width,
                                                        offset.y + j * height - mStartPoint.y % height));
         }
      }
      else
      {
         const U32 flip = (mFlipX ? VgxFlipX : VgxFlipNone) | (mFlipY ? VgxFlipY : VgxFlipNone);
         vgxDrawBitmapStretch(mTextureHandle, RectI(offset, extent), flip);
      }
   }
   // Without an image the outline is drawn even if the profile has no border, which keeps the
   // control visible.
   if (mProfile->mBorder || !mTextureHandle.isValid())
      vgxDrawRect(RectI(offset, extent), mProfile->mBorderColor);
   renderChildControls(offset, updateRect);
}
