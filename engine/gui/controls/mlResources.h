#pragma once
// The fonts and bitmaps that a markup text names, cached per control by name so that a
// reflow does not load them again. Entries live in a pool emptied all at once when the
// control lets its resources go (sleep, destruction).
#include "core/dataChunker.h"
#include "core/resManager.h"
#include "vgx/gTexManager.h"

class GFont;

struct MLFontEntry
{
   char* face;        ///< own copy, terminated
   U32 faceLength;
   U32 size;
   Resource<GFont> font;
   MLFontEntry* next;

   GFont* get() const;
};

struct MLBitmapEntry
{
   char* name;        ///< own copy, terminated
   U32 nameLength;
   TextureHandle texture;
   MLBitmapEntry* next;
};

class MLResourceCache
{
public:
   /// Longest face or bitmap name a tag may carry; longer ones cannot be loaded.
   static constexpr U32 MaxName = 255;

   MLResourceCache() = default;
   ~MLResourceCache() { clear(); }
   MLResourceCache(const MLResourceCache&) = delete;
   MLResourceCache& operator=(const MLResourceCache&) = delete;

   /// The font of the face (length bytes, not terminated) at the size, created on first
   /// use; null when it cannot be made, the face is longer than MaxName or is no safe
   /// resource name.
   MLFontEntry* findFont(const char* face, U32 length, U32 size);
   /// The bitmap of the name, loaded on first use without clamping; null when it cannot
   /// be loaded, the name is longer than MaxName or is no safe resource name.
   MLBitmapEntry* findBitmap(const char* name, U32 length);
   /// Releases every font and texture and empties the pool.
   void clear();

private:
   char* copyName(const char* text, U32 length);

   ChunkAllocator mPool;
   MLFontEntry* mFonts = nullptr;
   MLBitmapEntry* mBitmaps = nullptr;
};
