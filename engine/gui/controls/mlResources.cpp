/*
 * Looks fonts and bitmaps up in two linked lists and loads what is not there yet. A name is
 * checked and terminated before it reaches a loader, and a successful load becomes a pool entry at
 * the head of its list. Entries stay at their address until clear, so callers may keep pointers to
 * them up to then.
 */
#include "gui/controls/mlResources.h"

#include "console/console.h"
#include "core/safePath.h"
#include "platform/platform.h"
#include "vgx/gFont.h"

#include <new>

namespace
{
/// Copies a name of the markup into out (MaxName + 1 bytes). Markup may carry other
/// players' text: names that are too long, or not relative resource names without
/// "..", are refused.
bool terminatedName(const char* text, U32 length, char* out)
{
   // Checked before copying, since out has room for MaxName bytes and the terminator only.
   if (length > MLResourceCache::MaxName)
      return false;
   Platform::memcpy(out, text, length);
   out[length] = 0;
   return !refuseUnsafePath("GuiMLTextCtrl", "load", out);
}
} // namespace

GFont* MLFontEntry::get() const
{
   return font.getObject();
}

char* MLResourceCache::copyName(const char* text, U32 length)
{
   char* copy = static_cast<char*>(mPool.alloc(S32(length + 1)));
   Platform::memcpy(copy, text, length);
   copy[length] = 0;
   return copy;
}

MLFontEntry* MLResourceCache::findFont(const char* face, U32 length, U32 size)
{
   // Faces match byte for byte, so another letter case makes a second entry. Failures leave no
   // entry and are tried again at the next request.
   for (MLFontEntry* entry = mFonts; entry; entry = entry->next)
      if (entry->faceLength == length && entry->size == size && Platform::memcmp(entry->face, face, length) == 0)
         return entry;
   char name[MaxName + 1];
   if (!terminatedName(face, length, name))
      return nullptr;
   Resource<GFont> font = GFont::create(name, size, Con::getVariable("$GUI::fontCacheDirectory"));
   if (!font.getObject())
      return nullptr;
   // The face passed in points into the caller's text, so the entry gets its own copy.
   MLFontEntry* entry =
      new (mPool.alloc(sizeof(MLFontEntry))) MLFontEntry{copyName(face, length), length, size, font, mFonts};
   mFonts = entry;
   return entry;
}

MLBitmapEntry* MLResourceCache::findBitmap(const char* name, U32 length)
{
   for (MLBitmapEntry* entry = mBitmaps; entry; entry = entry->next)
      if (entry->nameLength == length && Platform::memcmp(entry->name, name, length) == 0)
         return entry;
   char copy[MaxName + 1];
   if (!terminatedName(name, length, copy))
      return nullptr;
   TextureHandle texture(copy, BitmapTexture, false);
   if (!texture.isValid())
      return nullptr;
   MLBitmapEntry* entry =
      new (mPool.alloc(sizeof(MLBitmapEntry))) MLBitmapEntry{copyName(name, length), length, texture, mBitmaps};
   mBitmaps = entry;
   return entry;
}

void MLResourceCache::clear()
{
   for (MLFontEntry* entry = mFonts; entry;)
   {
      // Read before the destructor ends the entry. The destructor has to be called by hand,
      // because the pool frees memory without releasing the font or texture held in it.
      MLFontEntry* next = entry->next;
      entry->~MLFontEntry();
      entry = next;
   }
   for (MLBitmapEntry* entry = mBitmaps; entry;)
   {
      MLBitmapEntry* next = entry->next;
      entry->~MLBitmapEntry();
      entry = next;
   }
   mFonts = nullptr;
   mBitmaps = nullptr;
   mPool.freeBlocks();
}
