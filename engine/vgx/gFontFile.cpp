/*
 * Reads and writes the glyph records and sheets of a font file and checks them against each other.
 * Counts are compared with their limits before a record or image is read. The caller reads each
 * count itself, while the write functions store it in front of the data. Once readGlyphs and
 * readSheets have both succeeded, glyphsFitSheets can test that the records point into the sheets.
 */
#include "vgx/gFontFile.h"

#include "console/console.h"
#include "core/stream.h"
#include "vgx/gBitmap.h"
#include "vgx/gFontSheet.h"

namespace GFontFile
{
bool streamOk(const Stream& stream)
{
   // The last read of a file may leave the status at EOS, so that counts as success too.
   return stream.getStatus() == Stream::Ok || stream.getStatus() == Stream::EOS;
}

bool readGlyphs(Stream& stream, U32 count, Vector<CharInfo>& glyphs)
{
   if (count > MaxGlyphs)
      return false;
   glyphs.clear();
   for (U32 i = 0; i < count; ++i)
   {
      CharInfo info;
      if (!stream.readU16(&info.bitmapIndex) || !stream.readU8(&info.xOffset) || !stream.readU8(&info.yOffset) ||
          !stream.readU8(&info.width) || !stream.readU8(&info.height) || !stream.readS8(&info.xOrigin) ||
          !stream.readS8(&info.yOrigin) || !stream.readS8(&info.xIncrement))
         return false;
      glyphs.push_back(info);
   }
   return true;
}

bool writeGlyphs(Stream& stream, const Vector<CharInfo>& glyphs)
{
   bool ok = stream.writeU32(glyphs.size());
   for (const CharInfo& info : glyphs)
      ok = ok && stream.writeU16(info.bitmapIndex) && stream.writeU8(info.xOffset) && stream.writeU8(info.yOffset) &&
           stream.writeU8(info.width) && stream.writeU8(info.height) && stream.writeS8(info.xOrigin) &&
           stream.writeS8(info.yOrigin) && stream.writeS8(info.xIncrement);
   return ok;
}

bool readSheets(Stream& stream, U32 count, Vector<GFontSheet*>& sheets)
{
   if (count > MaxSheets)
      return false;
   for (U32 i = 0; i < count; ++i)
   {
      GBitmap* bitmap = new GBitmap();
      if (!bitmap->readPNG(stream) || bitmap->getWidth() != GFontSheet::Size ||
          bitmap->getHeight() != GFontSheet::Size)
      {
         // This bitmap has no sheet yet to own it, so it is deleted apart from the sheets already
         // in the vector.
         delete bitmap;
         deleteSheets(sheets);
         return false;
      }
      sheets.push_back(new GFontSheet(nextSheetName("font"), bitmap));
   }
   return true;
}

bool writeSheets(Stream& stream, const Vector<GFontSheet*>& sheets)
{
   bool ok = stream.writeU32(sheets.size());
   for (const GFontSheet* sheet : sheets)
      ok = ok && sheet->getBitmap()->writePNG(stream);
   return ok;
}

void deleteSheets(Vector<GFontSheet*>& sheets)
{
   for (GFontSheet* sheet : sheets)
      delete sheet;
   sheets.clear();
}

bool glyphsFitSheets(const Vector<CharInfo>& glyphs, const Vector<GFontSheet*>& sheets)
{
   for (const CharInfo& info : glyphs)
   {
      // A glyph without pixels takes no place in a sheet, so its offsets do not matter.
      if (info.bitmapIndex == CharInfo::NoSheet || info.width == 0 || info.height == 0)
         continue;
      // Offset plus width may equal Size: in a 256-pixel sheet 250 + 6 fits, 250 + 7 does not.
      if (info.bitmapIndex >= sheets.size() || U32(info.xOffset) + info.width > GFontSheet::Size ||
          U32(info.yOffset) + info.height > GFontSheet::Size)
         return false;
   }
   return true;
}

const char* nextSheetName(const char* prefix)
{
   static U32 counter = 0;
   return Platform::formatTemp("%s_%u", prefix, counter++);
}
} // namespace GFontFile
