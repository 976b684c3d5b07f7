#pragma once
// Textures: bitmaps turned into OpenGL textures and shared. Every texture is a
// TextureObject identified by its interned file name, its type and its clamp flag,
// held through TextureHandles that count locks. The manager finds images on disk by
// a list of extensions, pads them to powers of two, builds and reduces mip chains by
// type, chooses the GL formats, and can drop every GL texture and rebuild them all
// around a change of display device (kill and resurrect).
#include "core/stringTable.h"
#include "platform/types.h"

class GBitmap;

/// Texture types; the numbers are what callers pass.
enum TextureHandleType : U32
{
   BitmapTexture = 0,           ///< level 0 only; bitmap deleted after upload
   BitmapKeepTexture = 1,       ///< level 0 only; bitmap kept
   BitmapNoDownloadTexture = 2, ///< bitmap kept, never uploaded
   RegisteredTexture = 3,       ///< the bitmap's own levels, kept (font sheets)
   MeshTexture = 4,             ///< mipmapped, held after its last handle goes
   TerrainTexture = 5,          ///< the bitmap's own levels; the bitmap stays the caller's
   SkyTexture = 6,              ///< mipmapped, sky reduction
   InteriorTexture = 7,         ///< mipmapped, interior reduction
   BumpTexture = 8,             ///< level 0 halved, trilinear
   InvertedBumpTexture = 9,     ///< level 0 inverted and halved, trilinear
   DetailTexture = 10,          ///< mipmapped, no reduction
   ZeroBorderTexture = 11,      ///< mipmapped with cleared level borders
};

/// One texture; made and freed by the TextureManager only.
struct TextureObject
{
   TextureObject* next = nullptr;
   TextureObject* prev = nullptr;
   TextureObject* hashNext = nullptr;

   U32 texGLName = 0;
   StringTableEntry texFileName = nullptr;
   GBitmap* bitmap = nullptr;

   U32 texWidth = 0;
   U32 texHeight = 0;
   U32 bitmapWidth = 0;
   U32 bitmapHeight = 0;
   U32 downloadedWidth = 0;
   U32 downloadedHeight = 0;

   U32 type = BitmapTexture;
   bool filterNearest = false;
   bool clamp = false;
   bool holding = false;
   /// False while the bitmap belongs to someone else (a font sheet), who deletes it.
   bool ownsBitmap = true;
   S32 refCount = 0;
   /// Which filling of its pixels the texture holds: a number no other filling of any
   /// texture in the process had, 0 before the first. A copy of the pixels (an atlas)
   /// is current only while it stays the same.
   U32 contents = 0;
};

class TextureManager
{
public:
   static constexpr U32 HashBuckets = 1023;
   static constexpr U32 MaxMipReduction = 5;

   static void create();
   /// Deletes every texture's GL name and kept bitmap, leaving the objects.
   static void preDestroy();
   static void destroy();
   static bool isCreated();

   /// The texture of a file (found by its extensions), shared by name, type and clamp;
   /// null (with a console warning) when no file is found.
   static TextureObject* loadTexture(const char* name, U32 type, bool clamp);
   /// Makes (or refreshes the same-named) texture from a bitmap, which it takes.
   static TextureObject* registerTexture(const char* name, GBitmap* bitmap, U32 type, bool clamp);
   /// The kept-bitmap texture of a bitmap with its own levels (font sheets).
   static TextureObject* registerBitmapTexture(const char* name, GBitmap* bitmap, bool clamp);
   /// A new bitmap read from the first of the extensions that exists (owned by the
   /// caller), with a ".alpha.jpg" companion merged as alpha; null when none exists.
   static GBitmap* loadBitmapInstance(const char* name);
   /// Sends the kept bitmap of a texture again after its pixels changed.
   static void refresh(TextureObject* object);
   /// Drops every GL texture (objects, names and kept bitmaps stay).
   static void kill();
   /// Makes the GL textures again after kill.
   static void resurrect();
   /// Frees the held textures nobody locks; returns how many.
   static S32 clearHolds();
   static void freeTexture(TextureObject* object);

   /// The padded copy of a bitmap whose sides are not powers of two (level 0 only,
   /// edges repeated), or the bitmap itself.
   static GBitmap* padBitmapToPow2(GBitmap* bitmap);
   /// GL format, pixel type and internal format of a bitmap under the preferences.
   static void chooseGLFormats(const GBitmap* bitmap, U32* format, U32* type, U32* internalFormat);

   /// The three mip reductions (0 to 5).
   static void setGeneralMipReduction(U32 levels);
   static void setSkyMipReduction(U32 levels);
   static void setInteriorMipReduction(U32 levels);

   /// Where the manager learns whether the display is active (GL work happens only
   /// then, or during resurrect). Null: always active.
   static void setDisplayActiveQuery(bool (*query)());
   static bool isKilled();

   /// Walks every texture (tests and reports).
   static TextureObject* getFirst();
};

/// The GL wrap mode of a clamped or a repeating texture: clamped to the edge when the
/// driver offers it, else plainly clamped.
U32 textureWrapMode(bool clamp);

/// A counted reference to a texture; empty when it holds none.
class TextureHandle
{
public:
   TextureHandle() = default;
   TextureHandle(const char* name, U32 type = BitmapTexture, bool clamp = false);
   /// Holds (locks) the object.
   TextureHandle(TextureObject* object);
   TextureHandle(const TextureHandle& other);
   ~TextureHandle() { unlock(); }
   TextureHandle& operator=(const TextureHandle& other);

   void lock();
   void unlock();

   bool isValid() const { return mObject != nullptr; }
   explicit operator bool() const { return isValid(); }
   TextureObject* getObject() const { return mObject; }
   bool operator==(const TextureHandle& other) const { return mObject == other.mObject; }

   U32 getGLName() const { return mObject ? mObject->texGLName : 0; }
   U32 getWidth() const { return mObject ? mObject->texWidth : 0; }
   U32 getHeight() const { return mObject ? mObject->texHeight : 0; }
   U32 getBitmapWidth() const { return mObject ? mObject->bitmapWidth : 0; }
   U32 getBitmapHeight() const { return mObject ? mObject->bitmapHeight : 0; }
   U32 getDownloadedWidth() const { return mObject ? mObject->downloadedWidth : 0; }
   U32 getDownloadedHeight() const { return mObject ? mObject->downloadedHeight : 0; }
   GBitmap* getBitmap() const { return mObject ? mObject->bitmap : nullptr; }
   const char* getName() const { return mObject ? mObject->texFileName : nullptr; }

   void setFilterNearest();
   void setClamp(bool clamp);
   void refresh();

private:
   TextureObject* mObject = nullptr;
};
