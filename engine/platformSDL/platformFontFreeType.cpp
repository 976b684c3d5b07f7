#include "platformSDL/platformFontFreeType.h"

#include "core/unicode.h"
#include "platform/platform.h"
#include "platformPOSIX/lazyLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace
{
// FreeType and fontconfig are loaded with the first system font: a run that draws no
// text never loads them, nor fontconfig's settings and font lists.
#define MORVEL_FONT_FUNCTIONS(X)                                                                           \
   X(, FT_Bitmap_Convert) X(, FT_Bitmap_Done) X(, FT_Bitmap_Init) X(, FT_Done_Face) X(, FT_Done_FreeType)  \
   X(, FT_Get_Sfnt_Table) X(, FT_Init_FreeType) X(, FT_Load_Char) X(, FT_New_Face) X(, FT_Render_Glyph)   \
   X(, FT_Select_Size) X(, FT_Set_Char_Size) X(, FcConfigDestroy) X(, FcConfigSubstitute)                 \
   X(, FcDefaultSubstitute) X(, FcFontMatch) X(, FcInitLoadConfigAndFonts) X(, FcPatternAddInteger)       \
   X(, FcPatternAddString) X(, FcPatternCreate) X(, FcPatternDestroy) X(, FcPatternGetInteger)            \
   X(, FcPatternGetString)

struct FontFunctions
{
   MORVEL_FONT_FUNCTIONS(MORVEL_LAZY_FIELD)
};

FontFunctions loadFontLibraries()
{
   constexpr const char* LibraryFiles[] = {"libfreetype.so.6", "libfontconfig.so.1"};
   for (const char* file : LibraryFiles)
      LazyLibrary::load(file);
   FontFunctions functions;
#define MORVEL_FONT_LOOKUP(prefix, name) \
   MORVEL_LAZY_LOOKUP(functions, "libfreetype.so.6 or libfontconfig.so.1", prefix, name)
   MORVEL_FONT_FUNCTIONS(MORVEL_FONT_LOOKUP)
#undef MORVEL_FONT_LOOKUP
   return functions;
}

const FontFunctions& fontLibraries()
{
   static const FontFunctions functions = loadFontLibraries();
   return functions;
}

/// State shared by every font: the libraries and the one glyph record handed out.
struct FontRenderer
{
   FT_Library library = nullptr;
   FcConfig* config = nullptr;
   CharInfo record;
};

FontRenderer* gRenderer = nullptr;

FontRenderer* renderer()
{
   if (gRenderer)
      return gRenderer;
   FT_Library library = nullptr;
   if (fontLibraries().FT_Init_FreeType(&library) != 0)
      return nullptr;
   FcConfig* config = fontLibraries().FcInitLoadConfigAndFonts();
   if (!config)
   {
      fontLibraries().FT_Done_FreeType(library);
      return nullptr;
   }
   gRenderer = new FontRenderer;
   gRenderer->library = library;
   gRenderer->config = config;
   return gRenderer;
}

bool familyMatches(FcPattern* match, const char* name)
{
   FcChar8* family = nullptr;
   for (int i = 0; fontLibraries().FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
      if (Platform::stricmp(reinterpret_cast<const char*>(family), name) == 0)
         return true;
   return false;
}

/// The file and face index of the regular style of an installed family; with
/// acceptClosest, of fontconfig's best substitute when the family is not installed.
bool findFace(FcConfig* config, const char* name, bool acceptClosest, char* file, U32 fileSize, int* index)
{
   FcPattern* pattern = fontLibraries().FcPatternCreate();
   fontLibraries().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
   fontLibraries().FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
   fontLibraries().FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
   fontLibraries().FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
   fontLibraries().FcConfigSubstitute(config, pattern, FcMatchPattern);
   fontLibraries().FcDefaultSubstitute(pattern);
   FcResult result = FcResultNoMatch;
   FcPattern* match = fontLibraries().FcFontMatch(config, pattern, &result);
   fontLibraries().FcPatternDestroy(pattern);
   if (!match)
      return false;

   bool found = false;
   FcChar8* path = nullptr;
   if ((acceptClosest || familyMatches(match, name)) &&
       fontLibraries().FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
   {
      Platform::strcpyBounded(file, fileSize, reinterpret_cast<const char*>(path));
      if (fontLibraries().FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
         *index = 0;
      found = true;
   }
   fontLibraries().FcPatternDestroy(match);
   return found;
}

S8 clampToS8(long value)
{
   return S8(std::clamp<long>(value, -128, 127));
}

/// Copies an 8-bit glyph bitmap into a fresh block without row padding, its coverage
/// presented as the 65 grey levels and widened to 0-255.
U8* copyPixels(const FT_Bitmap& bitmap)
{
   U32 width = bitmap.width;
   U32 rows = bitmap.rows;
   U32 grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1u : 255u;
   U8* pixels = new U8[width * rows];
   S32 pitch = bitmap.pitch;
   for (U32 y = 0; y < rows; ++y)
   {
      // A negative pitch stores the bottom row first.
      const U8* row = pitch >= 0 ? bitmap.buffer + y * pitch : bitmap.buffer + (rows - 1 - y) * -pitch;
      for (U32 x = 0; x < width; ++x)
         pixels[y * width + x] = PlatformFontCoverage::fromGreyLevel((U32(row[x]) * 64 + grays / 2) / grays);
   }
   return pixels;
}
} // namespace

// ---- Making fonts ------------------------------------------------------------------------

PlatformFont* PlatformFont::create(const char* name, U32 size, U32 charset)
{
   FreeTypeFont* font = new FreeTypeFont(false);
   if (!font->createFont(name, size, charset))
   {
      delete font;
      return nullptr;
   }
   return font;
}

PlatformFont* PlatformFont::createClosest(const char* name, U32 size, U32 charset)
{
   FreeTypeFont* font = new FreeTypeFont(true);
   if (!font->createFont(name, size, charset))
   {
      delete font;
      return nullptr;
   }
   return font;
}

void PlatformFont::shutdownRenderer()
{
   if (!gRenderer)
      return;
   fontLibraries().FcConfigDestroy(gRenderer->config);
   fontLibraries().FT_Done_FreeType(gRenderer->library);
   delete gRenderer;
   gRenderer = nullptr;
}

FreeTypeFont::~FreeTypeFont()
{
   if (mFace)
      fontLibraries().FT_Done_Face(mFace);
}

bool FreeTypeFont::createFont(const char* name, U32 size, U32 /*charset*/)
{
   // The character set only chose a code page for the face; text here is Unicode.
   if (!name || !*name || size == 0)
      return false;
   FontRenderer* shared = renderer();
   if (!shared)
      return false;

   char file[1024];
   int index = 0;
   if (!findFace(shared->config, name, mAcceptClosest, file, sizeof(file), &index))
      return false;
   FT_Face face = nullptr;
   if (fontLibraries().FT_New_Face(shared->library, file, index, &face) != 0)
      return false;
   if (mFace)
      fontLibraries().FT_Done_Face(mFace);
   mFace = face;
   return setCellHeight(size);
}

bool FreeTypeFont::setCellHeight(U32 size)
{
   if (!FT_IS_SCALABLE(mFace))
   {
      // A bitmap face: the strike whose height comes closest.
      if (mFace->num_fixed_sizes <= 0)
         return false;
      int best = 0;
      for (int i = 1; i < mFace->num_fixed_sizes; ++i)
         if (std::abs(mFace->available_sizes[i].height - S32(size)) <
             std::abs(mFace->available_sizes[best].height - S32(size)))
            best = i;
      if (fontLibraries().FT_Select_Size(mFace, best) != 0)
         return false;
      long ascender = (mFace->size->metrics.ascender + 63) >> 6;
      long descender = (-mFace->size->metrics.descender + 63) >> 6;
      mBaseline = U32(std::max(0l, ascender));
      mHeight = mBaseline + U32(std::max(0l, descender));
      return true;
   }

   double ascentUnits = mFace->ascender;
   double cellUnits = double(mFace->ascender) - mFace->descender;
   if (const TT_OS2* os2 = static_cast<const TT_OS2*>(fontLibraries().FT_Get_Sfnt_Table(mFace, FT_SFNT_OS2));
       os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
   {
      ascentUnits = os2->usWinAscent;
      cellUnits = double(os2->usWinAscent) + os2->usWinDescent;
   }
   if (cellUnits <= 0)
   {
      ascentUnits = mFace->units_per_EM;
      cellUnits = mFace->units_per_EM;
   }
   // The em square that makes the cell `size` pixels high, in 26.6 units.
   double emPixels = double(size) * mFace->units_per_EM / cellUnits;
   if (emPixels * 64 > double(0x7FFFFFFF))
      return false;
   FT_F26Dot6 charHeight = std::max<FT_F26Dot6>(1, FT_F26Dot6(std::lround(emPixels * 64)));
   if (fontLibraries().FT_Set_Char_Size(mFace, 0, charHeight, 72, 72) != 0)
      return false;
   mHeight = size;
   mBaseline = U32(std::clamp<long>(std::lround(size * ascentUnits / cellUnits), 0, long(size)));
   return true;
}

// ---- Characters --------------------------------------------------------------------------

bool FreeTypeFont::isValidChar(const UTF8* str) const
{
   return isValidChar(U16(oneUTF8toUTF32(reinterpret_cast<const U8*>(str))));
}

bool FreeTypeFont::isValidChar(U16 ch) const
{
   return ch != 0;
}

CharInfo& FreeTypeFont::getCharInfo(const UTF8* str) const
{
   return getCharInfo(U16(oneUTF8toUTF32(reinterpret_cast<const U8*>(str))));
}

CharInfo& FreeTypeFont::getCharInfo(U16 ch) const
{
   // The renderer exists: this font was made through it.
   CharInfo& record = gRenderer->record;
   // The previous caller took the pixels.
   record = CharInfo();

   if (fontLibraries().FT_Load_Char(mFace, ch, FT_LOAD_DEFAULT) != 0)
      return record;
   FT_GlyphSlot slot = mFace->glyph;
   long advance = (slot->advance.x + 32) >> 6;
   // Boxes wider or taller than a byte holds have no sheet place; they only advance.
   // Measured before rendering, so a huge size never renders a huge bitmap.
   long boxWidth = (slot->metrics.width + 63) >> 6;
   long boxHeight = (slot->metrics.height + 63) >> 6;
   bool drawable = boxWidth > 0 && boxHeight > 0 && boxWidth <= 255 && boxHeight <= 255 &&
                   fontLibraries().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 &&
                   slot->bitmap.rows > 0 && slot->bitmap.width <= 255 && slot->bitmap.rows <= 255;
   if (!drawable)
   {
      // A glyph without pixels that still advances.
      if (advance != 0)
      {
         record.bitmapIndex = 0;
         record.xIncrement = clampToS8(advance);
      }
      return record;
   }

   // Embedded bitmaps may come in 1, 2 or 4 bits per pixel: widen them to bytes.
   FT_Bitmap converted;
   fontLibraries().FT_Bitmap_Init(&converted);
   const FT_Bitmap* bitmap = &slot->bitmap;
   if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
   {
      if (fontLibraries().FT_Bitmap_Convert(gRenderer->library, bitmap, &converted, 1) != 0)
      {
         fontLibraries().FT_Bitmap_Done(gRenderer->library, &converted);
         return record;
      }
      bitmap = &converted;
   }
   record.width = U8(bitmap->width);
   record.height = U8(bitmap->rows);
   record.xOrigin = clampToS8(slot->bitmap_left);
   record.yOrigin = clampToS8(slot->bitmap_top);
   record.xIncrement = clampToS8(advance);
   record.bitmapData = copyPixels(*bitmap);
   fontLibraries().FT_Bitmap_Done(gRenderer->library, &converted);
   return record;
}
