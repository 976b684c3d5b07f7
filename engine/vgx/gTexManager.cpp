/*
 * Keeps texture objects in a linked list and, when they have a name, in a hash table, so that
 * loading the same name, type and clamp again returns the same object. Loading finds a bitmap
 * file, registers it, uploads it through TextureUpload and then keeps or drops the bitmap
 * according to the type. TextureHandle counts references and frees an object when the last one
 * goes, unless the object is held. create() must come first and destroy() last; between them
 * kill() and resurrect() drop and rebuild the GL textures while the objects, and so the handles,
 * stay valid.
 */
#include "vgx/gTexManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/powerOfTwo.h"
#include "core/resManager.h"
#include "core/safePath.h"
#include "platform/platformAssert.h"
#include "platformSDL/glBinding.h"
#include "vgx/gBitmap.h"
#include "vgx/gChunkedTexManager.h"
#include "vgx/gFontTexture.h"
#include "vgx/gTexUpload.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace
{
// The state shared by the functions below. buckets is null outside create() and destroy(), which
// is why the hash code tests it. killed lasts from kill() to resurrect(), resurrecting only while
// resurrect() runs.
struct ManagerState
{
   bool created = false;
   TextureObject* head = nullptr;
   TextureObject** buckets = nullptr;
   bool killed = false;
   bool resurrecting = false;
   U32 generalReduction = 0;
   U32 skyReduction = 0;
   U32 interiorReduction = 0;
   bool (*displayActive)() = nullptr;
};
ManagerState gState;
/// The last number handed out as a texture's contents: never reset, so no two fillings
/// of any textures in the process share one.
U32 gContentsCount = 0;

void markNewContents(TextureObject* object)
{
   object->contents = ++gContentsCount;
}

// A side may be reported or shifted down to 0, but sizes and byte counts need at least one pixel.
U32 atLeastOne(U32 side)
{
   return side ? side : 1;
}

U32 bucketOf(StringTableEntry name)
{
   return hashInternedName(name) % TextureManager::HashBuckets;
}

// Names are compared as pointers, so the name must come from the string table. Unnamed textures
// are never found, and one name can have several objects that differ in type or clamp.
TextureObject* findTexture(StringTableEntry name, U32 type, bool clamp)
{
   if (!name || !gState.buckets)
      return nullptr;
   for (TextureObject* walk = gState.buckets[bucketOf(name)]; walk; walk = walk->hashNext)
      if (walk->texFileName == name && walk->type == type && walk->clamp == clamp)
         return walk;
   return nullptr;
}

// Puts the object at the head of the list and, if it has a name, at the head of its bucket. An
// unnamed object is reachable through the list alone.
TextureObject* newTexture(StringTableEntry name, U32 type)
{
   TextureObject* object = new TextureObject;
   object->texFileName = name;
   object->type = type;
   object->next = gState.head;
   if (gState.head)
      gState.head->prev = object;
   gState.head = object;
   if (name && gState.buckets)
   {
      TextureObject*& bucket = gState.buckets[bucketOf(name)];
      object->hashNext = bucket;
      bucket = object;
   }
   return object;
}

// Must run while texFileName is still set, since the name selects the bucket to search.
void unlinkTexture(TextureObject* object)
{
   if (object->prev)
      object->prev->next = object->next;
   else if (gState.head == object)
      gState.head = object->next;
   if (object->next)
      object->next->prev = object->prev;
   if (object->texFileName && gState.buckets)
   {
      // The walk holds the address of the pointer that leads to each entry, so removing the first
      // entry of a bucket works like removing a later one.
      for (TextureObject** link = &gState.buckets[bucketOf(object->texFileName)]; *link; link = &(*link)->hashNext)
         if (*link == object)
         {
            *link = object->hashNext;
            break;
         }
   }
}

/// Level 0 of the bump types: inverted (type 9), then every byte halved.
void prepareBumpLevel(GBitmap* bitmap, U32 type)
{
   if (type != BumpTexture && type != InvertedBumpTexture)
      return;
   U8* bits = bitmap->getBits(0);
   if (!bits)
      return;
   const size_t count =
      size_t(atLeastOne(bitmap->getWidth())) * atLeastOne(bitmap->getHeight()) * bitmap->getBytesPerPixel();
   for (size_t i = 0; i < count; i++)
   {
      // A byte of 200 becomes 100; for the inverted type it is first turned into 55 and then
      // halved to 27.
      U8 value = type == InvertedBumpTexture ? U8(~bits[i]) : bits[i];
      bits[i] = value >> 1;
   }
}

// The comparison depends on the order of the type enumeration: a type added before
// BitmapNoDownloadTexture falls under this rule too.
bool keepsLevelZeroOnly(U32 type)
{
   return type <= BitmapNoDownloadTexture || type == TerrainTexture;
}

// Tells how many of the largest levels to leave out of the upload. Sky and interior textures use
// their own settings, while bump and detail types are never reduced.
U32 reductionFor(const GBitmap& bitmap, U32 type)
{
   const U32 levels = bitmap.getNumMipLevels();
   if (levels < 2 || keepsLevelZeroOnly(type) || type == BumpTexture || type == InvertedBumpTexture ||
       type == DetailTexture)
      return 0;
   U32 reduction = gState.generalReduction;
   if (type == SkyTexture)
      reduction = gState.skyReduction;
   else if (type == InteriorTexture)
      reduction = gState.interiorReduction;
   // At least one level must remain: with 4 levels a setting of 5 is cut to 3, which leaves the
   // smallest.
   return reduction < levels - 1 ? reduction : levels - 1;
}

/// Fills an object (new or reused) from a bitmap it takes, as registerTexture does.
void registerInto(TextureObject* object, GBitmap* bitmap, U32 type, bool clamp)
{
   markNewContents(object);
   object->bitmap = bitmap;
   object->bitmapWidth = atLeastOne(bitmap->getWidth());
   object->bitmapHeight = atLeastOne(bitmap->getHeight());
   object->texWidth = nextPowerOfTwo(object->bitmapWidth);
   object->texHeight = nextPowerOfTwo(object->bitmapHeight);
   object->clamp = clamp;
   // A held object outlives its last handle until clearHolds() is called.
   object->holding = type == MeshTexture;

   // Comes before reductionFor(), which counts the levels the bitmap has by then.
   if (!keepsLevelZeroOnly(type) && bitmap->getFormat() != GBitmap::Palettized)
      bitmap->extrudeMipLevels(type == ZeroBorderTexture);

   const U32 reduction = reductionFor(*bitmap, type);
   // With a reduction of 2, a width of 64 becomes 16, and a width of 2 would become 0 and is
   // raised to 1.
   object->downloadedWidth = atLeastOne(object->bitmapWidth >> reduction);
   object->downloadedHeight = atLeastOne(object->bitmapHeight >> reduction);

   if (type != BitmapNoDownloadTexture)
      TextureUpload::createGLName(bitmap, clamp, reduction, type, object);

   // These two types keep their bitmap in the object. For the others the pointer is cleared after
   // the upload, and the bitmap is deleted too unless it is a terrain bitmap.
   if (type == BitmapKeepTexture || type == BitmapNoDownloadTexture)
      return;
   if (type != TerrainTexture)
      delete bitmap;
   object->bitmap = nullptr;
}

/// Drops what an object holds before it is filled again.
void deleteBitmap(TextureObject* object)
{
   if (object->ownsBitmap)
      delete object->bitmap;
   object->bitmap = nullptr;
   // Ownership returns to the default for the next bitmap. A caller that keeps its bitmap must
   // clear the flag again after registering, as the font sheets do.
   object->ownsBitmap = true;
}

void clearForReuse(TextureObject* object, GBitmap* newBitmap)
{
   // Registering the bitmap the object already holds must not delete it, so it is detached before
   // deleteBitmap() runs.
   if (object->bitmap == newBitmap)
      object->bitmap = nullptr;
   deleteBitmap(object);
   object->bitmap = nullptr;
   TextureUpload::deleteGLName(object);
}

// The caller owns the result. A resource of another kind is deleted here, because the failed cast
// leaves no other pointer to it.
GBitmap* loadInstanceBitmap(const char* path)
{
   if (!gResourceManager)
      return nullptr;
   ResourceInstance* instance = gResourceManager->loadInstance(path);
   GBitmap* bitmap = dynamic_cast<GBitmap*>(instance);
   if (!bitmap)
      delete instance;
   return bitmap;
}

/// An RGB image and a same-sized one-byte image as one RGBA bitmap.
GBitmap* mergeAlpha(const GBitmap& rgb, const GBitmap& alpha)
{
   const U32 width = atLeastOne(rgb.getWidth());
   const U32 height = atLeastOne(rgb.getHeight());
   // Both images must match pixel for pixel, as the loop uses one index for both. The caller
   // checks that the colour image is RGB, which the three-byte step relies on.
   if (atLeastOne(alpha.getWidth()) != width || atLeastOne(alpha.getHeight()) != height ||
       alpha.getBytesPerPixel() != 1)
      return nullptr;
   GBitmap* merged = new GBitmap(width, height, false, GBitmap::RGBA);
   const U8* colour = rgb.getBits(0);
   const U8* coverage = alpha.getBits(0);
   U8* out = merged->getBits(0);
   for (size_t i = 0; i < size_t(width) * height; i++)
   {
      out[i * 4 + 0] = colour[i * 3 + 0];
      out[i * 4 + 1] = colour[i * 3 + 1];
      out[i * 4 + 2] = colour[i * 3 + 2];
      out[i * 4 + 3] = coverage[i];
   }
   return merged;
}

// Returns the first bitmap that loads, owned by the caller. The order of the lists decides which
// file wins when one name exists in several formats.
GBitmap* searchExtensions(const char* name)
{
   // The bare name is tried once: a file that fails to decode is not decoded again.
   static const char* const palettedFirst[] = {"", ".bm8", ".bmp", ".jpg", ".png", ".jng"};
   static const char* const usual[] = {"", ".jpg", ".png", ".jng", ".bmp"};
   const bool paletted = TextureUpload::preferences().forcePalettedTexture && gGLCaps.palettedTexture;
   const std::span<const char* const> extensions =
      paletted ? std::span<const char* const>(palettedFirst) : std::span<const char* const>(usual);

   char path[512];
   for (const char* extension : extensions)
   {
      // snprintf returns the full length it needed, so a result of 512 or more means the path was
      // cut. It is skipped rather than opened under a shortened name.
      if (std::snprintf(path, sizeof(path), "%s%s", name, extension) >= S32(sizeof(path)))
         continue;
      GBitmap* bitmap = loadInstanceBitmap(path);
      if (!bitmap)
         continue;
      // For "tree" this joins tree.jpg with tree.alpha.jpg. It applies only when the search itself
      // added ".jpg": a name given as "tree.jpg" matches the empty extension and stays without
      // alpha. If the sizes differ, the plain image is used.
      if (!paletted && std::strcmp(extension, ".jpg") == 0 && bitmap->getFormat() == GBitmap::RGB)
      {
         char alphaPath[512];
         if (std::snprintf(alphaPath, sizeof(alphaPath), "%s.alpha.jpg", name) < S32(sizeof(alphaPath)))
         {
            if (GBitmap* alpha = loadInstanceBitmap(alphaPath))
            {
               GBitmap* merged = mergeAlpha(*bitmap, *alpha);
               delete alpha;
               if (merged)
               {
                  delete bitmap;
                  bitmap = merged;
               }
            }
         }
      }
      return bitmap;
   }
   return nullptr;
}

} // namespace

// While resurrect() runs, GL work is allowed without asking the display, and also when no query
// was set.
bool TextureUpload::glWorkAllowed()
{
   return gState.resurrecting || !gState.displayActive || gState.displayActive();
}

void TextureManager::setDisplayActiveQuery(bool (*query)())
{
   gState.displayActive = query;
}

bool TextureManager::isCreated()
{
   return gState.created;
}

bool TextureManager::isKilled()
{
   return gState.killed;
}

TextureObject* TextureManager::getFirst()
{
   return gState.head;
}

void TextureManager::create()
{
   AssertFatal(!gState.created, "TextureManager::create - already created!");
   gState.head = nullptr;
   // The empty parentheses set each bucket to null, which the chain walks need as their end.
   gState.buckets = new TextureObject*[HashBuckets]();
   TextureUpload::Preferences& prefs = TextureUpload::preferences();
   Con::addVariable("$pref::OpenGL::force16BitTexture", TypeBool, &prefs.force16BitTexture);
   Con::addVariable("$pref::OpenGL::forcePalettedTexture", TypeBool, &prefs.forcePalettedTexture);
   Con::addVariable("$pref::OpenGL::allowCompression", TypeBool, &prefs.allowCompression);
   Con::addVariable("$pref::OpenGL::disableSubImage", TypeBool, &prefs.disableSubImage);
   Con::addVariable("$pref::OpenGL::textureTrilinear", TypeBool, &prefs.textureTrilinear);
   Con::addVariable("$pref::OpenGL::textureAnisotropy", TypeF32, &prefs.textureAnisotropy);
   gState.killed = false;
   gState.resurrecting = false;
   gState.created = true;
   FontSheetTextureLink::install();
}

// Releases GL names and bitmaps but leaves the objects in the list, so handles can still be
// dropped normally until destroy() frees the objects.
void TextureManager::preDestroy()
{
   AssertFatal(gState.created, "TextureManager::preDestroy - nothing to destroy!");
   for (TextureObject* walk = gState.head; walk; walk = walk->next)
   {
      TextureUpload::deleteGLName(walk);
      deleteBitmap(walk);
   }
}

void TextureManager::destroy()
{
   AssertFatal(gState.created, "TextureManager::destroy - nothing to destroy!");
   // freeTexture() unlinks the head, which moves the loop forward. Reference counts are not
   // consulted, so handles may be left pointing at freed objects.
   while (gState.head)
      freeTexture(gState.head);
   delete[] gState.buckets;
   gState.buckets = nullptr;
   // From here on TextureHandle::unlock() no longer touches its object, which was just freed.
   gState.created = false;
}

// Frees the object whatever its reference count; the callers decide when that is right.
void TextureManager::freeTexture(TextureObject* object)
{
   TextureUpload::deleteGLName(object);
   deleteBitmap(object);
   unlinkTexture(object);
   delete object;
}

TextureObject* TextureManager::loadTexture(const char* name, U32 type, bool clamp)
{
   if (!name || !*name)
      return nullptr;
   StringTableEntry interned = StringTable->insert(name);
   // An existing texture is returned without looking at the file, so a file changed on disk is not
   // noticed here.
   if (TextureObject* existing = findTexture(interned, type, clamp))
      return existing;
   GBitmap* bitmap = loadBitmapInstance(interned);
   if (!bitmap)
   {
      Con::warnf("Could not locate texture: %s", interned);
      return nullptr;
   }
   return registerTexture(interned, bitmap, type, clamp);
}

// Takes over the bitmap. If the name, type and clamp are already known, the same object is filled
// again, so handles to it show the new picture and its reference count is kept.
TextureObject* TextureManager::registerTexture(const char* name, GBitmap* bitmap, U32 type, bool clamp)
{
   if (!bitmap)
      return nullptr;
   prepareBumpLevel(bitmap, type);
   StringTableEntry interned = name ? StringTable->insert(name) : nullptr;
   TextureObject* object = findTexture(interned, type, clamp);
   if (object)
      clearForReuse(object, bitmap);
   else
      object = newTexture(interned, type);
   registerInto(object, bitmap, type, clamp);
   return object;
}

// Unlike registerTexture(), this makes no mip levels, applies no reduction and keeps the bitmap in
// the object, so that a later refresh or resurrect() can send it again.
TextureObject* TextureManager::registerBitmapTexture(const char* name, GBitmap* bitmap, bool clamp)
{
   if (!bitmap)
      return nullptr;
   StringTableEntry interned = name ? StringTable->insert(name) : nullptr;
   TextureObject* object = findTexture(interned, RegisteredTexture, clamp);
   if (object)
      clearForReuse(object, bitmap);
   else
      object = newTexture(interned, RegisteredTexture);
   markNewContents(object);
   object->bitmap = bitmap;
   object->bitmapWidth = atLeastOne(bitmap->getWidth());
   object->bitmapHeight = atLeastOne(bitmap->getHeight());
   object->texWidth = nextPowerOfTwo(object->bitmapWidth);
   object->texHeight = nextPowerOfTwo(object->bitmapHeight);
   object->downloadedWidth = object->bitmapWidth;
   object->downloadedHeight = object->bitmapHeight;
   object->clamp = clamp;
   TextureUpload::createGLName(bitmap, clamp, 0, RegisteredTexture, object);
   return object;
}

GBitmap* TextureManager::loadBitmapInstance(const char* name)
{
   // Names come from scripts, saved GUIs and game data: only the game's own folders.
   if (!name || refuseUnsafePath("TextureManager", "load", name))
      return nullptr;
   char path[512];
   std::snprintf(path, sizeof(path), "%s", name);
   if (GBitmap* bitmap = searchExtensions(path))
      return bitmap;

   // One directory up at a time: a/b/c/name, a/b/name, a/name.
   for (;;)
   {
      // For a/b/c/name, last is at "/name"; cutting the path there lets the second search find
      // "/c". The slash is then put back and "/name" is moved over "/c", giving a/b/name.
      char* last = std::strrchr(path, '/');
      if (!last)
         return nullptr;
      *last = 0;
      char* parent = std::strrchr(path, '/');
      *last = '/';
      // With only one slash left, as in a/name, the search ends; the bare name without a folder is
      // not tried.
      if (!parent)
         return nullptr;
      // The two ranges can overlap when the folder's name is short, hence memmove. The extra byte
      // carries the terminating zero along.
      std::memmove(parent, last, std::strlen(last) + 1);
      if (GBitmap* bitmap = searchExtensions(path))
         return bitmap;
   }
}

void TextureManager::refresh(TextureObject* object)
{
   if (!object)
      return;
   // A refresh sends what the kept bitmap holds now, which its owner may have changed.
   markNewContents(object);
   TextureUpload::refresh(object);
}

// Deletes the GL textures but keeps the objects and their bitmaps. A second call before
// resurrect() does nothing.
void TextureManager::kill()
{
   if (gState.killed)
      return;
   gState.killed = true;
   ChunkedTextureManager::releaseAllChunks();

   std::vector<GLuint> names;
   for (TextureObject* walk = gState.head; walk; walk = walk->next)
   {
      if (walk->type == BitmapNoDownloadTexture || !walk->texGLName)
         continue;
      names.push_back(walk->texGLName);
      // The name is cleared even if the deletion below is not allowed, so resurrect() starts with
      // no stale GL names.
      walk->texGLName = 0;
   }
   if (!names.empty() && TextureUpload::glWorkAllowed())
      glDeleteTextures(GLsizei(names.size()), names.data());
}

// Refills the existing objects in place, so handles taken before kill() stay usable. A texture
// that cannot be loaded is reported and left without a GL name, and the walk goes on.
void TextureManager::resurrect()
{
   if (!gState.killed)
      return;
   gState.killed = false;
   // Makes glWorkAllowed() answer true until the chunked textures have been rebuilt as well.
   gState.resurrecting = true;
   ChunkedTextureManager::releaseAllChunks();

   for (TextureObject* walk = gState.head; walk; walk = walk->next)
   {
      if (walk->type == BitmapNoDownloadTexture)
         continue;
      GBitmap* kept = walk->bitmap;
      if (kept && walk->type == RegisteredTexture)
      {
         // Sent directly instead of through registerInto(), which would delete the bitmap after
         // the upload although it may belong to someone else.
         TextureUpload::createGLName(kept, walk->clamp, 0, RegisteredTexture, walk);
         continue;
      }
      // A kept bitmap of a named texture is read again from its file; one without a
      // name has no file, so it is sent again from what it keeps.
      if (kept && walk->type == BitmapKeepTexture && walk->texFileName)
      {
         delete kept;
         // Cleared so that a failed load below leaves no pointer to the deleted bitmap.
         walk->bitmap = kept = nullptr;
      }
      if (kept)
      {
         walk->bitmap = nullptr;
         registerInto(walk, kept, walk->type, walk->clamp);
         continue;
      }
      if (!walk->texFileName)
         continue;
      GBitmap* bitmap = loadBitmapInstance(walk->texFileName);
      if (!bitmap)
      {
         Con::errorf("Error resurrecting the texture cache.\nPossible cause: a bitmap was deleted during the "
                     "course of gameplay. (%s)",
                     walk->texFileName);
         continue;
      }
      // The file holds unprepared bytes, so a bump texture needs the same treatment as on its
      // first registration.
      prepareBumpLevel(bitmap, walk->type);
      registerInto(walk, bitmap, walk->type, walk->clamp);
   }
   ChunkedTextureManager::rebuildAll();
   gState.resurrecting = false;
}

S32 TextureManager::clearHolds()
{
   // Collected first and freed after the walk, because freeing an object deletes the next pointer
   // the walk would read.
   std::vector<TextureObject*> unlocked;
   for (TextureObject* walk = gState.head; walk; walk = walk->next)
   {
      if (!walk->holding)
         continue;
      // A texture still in use only loses its hold; its last handle will then free it.
      if (walk->refCount > 0)
         walk->holding = false;
      else
         unlocked.push_back(walk);
   }
   for (TextureObject* object : unlocked)
      freeTexture(object);
   return S32(unlocked.size());
}

static U32 clampReduction(U32 levels)
{
   return levels > TextureManager::MaxMipReduction ? TextureManager::MaxMipReduction : levels;
}

// Only stored here: reductionFor() reads it when a texture is next registered, and cuts it further
// if the bitmap has too few levels.
void TextureManager::setGeneralMipReduction(U32 levels)
{
   gState.generalReduction = clampReduction(levels);
}

void TextureManager::setSkyMipReduction(U32 levels)
{
   gState.skyReduction = clampReduction(levels);
}

void TextureManager::setInteriorMipReduction(U32 levels)
{
   gState.interiorReduction = clampReduction(levels);
}

// ---- TextureHandle ---------------------------------------------------------------------------

TextureHandle::TextureHandle(const char* name, U32 type, bool clamp)
   : mObject(TextureManager::loadTexture(name, type, clamp))
{
   lock();
}

TextureHandle::TextureHandle(TextureObject* object) : mObject(object)
{
   lock();
}

TextureHandle::TextureHandle(const TextureHandle& other) : mObject(other.mObject)
{
   lock();
}

TextureHandle& TextureHandle::operator=(const TextureHandle& other)
{
   // Without this, assigning a handle to itself could take the count from 1 to 0 and free the
   // texture before it is locked again.
   if (other.mObject == mObject)
      return *this;
   TextureObject* object = other.mObject;
   unlock();
   mObject = object;
   lock();
   return *this;
}

void TextureHandle::lock()
{
   if (mObject)
      mObject->refCount++;
}

// Gives up the reference and leaves the handle empty, so a second call has no effect.
void TextureHandle::unlock()
{
   TextureObject* object = mObject;
   mObject = nullptr;
   // After destroy() the object no longer exists, so its count must not be touched.
   if (!object || !gState.created)
      return;
   object->refCount--;
   // A held texture stays loaded at count 0, ready for the next handle, until clearHolds() frees
   // it. A count below 0 means more unlocks than locks.
   if (object->holding)
   {
      if (object->refCount < 0)
      {
         char message[64];
         std::snprintf(message, sizeof(message), "Texture holding out of balance: %d (0x%x)", object->refCount,
                       U32(object->refCount));
         AssertFatal(false, message);
      }
      return;
   }
   if (object->refCount <= 0)
      TextureManager::freeTexture(object);
}

void TextureHandle::setFilterNearest()
{
   if (!mObject)
      return;
   // Recorded on the object even when it has no GL name at the moment.
   mObject->filterNearest = true;
   if (mObject->texGLName)
   {
      // Filter settings belong to the bound texture, so it must be bound first. It stays bound
      // afterwards, replacing whatever the caller had bound.
      glBindTexture(GL_TEXTURE_2D, mObject->texGLName);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
   }
}

void TextureHandle::setClamp(bool clamp)
{
   if (!mObject)
      return;
   // findTexture() compares this field, so later lookups by name match the new value, and
   // resurrect() uploads with it. The change reaches all handles that share the object.
   mObject->clamp = clamp;
   if (mObject->texGLName)
   {
      glBindTexture(GL_TEXTURE_2D, mObject->texGLName);
      TextureUpload::applyWrap(clamp);
   }
}

void TextureHandle::refresh()
{
   TextureManager::refresh(mObject);
}
