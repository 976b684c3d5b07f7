// The chunked image datablock's registration and its counted texture lock.
#include "M2d/sprites/m2dChunkedImageDatablock.h"

#include "console/console.h"
#include "console/consoleTypes.h"

// Manages a chunked texture shared through a lock count. Registration takes a trial lock and gives
// it back at once, so it can fail early without keeping the texture loaded. Afterwards each
// successful lock needs its own unlock, and getChunkedTexture has a texture to offer only in
// between.
IMPLEMENT_CO_DATABLOCK_V1(m2dChunkedImageDatablock);

m2dChunkedImageDatablock::~m2dChunkedImageDatablock() = default;

void m2dChunkedImageDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("textureName", TypeFilename, Offset(mTextureName, m2dChunkedImageDatablock));
}

bool m2dChunkedImageDatablock::onAdd()
{
   setValid(false);
   if (!lock())
      return false;
   unlock();
   setValid(true);
   return Parent::onAdd();
}

bool m2dChunkedImageDatablock::lock()
{
   if (mLockCount == 0)
   {
      if (!TextureManager::isCreated())
      {
         // Returns before the count goes up, so a failed lock must not be paired with an unlock.
         Con::errorf("m2dChunkedImageDatablock::lock() - Failed to load Texture for ImageMap! (%s)", mTextureName);
         return false;
      }
      mTexture = std::make_unique<ChunkedTextureHandle>(ChunkedTextureManager::loadTexture(mTextureName));
   }
   ++mLockCount;
   return true;
}

void m2dChunkedImageDatablock::unlock()
{
   // A surplus unlock is ignored, which keeps the count from going negative.
   if (mLockCount == 0)
      return;
   if (--mLockCount == 0)
      mTexture.reset();
}

ChunkedTextureHandle m2dChunkedImageDatablock::getChunkedTexture() const
{
   return mTexture ? *mTexture : ChunkedTextureHandle();
}
