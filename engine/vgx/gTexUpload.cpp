/*
 * Turns a bitmap into the levels of a GL texture, both when the texture is made and when it is
 * filled again. createGLName and refresh stop unless glWorkAllowed agrees, bind the object's GL
 * name, and get from makeUploadImage either the given bitmap or a temporary copy, expanded from
 * its palette or padded, which they delete after the upload. Formats come from chooseGLFormats,
 * which combines the shared preferences with the driver's capabilities. Palette and levels go to
 * whichever texture is bound, so the bind has to come before them. The source bitmap itself is
 * left unaltered.
 */
#include "vgx/gTexUpload.h"

#include "core/powerOfTwo.h"
#include "platformSDL/glBinding.h"
#include "vgx/gBitmap.h"
#include "vgx/gPalette.h"

#include <cstring>

namespace
{
// Compression tokens of the ARB extension (the binding lists only what it uses).
constexpr GLenum GL_COMPRESSED_RGB_ARB = 0x84ED;
constexpr GLenum GL_COMPRESSED_RGBA_ARB = 0x84EE;
constexpr GLenum GL_INTENSITY = 0x8049;
constexpr GLenum GL_UNSIGNED_SHORT_5_5_5_1 = 0x8034;

bool isPow2(U32 side)
{
   return nextPowerOfTwo(side) == side;
}

// Counts a side of 0 as 1, so that size arithmetic such as width - 1 cannot wrap around.
U32 atLeastOne(U32 side)
{
   return side ? side : 1;
}

/// Drivers without colour-index textures get the palette's colours instead.
GBitmap* expandPalette(const GBitmap& source)
{
   const GPalette* palette = source.getPalette();
   const bool alpha = palette && palette->getPaletteType() != GPalette::RGB;
   const U32 width = atLeastOne(source.getWidth());
   const U32 height = atLeastOne(source.getHeight());
   GBitmap* expanded = new GBitmap(width, height, false, alpha ? GBitmap::RGBA : GBitmap::RGB);
   const U32 bytes = expanded->getBytesPerPixel();
   const U8* in = source.getBits(0);
   U8* out = expanded->getBits(0);
   for (U32 i = 0; i < width * height; i++, out += bytes)
   {
      const U8 index = in[i];
      // Without a palette the index itself becomes a grey level: index 200 gives (200, 200, 200).
      const ColorI color = palette ? palette->getColor(index) : ColorI(index, index, index, 255);
      out[0] = color.red;
      out[1] = color.green;
      out[2] = color.blue;
      if (alpha)
         out[3] = color.alpha;
   }
   // The smaller levels are rebuilt from the expanded level 0; the source's own smaller levels are
   // not read.
   if (source.getNumMipLevels() > 1)
      expanded->extrudeMipLevels();
   return expanded;
}

/// The image actually sent: paletted bitmaps expanded when the driver cannot take
/// them, sides padded to powers of two. `owned` is set when it is a new copy. A padded
/// copy of a mipmapped bitmap gets its own full chain so the texture stays complete.
GBitmap* makeUploadImage(GBitmap* bitmap, bool* owned)
{
   *owned = false;
   GBitmap* image = bitmap;
   if (!image->getBits(0)) // an empty bitmap: nothing to expand or pad
      return image;
   if (image->getFormat() == GBitmap::Palettized && !gGLCaps.palettedTexture)
   {
      image = expandPalette(*image);
      *owned = true;
   }
   // Padding comes after expansion, so a 48x20 paletted bitmap the driver cannot take is first
   // expanded at 48x20 and then padded to 64x32.
   GBitmap* padded = TextureManager::padBitmapToPow2(image);
   if (padded != image)
   {
      // Padding yields level 0 only, so the chain is rebuilt here. A paletted copy stays at one
      // level, which createGLName allows for when it picks the filter.
      if (image->getNumMipLevels() > 1 && padded->getFormat() != GBitmap::Palettized)
         padded->extrudeMipLevels();
      // Here image is the expanded copy, which the padded one replaces. When owned is still false
      // it is the caller's bitmap and must survive.
      if (*owned)
         delete image;
      image = padded;
      *owned = true;
   }
   return image;
}

void sendPalette(const GBitmap& image)
{
   const GPalette* palette = image.getPalette();
   if (image.getFormat() != GBitmap::Palettized || !palette)
      return;
   // The table belongs to the bound texture. The source colours are four bytes each in either
   // case; a palette of type RGB is stored without their alpha.
   glColorTableEXT(GL_TEXTURE_2D, palette->getPaletteType() != GPalette::RGB ? GL_RGBA : GL_RGB, 256, GL_RGBA,
                   GL_UNSIGNED_BYTE, palette->getColors());
}

/// Levels sent for a type: all of the image's, or one for the level-0-only types.
U32 lastLevelFor(const GBitmap& image, U32 firstLevel, U32 type)
{
   // Relies on the numeric order of the types: 0 to 2 send a single level. With firstLevel 2 the
   // result is 3, so level 2 alone is sent.
   if (type <= BitmapNoDownloadTexture)
      return firstLevel + 1;
   return image.getNumMipLevels();
}
} // namespace

U32 textureWrapMode(bool clamp)
{
   return clamp ? (gGLCaps.textureEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP) : GL_REPEAT;
}

namespace TextureUpload
{
Preferences& preferences()
{
   // Built on the first call, so it can be used during static initialisation of other files; every
   // caller shares this one object.
   static Preferences prefs;
   return prefs;
}

void applyWrap(bool clamp)
{
   const GLint wrap = GLint(textureWrapMode(clamp));
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void deleteGLName(TextureObject* object)
{
   if (object->texGLName && glWorkAllowed())
      glDeleteTextures(1, &object->texGLName);
   // Zeroing keeps a second call from deleting a number that GL may since have given to another
   // texture.
   object->texGLName = 0;
}

bool createGLName(GBitmap* bitmap, bool clamp, U32 firstLevel, U32 type, TextureObject* object)
{
   if (!glWorkAllowed())
      return false;
   // Overwrites the object's GL name without deleting it, so an earlier name has to go through
   // deleteGLName first.
   glGenTextures(1, &object->texGLName);
   glBindTexture(GL_TEXTURE_2D, object->texGLName);

   bool owned = false;
   GBitmap* image = makeUploadImage(bitmap, &owned);
   U32 format, pixelType, internalFormat;
   // The formats follow the given bitmap, unless it had to be expanded.
   TextureManager::chooseGLFormats(image->getFormat() == bitmap->getFormat() ? bitmap : image, &format, &pixelType,
                                   &internalFormat);
   const U32 lastLevel = lastLevelFor(*image, firstLevel, type);
   sendPalette(*image);
   const U32 width = image->getWidth();
   const U32 height = image->getHeight();
   for (U32 level = firstLevel; level < lastLevel && level < image->getNumMipLevels(); level++)
   {
      // A non-square image runs out of one side first: at 8x2, level 2 gives 2 and 0, and the 0 is
      // raised to 1 because GL expects sides of at least 1 down the chain.
      const U32 w = width >> level ? width >> level : 1;
      const U32 h = height >> level ? height >> level : 1;
      // GL levels count from 0 whatever firstLevel is. With firstLevel 2 a 256x256 image arrives
      // as a 64x64 base level, which is how mip reduction saves memory.
      glTexImage2D(GL_TEXTURE_2D, level - firstLevel, internalFormat, w, h, 0, format, pixelType,
                   image->getBits(level));
   }

   if (object->filterNearest)
   {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
   }
   else
   {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // All three conditions matter: a mipmap filter on a texture that received one level would
      // leave it incomplete, and GL would not sample it. The image is tested as well as the bitmap
      // because a padded paletted copy has lost its chain.
      const bool mipmapped = bitmap->getNumMipLevels() > 1 && type > BitmapNoDownloadTexture &&
                             image->getNumMipLevels() > 1;
      if (!mipmapped)
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      else
      {
         // Bump types blend between levels whatever the preference says.
         const bool trilinear =
            preferences().textureTrilinear || type == BumpTexture || type == InvertedBumpTexture;
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                         trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
         if (gGLCaps.anisotropicFiltering)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            gGLCaps.maxAnisotropy * preferences().textureAnisotropy);
      }
   }
   applyWrap(clamp);

   if (owned)
      delete image;
   return object->texGLName != 0;
}

void refresh(TextureObject* object)
{
   GBitmap* bitmap = object->bitmap;
   if (!bitmap || !glWorkAllowed())
      return;
   if (!object->texGLName)
      glGenTextures(1, &object->texGLName);
   // Only pixels and palette are sent from here on; filter and wrap modes set by createGLName stay
   // with the GL name.
   glBindTexture(GL_TEXTURE_2D, object->texGLName);

   bool owned = false;
   GBitmap* image = makeUploadImage(bitmap, &owned);
   U32 format, pixelType, internalFormat;
   TextureManager::chooseGLFormats(image->getFormat() == bitmap->getFormat() ? bitmap : image, &format, &pixelType,
                                   &internalFormat);
   const U32 levels = lastLevelFor(*image, 0, object->type);
   sendPalette(*image);
   for (U32 level = 0; level < levels && level < image->getNumMipLevels(); level++)
   {
      const U32 w = image->getWidth(level);
      const U32 h = image->getHeight(level);
      // Re-specifying gives the level new storage. The sub-image call writes into the existing
      // storage, so the bitmap must still have the size and format it was uploaded with.
      if (preferences().disableSubImage)
         glTexImage2D(GL_TEXTURE_2D, level, internalFormat, w, h, 0, format, pixelType, image->getBits(level));
      else
         glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, format, pixelType, image->getBits(level));
   }
   if (owned)
      delete image;
}
} // namespace TextureUpload

GBitmap* TextureManager::padBitmapToPow2(GBitmap* bitmap)
{
   const U32 width = atLeastOne(bitmap->getWidth());
   const U32 height = atLeastOne(bitmap->getHeight());
   // A 0x0 bitmap counts as 1x1 and comes back unchanged. Callers compare the returned pointer
   // with their own to learn whether they have a copy to delete.
   if (isPow2(width) && isPow2(height))
      return bitmap;

   const U32 padWidth = nextPowerOfTwo(width);
   const U32 padHeight = nextPowerOfTwo(height);
   GBitmap* padded = new GBitmap(padWidth, padHeight, false, bitmap->getFormat());
   const U32 bytes = bitmap->getBytesPerPixel();
   for (U32 y = 0; y < padHeight; y++)
   {
      // Rows past the bottom repeat the last real row. For 5x3 padded to 8x4, row 3 copies row 2,
      // and columns 5 to 7 copy column 4, so filtering at the edge meets no foreign colour.
      const U8* source = bitmap->getAddress(0, y < height ? y : height - 1);
      U8* row = padded->getAddress(0, y);
      std::memcpy(row, source, size_t(width) * bytes);
      const U8* last = source + size_t(width - 1) * bytes;
      for (U32 x = width; x < padWidth; x++)
         std::memcpy(row + size_t(x) * bytes, last, bytes);
   }
   if (const GPalette* palette = bitmap->getPalette())
   {
      // The copy gets a GPalette of its own, so the two bitmaps do not point at the same one.
      GPalette* copy = new GPalette;
      copy->setPaletteType(palette->getPaletteType());
      std::memcpy(copy->getColors(), palette->getColors(), sizeof(ColorI) * GPalette::ColorCount);
      padded->setPalette(copy);
   }
   return padded;
}

void TextureManager::chooseGLFormats(const GBitmap* bitmap, U32* format, U32* type, U32* internalFormat)
{
   *type = GL_UNSIGNED_BYTE;
   switch (bitmap->getFormat())
   {
   case GBitmap::Palettized: *format = GL_COLOR_INDEX; break;
   case GBitmap::Intensity: *format = GL_INTENSITY; break;
   case GBitmap::RGB: *format = GL_RGB; break;
   case GBitmap::RGBA: *format = GL_RGBA; break;
   case GBitmap::Alpha: *format = GL_ALPHA; break;
   case GBitmap::Luminance: *format = GL_LUMINANCE; break;
   default: // the two 16-bit formats
      *format = GL_RGBA;
      *type = GL_UNSIGNED_SHORT_5_5_5_1;
      *internalFormat = GL_RGB5_A1;
      // Leaves early: the 16-bit formats ignore both the compression and the 16-bit preferences.
      return;
   }
   *internalFormat = *format == GL_COLOR_INDEX ? GL_COLOR_INDEX8_EXT : *format;

   const TextureUpload::Preferences& prefs = TextureUpload::preferences();
   if (bitmap->getNumMipLevels() > 1 && bitmap->getFormat() != GBitmap::Palettized && prefs.allowCompression &&
       gGLCaps.arbTextureCompression)
   {
      if (*internalFormat == GL_RGB)
         *internalFormat = GL_COMPRESSED_RGB_ARB;
      else if (*internalFormat == GL_RGBA)
         *internalFormat = GL_COMPRESSED_RGBA_ARB;
   }
   // Runs after the compression step because the compressed tokens match neither case and so pass
   // through. Formats other than RGB and RGBA also keep the internal format set above.
   if (*internalFormat == GL_RGB)
      *internalFormat = prefs.force16BitTexture ? GL_RGB5 : GL_RGB8;
   else if (*internalFormat == GL_RGBA)
      *internalFormat = prefs.force16BitTexture ? GL_RGBA4 : GL_RGBA8;
}
