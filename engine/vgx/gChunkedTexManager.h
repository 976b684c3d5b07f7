#pragma once
// Images larger than one texture, shown as a grid of 256 x 256 textures. A
// ChunkedTextureObject keeps the grid of one image file, shared by
// ChunkedTextureHandles that count locks, and is rebuilt when the texture manager
// resurrects its textures.
#include "core/stringTable.h"
#include "vgx/gTexManager.h"

struct ChunkedTextureObject
{
   ChunkedTextureObject* next = nullptr;
   StringTableEntry texFileName = nullptr;
   U32 texWidthCount = 0;  ///< chunk columns
   U32 texHeightCount = 0; ///< chunk rows
   U32 width = 0;
   U32 height = 0;
   TextureHandle* textureHandles = nullptr; ///< columns x rows, row-major
   S32 refCount = 0;
   GBitmap* bitmap = nullptr; ///< the source while it is kept
};

class ChunkedTextureManager
{
public:
   static constexpr U32 ChunkSize = 256;

   /// The chunked texture of an image file, shared by name; null when not found.
   static ChunkedTextureObject* loadTexture(const char* name);
   /// Makes (or refills the same-named) chunked texture from a bitmap it takes;
   /// without keep the bitmap is deleted once the chunks are made.
   static ChunkedTextureObject* registerTexture(const char* name, GBitmap* bitmap, bool keep);
   /// Releases every chunk texture; the entries stay (texture kill).
   static void releaseAllChunks();
   /// Builds every entry's chunks again (end of texture resurrect).
   static void rebuildAll();
   static ChunkedTextureObject* getFirst();

private:
   static void buildChunks(ChunkedTextureObject* object);
   friend class ChunkedTextureHandle;
   static void freeTexture(ChunkedTextureObject* object);
};

class ChunkedTextureHandle
{
public:
   ChunkedTextureHandle() = default;
   ChunkedTextureHandle(const char* name);
   ChunkedTextureHandle(ChunkedTextureObject* object);
   ChunkedTextureHandle(const ChunkedTextureHandle& other);
   ~ChunkedTextureHandle() { unlock(); }
   ChunkedTextureHandle& operator=(const ChunkedTextureHandle& other);

   void lock();
   void unlock();

   bool isValid() const { return mObject != nullptr; }
   ChunkedTextureObject* getObject() const { return mObject; }
   U32 getWidth() const { return mObject ? mObject->width : 0; }
   U32 getHeight() const { return mObject ? mObject->height : 0; }
   U32 getTextureCountWidth() const { return mObject ? mObject->texWidthCount : 0; }
   U32 getTextureCountHeight() const { return mObject ? mObject->texHeightCount : 0; }
   /// The chunk's texture (locked); empty when there is none.
   TextureHandle getSubTexture(U32 column, U32 row) const;

private:
   ChunkedTextureObject* mObject = nullptr;
};
