// The image map datablock's registration, its texture lock and binding, and its frames
// as users read them. How the frames are found is in m2dImageMapFrames.cpp.
#include "M2d/sprites/m2dImageMapDatablock.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platformSDL/glBinding.h"

#include <iterator>

IMPLEMENT_CO_DATABLOCK_V1(m2dImageMapDatablock);

namespace
{
// Unset has no entry, so getImageMapModeName finds no label for it and returns the empty string.
const EnumTable::Enums ImageMapModes[] = {
   {m2dImageMapDatablock::Full, "FULL"},
   {m2dImageMapDatablock::Key, "KEY"},
   {m2dImageMapDatablock::Cell, "CELL"},
};
const EnumTable ImageMapModeTable(S32(std::size(ImageMapModes)), ImageMapModes);

// Fields that name an image map hold the interned name, as a plain string field does.
const char* getImageMapName(void* dptr, const EnumTable* table, U32 flag)
{
   return Con::getData(TypeString, dptr, 0, table, flag);
}

void setImageMapName(void* dptr, S32 argc, const char** argv, const EnumTable* table, U32 flag)
{
   Con::setData(TypeString, dptr, 0, argc, argv, table, flag);
}
} // namespace

m2dImageMapDatablock::~m2dImageMapDatablock() = default;

const char* m2dImageMapDatablock::getImageMapModeName() const
{
   for (const EnumTable::Enums& mode : ImageMapModes)
      if (mode.index == mMode)
         return mode.label;
   return "";
}

void m2dImageMapDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef m2dImageMapDatablock Self;
   addField("mode", TypeEnum, Offset(mMode, Self), 1, &ImageMapModeTable);
   addField("textureName", TypeFilename, Offset(mTextureName, Self));
   addField("imageCount", TypeS32, Offset(mImageCount, Self));
   addField("cellWidth", TypeS32, Offset(mCellWidth, Self));
   addField("cellHeight", TypeS32, Offset(mCellHeight, Self));
   addField("cellCountX", TypeS32, Offset(mCellCountX, Self));
   addField("cellCountY", TypeS32, Offset(mCellCountY, Self));
   addField("inset", TypeF32, Offset(mInset, Self));
   // The value is one string pointer, hence the size; the two functions above hand it on to the
   // plain string type without looking up the datablock it names.
   Con::registerType("m2dImageMapDatablock", Typem2dImageMapDatablock, sizeof(const char*), getImageMapName,
                     setImageMapName);
}

bool m2dImageMapDatablock::onAdd()
{
   // The frames are found before the parent registers the object, because validity depends on
   // them: calculateImageMap sets it only when at least one frame was found.
   calculateImageMap();
   if (!isValid())
      return false;
   if (Parent::onAdd())
      return true;
   // The parent refused the object, so the validity granted above is withdrawn.
   setValid(false);
   return false;
}

//------------------------------------------------------------------------------
// The texture

bool m2dImageMapDatablock::lock()
{
   // Only the first lock creates the handle; later ones just raise the count. calculateImageMap
   // takes a lock of its own while it reads the bitmap, so the texture goes again afterwards
   // unless a user holds it, while the frames stay.
   if (mLockCount == 0)
   {
      if (!TextureManager::isCreated())
      {
         Con::errorf("m2dImageMapDatablock::lock() - Failed to load Texture for ImageMap! (%s)", mTextureName);
         return false;
      }
      // The bitmap is kept with the texture because calculateImageMap and the atlas read its
      // pixels.
      mTexture = std::make_unique<TextureHandle>(mTextureName, BitmapKeepTexture, true);
   }
   // Counted only on success, so a lock that returned false must not be paired with an unlock.
   ++mLockCount;
   return true;
}

void m2dImageMapDatablock::unlock()
{
   // An unlock too many is ignored; the unsigned count would otherwise wrap from 0 to its largest
   // value.
   if (mLockCount == 0)
      return;
   if (--mLockCount == 0)
      mTexture.reset();
}

TextureHandle m2dImageMapDatablock::getImageMapTexture() const
{
   return mTexture ? *mTexture : TextureHandle();
}

U32 m2dImageMapDatablock::getTextureGLName() const
{
   return mTexture ? mTexture->getGLName() : 0;
}

void m2dImageMapDatablock::bindTexture(bool clampX, bool clampY) const
{
   if (!mTexture)
      return;
   glBindTexture(GL_TEXTURE_2D, mTexture->getGLName());
   // GL stores the wrap modes in the texture object, so they are set at each bind: another user of
   // the same texture may have left different ones.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(textureWrapMode(clampX)));
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(textureWrapMode(clampY)));
}

//------------------------------------------------------------------------------
// Frames as users read them

const m2dImageMapRegion& m2dImageMapDatablock::getImageMapRegion(S32 frame) const
{
   // With 4 frames, 0 to 3 are accepted, while -1 and 4 warn and give frame 0.
   if (frame < 0 || U32(frame) >= mFrames.size())
   {
      Con::warnf("m2dImageMapDatablock::getImageMapRegion() - Invalid Frame (%d)!  Only %d frames available.", frame,
                 S32(mFrames.size()));
      // A map without frames never registers; a caller holding one anyway gets nothing.
      static const m2dImageMapRegion none;
      return mFrames.empty() ? none : mFrames[0];
   }
   // The reference points into mFrames, which calculateImageMap clears, so it must not be kept
   // across a recalculation.
   return mFrames[U32(frame)];
}

const m2dImageMapRegion& m2dImageMapDatablock::getInkedRegion(S32 frame) const
{
   // The inked regions are made one per frame, so the same range applies. Frame 0 stands in here
   // without a warning; only with no inked regions at all does the call fall through to
   // getImageMapRegion, which warns.
   if (frame < 0 || U32(frame) >= mInkedRegions.size())
      return mInkedRegions.empty() ? getImageMapRegion(frame) : mInkedRegions[0];
   return mInkedRegions[U32(frame)];
}

const m2dImageMapOval& m2dImageMapDatablock::getInkedOval(S32 frame) const
{
   // The static fallback is all zeros and outlives the call, as a returned reference requires.
   if (frame < 0 || U32(frame) >= mInkedOvals.size())
   {
      static const m2dImageMapOval none;
      return mInkedOvals.empty() ? none : mInkedOvals[0];
   }
   return mInkedOvals[U32(frame)];
}
