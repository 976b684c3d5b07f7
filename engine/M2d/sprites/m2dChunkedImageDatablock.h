#pragma once
// m2dChunkedImageDatablock: names an image too large for one texture. Its chunked
// texture (the bitmap cut into a grid of 256 x 256 textures) is loaded by the first
// lock and freed by the last unlock, so sprites that show the same image share it.
#include "M2d/scene/m2dBaseDatablock.h"
#include "vgx/gChunkedTexManager.h"

#include <memory>

class m2dChunkedImageDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   m2dChunkedImageDatablock() : m2dBaseDatablock(false) {}
   ~m2dChunkedImageDatablock() override;

   /// Registers only an image whose texture can be locked (a test load).
   bool onAdd() override;
   static void initPersistFields();

   /// The first lock loads the chunked texture (a bitmap that does not load still
   /// locks, with no texture); false without a texture manager.
   bool lock();
   /// The last unlock frees the chunked texture.
   void unlock();
   S32 getLockCount() const { return mLockCount; }
   /// Another reference to the chunked texture; empty while unlocked.
   ChunkedTextureHandle getChunkedTexture() const;

   DECLARE_CONOBJECT(m2dChunkedImageDatablock);

private:
   std::unique_ptr<ChunkedTextureHandle> mTexture;
   const char* mTextureName = "";
   S32 mLockCount = 0;
};
