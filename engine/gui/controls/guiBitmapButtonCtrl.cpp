/*
 * Draws a button as one of four stretched bitmaps picked by its state. setBitmap() stores the name
 * and, while awake, loads the variants; onWake() calls it again with the stored name, and
 * onSleep() lets the textures go. Both onRender() methods ask stateTexture() for the bitmap and
 * use the parent's drawing if it is not valid.
 */
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiBitmapButtonCtrl);
IMPLEMENT_CONOBJECT(GuiBitmapButtonTextCtrl);

namespace
{
/// The texture of base name + suffix; empty when the name does not fit or no file exists.
TextureHandle loadVariant(const char* baseName, const char* suffix)
{
   char name[1024];
   // The >= keeps room for the terminating null: 1021 characters plus a suffix of 2 fit, 1022 do
   // not.
   if (Platform::strlen(baseName) + Platform::strlen(suffix) >= sizeof(name))
      return TextureHandle();
   Platform::sprintf(name, sizeof(name), "%s%s", baseName, suffix);
   return TextureHandle(name, BitmapTexture, true);
}
} // namespace

// An interned empty string rather than null, since setBitmap() reads the first character.
GuiBitmapButtonCtrl::GuiBitmapButtonCtrl() : mBitmapName(StringTable->insert(""))
{
}

void GuiBitmapButtonCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapButtonCtrl));
}

void GuiBitmapButtonCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable->insert(name ? name : "");
   // While asleep just the name is kept; onWake() loads the textures later.
   if (!mAwake)
      return;
   if (*mBitmapName)
   {
      mTextureNormal = loadVariant(mBitmapName, "_n");
      mTextureHilight = loadVariant(mBitmapName, "_h");
      // The order of loading matters: the depressed image falls back to the highlight, which by
      // then may itself be the normal image.
      if (!mTextureHilight.isValid())
         mTextureHilight = mTextureNormal;
      mTextureDepressed = loadVariant(mBitmapName, "_d");
      if (!mTextureDepressed.isValid())
         mTextureDepressed = mTextureHilight;
      mTextureInactive = loadVariant(mBitmapName, "_i");
      if (!mTextureInactive.isValid())
         mTextureInactive = mTextureNormal;
   }
   else
   {
      mTextureNormal = TextureHandle();
      mTextureHilight = TextureHandle();
      mTextureDepressed = TextureHandle();
      mTextureInactive = TextureHandle();
   }
   setUpdate();
}

bool GuiBitmapButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Waking makes the button active even if it was deactivated before.
   setActive(true);
   setBitmap(mBitmapName);
   return true;
}

void GuiBitmapButtonCtrl::onSleep()
{
   mTextureNormal = TextureHandle();
   mTextureHilight = TextureHandle();
   mTextureDepressed = TextureHandle();
   mTextureInactive = TextureHandle();
   Parent::onSleep();
}

void GuiBitmapButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // The size comes from the normal bitmap if both dimensions are 0; a single zero is left as set.
   if (mBounds.extent.x == 0 && mBounds.extent.y == 0 && mTextureNormal.isValid())
      mBounds.extent.set(S32(mTextureNormal.getBitmapWidth()), S32(mTextureNormal.getBitmapHeight()));
}

const TextureHandle& GuiBitmapButtonCtrl::stateTexture() const
{
   if (!mActive)
      return mTextureInactive.isValid() ? mTextureInactive : mTextureNormal;
   // A button that is switched on looks pressed, and this outranks the mouse-over image.
   if (mDepressed || mStateOn)
      return mTextureDepressed;
   if (mMouseOver)
      return mTextureHilight.isValid() ? mTextureHilight : mTextureNormal;
   return mTextureNormal;
}

void GuiBitmapButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const TextureHandle& texture = stateTexture();
   if (!texture.isValid())
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   vgxClearBitmapModulation();
   vgxDrawBitmapStretch(texture, RectI(offset, getExtent()));
   renderChildControls(offset, updateRect);
}

void GuiBitmapButtonTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const TextureHandle& texture = stateTexture();
   if (!texture.isValid())
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   vgxClearBitmapModulation();
   vgxDrawBitmapStretch(texture, RectI(offset, getExtent()));
   Point2I textPos = offset + mProfile->mTextOffset;
   // The caption moves one pixel right and down with the press, while the bitmap stays in place.
   if (mDepressed)
      textPos += Point2I(1, 1);
   // Set after the bitmap is drawn, so the font colour tints the caption and not the button image.
   vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF());
   renderJustifiedText(textPos, getExtent(), mButtonText);
   renderChildControls(offset, updateRect);
}
