/*
 * Cuts bitmaps into tiles of at most ChunkSize texels a side, registers each tile as its own
 * texture and keeps the resulting objects in one linked list. Loading by name searches that list
 * first, then passes a new bitmap to registerTexture, which sizes the grid and has buildChunks
 * fill it. ChunkedTextureHandle counts references, and dropping the last one unlinks and frees the
 * object. The tiles can be released and rebuilt as a whole while objects and handles stay in
 * place.
 */
#include "vgx/gChunkedTexManager.h"

#include "vgx/gBitmap.h"
#include "vgx/gPalette.h"

#include <cstring>

namespace
{
ChunkedTextureObject* gChunkedHead = nullptr;

U32 chunkCount(U32 side)
{
   // Rounds up so a partial tile counts: if ChunkSize were 256, a side of 256 gives 1 and 257
   // gives 512 / 256 = 2.
   return (side + ChunkedTextureManager::ChunkSize - 1) / ChunkedTextureManager::ChunkSize;
}

void releaseChunks(ChunkedTextureObject* object)
{
   delete[] object->textureHandles;
   // Null marks the tiles as gone, which getSubTexture checks and which makes a second release
   // harmless.
   object->textureHandles = nullptr;
}
} // namespace

ChunkedTextureObject* ChunkedTextureManager::getFirst()
{
   return gChunkedHead;
}

ChunkedTextureObject* ChunkedTextureManager::loadTexture(const char* name)
{
   if (!name)
      return nullptr;
   StringTableEntry interned = StringTable->insert(name);
   for (ChunkedTextureObject* walk = gChunkedHead; walk; walk = walk->next)
      if (walk->texFileName == interned)
         return walk;
   GBitmap* bitmap = TextureManager::loadBitmapInstance(interned);
   if (!bitmap)
      return nullptr;
   return registerTexture(interned, bitmap, false);
}

// Takes ownership of the bitmap: it is stored when keep is set and deleted after the tiles are
// built otherwise. A name already in the list reuses its object, so existing handles see the new
// image; a null name gets a new object each time.
ChunkedTextureObject* ChunkedTextureManager::registerTexture(const char* name, GBitmap* bitmap, bool keep)
{
   if (!bitmap)
      return nullptr;
   StringTableEntry interned = name ? StringTable->insert(name) : nullptr;
   ChunkedTextureObject* object = nullptr;
   for (ChunkedTextureObject* walk = gChunkedHead; walk && interned; walk = walk->next)
      if (walk->texFileName == interned)
         object = walk;
   if (!object)
   {
      object = new ChunkedTextureObject;
      object->texFileName = interned;
      object->next = gChunkedHead;
      gChunkedHead = object;
   }
   // Registering the bitmap the object already holds must not delete it, as it is read again
   // below.
   if (object->bitmap != bitmap)
      delete object->bitmap;
   object->bitmap = bitmap;
   object->width = bitmap->getWidth() ? bitmap->getWidth() : 1;
   object->height = bitmap->getHeight() ? bitmap->getHeight() : 1;
   object->texWidthCount = chunkCount(object->width);
   object->texHeightCount = chunkCount(object->height);
   buildChunks(object);
   if (!keep)
   {
      delete object->bitmap;
      object->bitmap = nullptr;
   }
   return object;
}

void ChunkedTextureManager::buildChunks(ChunkedTextureObject* object)
{
   const GBitmap* source = object->bitmap;
   // Returning before the release means that a failed reload in rebuildAll leaves any present
   // tiles alone.
   if (!source)
      return;
   releaseChunks(object);
   object->textureHandles = new TextureHandle[object->texWidthCount * object->texHeightCount];
   const U32 bytes = source->getBytesPerPixel();
   for (U32 row = 0; row < object->texHeightCount; row++)
      for (U32 column = 0; column < object->texWidthCount; column++)
      {
         const U32 x = column * ChunkSize;
         const U32 y = row * ChunkSize;
         // The last column and row may be smaller: with a ChunkSize of 256 and a width of 300,
         // column 1 starts at 256 and is 44 wide. The rounded-up counts keep x below the width, so
         // the subtraction cannot wrap.
         const U32 width = object->width - x < ChunkSize ? object->width - x : ChunkSize;
         const U32 height = object->height - y < ChunkSize ? object->height - y : ChunkSize;
         GBitmap* chunk = new GBitmap(width, height, false, source->getFormat());
         for (U32 line = 0; line < height; line++)
            std::memcpy(chunk->getAddress(0, line), source->getAddress(x, y + line), size_t(width) * bytes);
         // Each tile gets its own palette copy because the source may be deleted once the tiles
         // exist.
         if (source->getPalette())
            chunk->setPalette(new GPalette(*source->getPalette()));
         // Row-major order, which getSubTexture relies on.
         object->textureHandles[column + row * object->texWidthCount] =
            TextureHandle(TextureManager::registerTexture(nullptr, chunk, BitmapTexture, true));
      }
}

void ChunkedTextureManager::freeTexture(ChunkedTextureObject* object)
{
   // Walking the links rather than the objects lets the head be removed like any other entry.
   for (ChunkedTextureObject** link = &gChunkedHead; *link; link = &(*link)->next)
      if (*link == object)
      {
         *link = object->next;
         break;
      }
   releaseChunks(object);
   delete object->bitmap;
   delete object;
}

void ChunkedTextureManager::releaseAllChunks()
{
   for (ChunkedTextureObject* walk = gChunkedHead; walk; walk = walk->next)
      releaseChunks(walk);
}

void ChunkedTextureManager::rebuildAll()
{
   for (ChunkedTextureObject* walk = gChunkedHead; walk; walk = walk->next)
   {
      // Kept bitmaps are cut again from memory; the others are reloaded by name and dropped
      // afterwards.
      if (walk->bitmap)
      {
         buildChunks(walk);
         continue;
      }
      walk->bitmap = TextureManager::loadBitmapInstance(walk->texFileName);
      buildChunks(walk);
      delete walk->bitmap;
      walk->bitmap = nullptr;
   }
}

// ---- ChunkedTextureHandle ------------------------------------------------------------------

ChunkedTextureHandle::ChunkedTextureHandle(const char* name) : mObject(ChunkedTextureManager::loadTexture(name))
{
   lock();
}

ChunkedTextureHandle::ChunkedTextureHandle(ChunkedTextureObject* object) : mObject(object)
{
   lock();
}

ChunkedTextureHandle::ChunkedTextureHandle(const ChunkedTextureHandle& other) : mObject(other.mObject)
{
   lock();
}

ChunkedTextureHandle& ChunkedTextureHandle::operator=(const ChunkedTextureHandle& other)
{
   // Without this, unlocking the sole reference would free the object about to be locked again.
   if (other.mObject == mObject)
      return *this;
   ChunkedTextureObject* object = other.mObject;
   unlock();
   mObject = object;
   lock();
   return *this;
}

void ChunkedTextureHandle::lock()
{
   if (mObject)
      mObject->refCount++;
}

void ChunkedTextureHandle::unlock()
{
   ChunkedTextureObject* object = mObject;
   // Cleared first, so this handle never refers to an object that freeTexture has deleted.
   mObject = nullptr;
   if (object && --object->refCount <= 0)
      ChunkedTextureManager::freeTexture(object);
}

TextureHandle ChunkedTextureHandle::getSubTexture(U32 column, U32 row) const
{
   // An empty handle answers for a missing object, released tiles or a position outside the grid.
   if (!mObject || !mObject->textureHandles || column >= mObject->texWidthCount || row >= mObject->texHeightCount)
      return TextureHandle();
   return mObject->textureHandles[column + row * mObject->texWidthCount];
}
