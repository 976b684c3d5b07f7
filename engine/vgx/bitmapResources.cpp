/*
 * Connects bitmap files to the resource manager. Registration gives it one constructor function
 * per extension, which builds a bitmap from a stream. loadBitmapFile asks findBitmapFile for a
 * matching resource, loads a bitmap from it, and climbs the directories when none is found.
 */
#include "vgx/bitmapResources.h"

#include "core/resManager.h"
#include "vgx/gBitmap.h"

#include <cstring>
#include <string>

namespace
{
// The reader is a template argument, so each instance is a plain function that can be registered
// without extra state.
template <bool (GBitmap::*Read)(Stream&)>
ResourceInstance* constructBitmap(Stream* stream)
{
   GBitmap* bitmap = new GBitmap();
   if ((bitmap->*Read)(*stream))
      return bitmap;
   // A reader that fails leaves no half-filled bitmap behind; the caller sees null.
   delete bitmap;
   return nullptr;
}
} // namespace

void registerBitmapResourceTypes()
{
   gResourceManager->registerExtension(".png", constructBitmap<&GBitmap::readPNG>);
   gResourceManager->registerExtension(".jng", constructBitmap<&GBitmap::readMNG>);
   gResourceManager->registerExtension(".jpg", constructBitmap<&GBitmap::readJPEG>);
   gResourceManager->registerExtension(".bmp", constructBitmap<&GBitmap::readBMP>);
   gResourceManager->registerExtension(".bm8", constructBitmap<&GBitmap::readBM8>);
   gResourceManager->registerExtension(".dbm", constructBitmap<&GBitmap::readDBM>);
}

ResourceObject* findBitmapFile(const char* name)
{
   static const char* const extensions[] = {"", ".jpg", ".png", ".gif", ".bmp"};
   if (!gResourceManager || !name)
      return nullptr;
   // The empty extension comes first, so an exact name wins over one with an extension added.
   for (const char* extension : extensions)
      if (ResourceObject* object = gResourceManager->find((std::string(name) + extension).c_str()))
         return object;
   return nullptr;
}

GBitmap* loadBitmapFile(const char* path)
{
   if (ResourceObject* object = findBitmapFile(path))
   {
      // A name given with an extension may name a resource of another kind.
      ResourceInstance* instance = gResourceManager->loadInstance(object->getFullPath());
      GBitmap* bitmap = dynamic_cast<GBitmap*>(instance);
      if (!bitmap)
         delete instance;
      // A file that was found but gave no bitmap ends the search; parent directories are tried
      // only when nothing was found.
      return bitmap;
   }
   if (!path)
      return nullptr;

   // a/b/c/name is retried as a/b/name: the directory part loses its last component.
   const char* name = std::strrchr(path, '/');
   if (!name)
      return nullptr;
   // For a/b/c/name this is a/b/c, the last slash is at 3, and a/b/ plus name is tried next. The
   // recursion ends at a/name, whose directory has no slash, so the bare name is never tried.
   const std::string directory(path, name);
   const size_t parentEnd = directory.rfind('/');
   if (parentEnd == std::string::npos)
      return nullptr;
   return loadBitmapFile((directory.substr(0, parentEnd + 1) + (name + 1)).c_str());
}
