/*
 * Gives font sheets their textures through the sheet hooks. Registering a sheet stores a
 * heap-allocated TextureHandle in its textureData; that handle keeps the texture object referenced
 * until the sheet is released. getTextureHandle() sends pending bitmap changes first and then
 * returns a copy of the handle, or an empty one when the sheet or its texture does not exist.
 */
#include "vgx/gFontTexture.h"

#include "vgx/gFont.h"
#include "vgx/gFontSheet.h"
#include "vgx/gTexManager.h"

namespace
{
TextureHandle* handleOf(GFontSheet& sheet)
{
   return static_cast<TextureHandle*>(sheet.textureData);
}

void registerSheet(GFontSheet& sheet)
{
   if (!TextureManager::isCreated())
      return;
   TextureObject* object = TextureManager::registerBitmapTexture(sheet.getTextureName(), sheet.getBitmap(), false);
   if (!object)
      return;
   // The sheet deletes the bitmap itself; with the flag left true, freeing the texture would
   // delete it as well.
   object->ownsBitmap = false;
   TextureHandle* handle = new TextureHandle(object);
   handle->setFilterNearest();
   // The new handle already holds its reference, so if both handles share one object, dropping the
   // old one cannot free it.
   delete handleOf(sheet);
   sheet.textureData = handle;
}

void refreshSheet(GFontSheet& sheet)
{
   if (TextureHandle* handle = handleOf(sheet))
      handle->refresh();
}

void releaseSheet(GFontSheet& sheet)
{
   TextureHandle* handle = handleOf(sheet);
   sheet.textureData = nullptr;
   if (!handle)
      return;
   // The sheet deletes its own bitmap; the texture must not keep a pointer to it.
   // Once the manager is gone its objects are too: the handle only lets go.
   TextureObject* object = TextureManager::isCreated() ? handle->getObject() : nullptr;
   if (object && object->bitmap == sheet.getBitmap())
      object->bitmap = nullptr;
   delete handle;
}

const FontSheetTextures::Hooks gSheetHooks = {&registerSheet, &refreshSheet, &releaseSheet};
} // namespace

void FontSheetTextureLink::install()
{
   FontSheetTextures::install(&gSheetHooks);
}

TextureHandle GFont::getTextureHandle(S32 index) const
{
   GFontSheet* sheet = getSheet(index);
   if (!sheet)
      return TextureHandle();
   sheet->sendChanges();
   if (!sheet->textureData)
      return TextureHandle();
   return *handleOf(*sheet);
}
