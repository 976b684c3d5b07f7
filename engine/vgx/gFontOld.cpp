/*
 * Loads a font of byte characters in two stages. The constructor marks each of the 256 characters
 * unmapped, and read() then parses glyphs, sheets and character table into locals, checks them
 * against each other and replaces the members last. getCharInfo() relies on those checks when it
 * indexes the glyph list without a bounds test. The font owns its sheets and deletes them in its
 * destructor.
 */
#include "vgx/gFontOld.h"

#include "console/console.h"
#include "core/stream.h"
#include "vgx/gFontFile.h"
#include "vgx/gFontSheet.h"

#include <algorithm>

ResourceInstance* GOldFont::constructFromFile(Stream* stream)
{
   GOldFont* font = new GOldFont();
   if (!font->read(*stream))
   {
      delete font;
      return nullptr;
   }
   return font;
}

GOldFont::GOldFont()
{
   std::fill(mRemapTable, mRemapTable + 256, S16(-1));
}

GOldFont::~GOldFont()
{
   GFontFile::deleteSheets(mSheets);
}

const CharInfo* GOldFont::getCharInfo(U8 ch) const
{
   return mRemapTable[ch] < 0 ? nullptr : &mCharInfoList[U32(mRemapTable[ch])];
}

bool GOldFont::read(Stream& stream)
{
   U32 version = 0, height = 0, baseline = 0, glyphCount = 0, sheetCount = 0;
   Vector<CharInfo> glyphs;
   if (!stream.readU32(&version) || version != FileVersion)
      return false;
   if (!stream.readU32(&height) || !stream.readU32(&baseline) || !stream.readU32(&glyphCount) ||
       !GFontFile::readGlyphs(stream, glyphCount, glyphs))
   {
      Con::errorf("GOldFont::read - the glyph records are damaged.");
      return false;
   }
   Vector<GFontSheet*> sheets;
   if (!stream.readU32(&sheetCount) || !GFontFile::readSheets(stream, sheetCount, sheets))
   {
      Con::errorf("GOldFont::read - the glyph sheets are damaged.");
      return false;
   }

   S16 remap[256];
   // The first failure clears ok, which ends the loop with remap partly filled; the return below
   // keeps that table from being used.
   bool ok = GFontFile::glyphsFitSheets(glyphs, sheets);
   for (U32 i = 0; ok && i < 256; ++i)
   {
      U16 index = 0;
      // With 10 glyphs, 9 is accepted, 10 is refused and 0xFFFF becomes -1, the unmapped mark.
      ok = stream.readU16(&index) && (index == 0xFFFF || index < glyphs.size());
      remap[i] = index == 0xFFFF ? S16(-1) : S16(index);
   }
   if (!ok || !GFontFile::streamOk(stream))
   {
      Con::errorf("GOldFont::read - the character table is damaged.");
      // The local vector holds plain pointers, so leaving without this call would leak the sheets.
      GFontFile::deleteSheets(sheets);
      return false;
   }

   // Nothing below can reject the file, so the old sheets can go now.
   GFontFile::deleteSheets(mSheets);
   mSheets = std::move(sheets);
   mCharInfoList = std::move(glyphs);
   std::copy(remap, remap + 256, mRemapTable);
   mHeight = height;
   mBaseline = baseline;
   return true;
}
