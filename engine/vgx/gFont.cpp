/*
 * Finds or makes a font, hands out its glyphs, measures text and saves or restores the whole font
 * as a cache file. Text measuring and glyph lookups pass through findGlyph, which maps a unit to
 * its record through mRemapTable; an unmapped unit is rendered by mPlatformFont, packed into the
 * current sheet by addBitmap and appended to mCharInfoList. The cursor mCurX, mCurY, mCurSheet and
 * mRowHeight says where the next glyph goes, and the cache file stores all of it but the row
 * height, which read measures again.
 */
#include "vgx/gFont.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "platform/platform.h"
#include "vgx/gBitmap.h"
#include "vgx/gFontFile.h"
#include "vgx/gFontOld.h"
#include "vgx/gFontSheet.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace
{
/// Scratch for the compressed remap block when writing.
constexpr U32 RemapScratchSize = 512 * 1024;

/// The system font of a face; the end of the fallback chain takes the closest
/// installed face, so the chain always ends with a font when any face is installed.
PlatformFont* makePlatformFont(const char* faceName, U32 size, U32 charset)
{
   PlatformFont* font = PlatformFont::create(faceName, size, charset);
   // Helvetica is the one face that is its own fallback, in any letter case, so it alone may be
   // replaced by the closest face. For another face, null makes create go on along the chain.
   if (!font && Platform::stricmp(GFont::getFallbackFace(faceName), faceName) == 0)
      font = PlatformFont::createClosest(faceName, size, charset);
   return font;
}

U32 readBigEndianU32(const U8* bytes)
{
   return (U32(bytes[0]) << 24) | (U32(bytes[1]) << 16) | (U32(bytes[2]) << 8) | U32(bytes[3]);
}

/// A baseline or descent as the file holds it (signed, in a U32 field).
bool signedMetricInRange(U32 stored)
{
   // The cast brings back the sign, so a stored 0xFFFFFFFD is -3 and passes, while 0xFFFEFFFF is
   // -65537 and fails. S64 is needed because MaxMetric is unsigned and its negation in U32 would
   // be a large positive number.
   const S64 value = S32(stored);
   return value >= -S64(GFont::MaxMetric) && value <= S64(GFont::MaxMetric);
}

void writeBigEndianU32(U32 value, U8* bytes)
{
   bytes[0] = U8(value >> 24);
   bytes[1] = U8(value >> 16);
   bytes[2] = U8(value >> 8);
   bytes[3] = U8(value);
}
} // namespace

// ---- Making fonts ------------------------------------------------------------------------

const char* GFont::getFallbackFace(const char* faceName)
{
   if (Platform::stricmp(faceName, "arial") == 0)
      return "Helvetica";
   if (Platform::stricmp(faceName, "lucida console") == 0)
      return "Monaco";
   if (Platform::stricmp(faceName, "monaco") == 0)
      return "Courier";
   return "Helvetica";
}

void GFont::buildCachePath(char* buffer, U32 bufferSize, const char* cacheDirectory, const char* faceName, U32 size,
                           U32 charset)
{
   Platform::sprintf(buffer, std::min(bufferSize, MaxPathLength + 1), "%s/%s %u (%s).uft",
                     cacheDirectory ? cacheDirectory : "", faceName, size, getCharSetName(S32(charset)));
}

Resource<GFont> GFont::create(const char* faceName, U32 size, const char* cacheDirectory, U32 charset)
{
   if (!gResourceManager || !faceName)
      return Resource<GFont>();
   const char* face = faceName;
   // Each pass tries one face, first its cache file and then the system font. The longest chain is
   // lucida console, Monaco, Courier, Helvetica.
   for (;;)
   {
      char path[MaxPathLength + 1];
      buildCachePath(path, sizeof(path), cacheDirectory, face, size, charset);
      if (ResourceObject* object = gResourceManager->load(path))
      {
         if (GFont* font = dynamic_cast<GFont*>(object->mInstance))
         {
            font->setFileName(path);
            return Resource<GFont>(object);
         }
         gResourceManager->unlock(object);
      }

      const char* next = getFallbackFace(face);
      if (PlatformFont* platformFont = makePlatformFont(face, size, charset))
      {
         GFont* font = new GFont();
         font->attachPlatformFont(platformFont, face, size, charset);
         font->setFileName(path);
         // Until add succeeds the font belongs to this function; deleting it also deletes the
         // platform font it took.
         if (!gResourceManager->add(path, font))
         {
            delete font;
            return Resource<GFont>();
         }
         return Resource<GFont>(gResourceManager->load(path));
      }
      // The chain ends at the face that falls back to itself.
      if (Platform::stricmp(next, face) == 0)
         return Resource<GFont>();
      face = next;
   }
}

ResourceInstance* GFont::constructFromCacheFile(Stream* stream)
{
   GFont* font = new GFont();
   if (!font->read(*stream))
   {
      delete font;
      return nullptr;
   }
   // attachPlatformFont would replace the metrics just read and start another sheet, so the plain
   // setter is used. Without a system font the stored glyphs still work, but no new ones can be
   // made.
   font->setPlatformFont(makePlatformFont(font->mFaceName, font->mSize, font->mCharset));
   return font;
}

void GFont::registerResourceTypes()
{
   gResourceManager->registerExtension(".gft", &GOldFont::constructFromFile);
   gResourceManager->registerExtension(".uft", &GFont::constructFromCacheFile);
}

GFont::GFont() : mRemapTable(new S32[RemapSize]), mMutex(Platform::createMutex())
{
   // -1 marks a unit without a glyph record; a 0 would point at the first record.
   std::fill(mRemapTable, mRemapTable + RemapSize, -1);
}

GFont::~GFont()
{
   GFontFile::deleteSheets(mSheets);
   delete mPlatformFont;
   delete[] mRemapTable;
   Platform::destroyMutex(mMutex);
}

void GFont::attachPlatformFont(PlatformFont* platformFont, const char* faceName, U32 size, U32 charset)
{
   delete mPlatformFont;
   mPlatformFont = platformFont;
   mFaceName = StringTable->insert(faceName);
   mSize = size;
   mCharset = charset;
   mHeight = platformFont->getFontHeight();
   mBaseline = S32(platformFont->getFontBaseline());
   mAscent = platformFont->getFontBaseline();
   mDescent = S32(mHeight) - mBaseline;
   addSheet();
}

void GFont::setPlatformFont(PlatformFont* platformFont)
{
   delete mPlatformFont;
   mPlatformFont = platformFont;
}

void GFont::setFileName(const char* fileName)
{
   mFileName = StringTable->insert(fileName);
}

GFontSheet* GFont::getSheet(S32 index) const
{
   return index >= 0 && U32(index) < mSheets.size() ? mSheets[index] : nullptr;
}

// ---- Glyphs ------------------------------------------------------------------------------

bool GFont::isValidChar(U16 ch) const
{
   return mRemapTable[ch] != -1 || (mPlatformFont && mPlatformFont->isValidChar(ch));
}

const CharInfo& GFont::getCharInfo(U16 ch)
{
   static const CharInfo none;
   const CharInfo* glyph = findGlyph(ch);
   return glyph ? *glyph : none;
}

const CharInfo* GFont::findGlyph(U16 ch)
{
   if (!loadCharInfo(ch))
      return nullptr;
   // The pointer leads into mCharInfoList, which grows as glyphs are made, so use it before asking
   // for another unmapped unit.
   return &mCharInfoList[U32(mRemapTable[ch])];
}

bool GFont::loadCharInfo(U16 ch)
{
   if (mRemapTable[ch] != -1)
      return true;
   if (!mPlatformFont || !mPlatformFont->isValidChar(ch))
      return false;

   Platform::lockMutex(mMutex);
   CharInfo info = mPlatformFont->getCharInfo(ch);
   if (info.bitmapData)
   {
      // The sheet keeps the pixels from now on.
      addBitmap(info);
      delete[] info.bitmapData;
      info.bitmapData = nullptr;
   }
   // The record is stored after addBitmap has filled in its sheet and offsets, and the remap entry
   // is set last, so a mapped unit has a finished record.
   mCharInfoList.push_back(info);
   mRemapTable[ch] = S32(mCharInfoList.size() - 1);
   Platform::unlockMutex(mMutex);
   return true;
}

void GFont::addSheet()
{
   GBitmap* bitmap = new GBitmap(GFontSheet::Size, GFontSheet::Size, false, GBitmap::Alpha);
   // Glyphs overwrite just their own boxes, so the rest of the sheet must start as zero coverage.
   // An Alpha bitmap has one byte a pixel, hence Size * Size.
   Platform::memset(bitmap->getBits(), 0, GFontSheet::Size * GFontSheet::Size);
   mSheets.push_back(new GFontSheet(GFontFile::nextSheetName("newfont"), bitmap));
   mCurX = 0;
   mCurY = 0;
   mCurSheet = S32(mSheets.size() - 1);
   mRowHeight = 0;
}

void GFont::addBitmap(CharInfo& info)
{
   // A row reserves the font height; a glyph taller than that widens its row, so the
   // next row never covers it and it never passes the bottom of its sheet. Rows start
   // a new sheet at 256 or beyond, so no glyph reaches column 255, nor row 255 when
   // it is no taller than the font. In 64 bits: a font height near the top of U32
   // must start a new sheet, not wrap back onto this one.
   const U64 reserve = std::max<U64>(mHeight, info.height);
   U64 nextX = U64(mCurX) + info.width;
   U64 bottom = U64(mCurY) + reserve;
   // A fresh sheet takes any glyph at its top, however large the font.
   if (mCurSheet < 0 || (bottom >= GFontSheet::Size && mCurY > 0))
   {
      addSheet();
      nextX = info.width;
      bottom = reserve;
   }
   U64 rowTop = mCurY;
   // The row is full, so the glyph starts the next one. With font height 20, row height 20 and the
   // cursor at column 250, row 40, a glyph 10 wide gives nextX 260 in a 256-pixel sheet; it moves
   // to column 0, row 60, and the next glyph starts at column 10.
   if (nextX >= GFontSheet::Size)
   {
      mCurX = 0;
      rowTop += std::max(mRowHeight, mHeight);
      mRowHeight = 0;
      nextX = info.width;
      bottom = rowTop + reserve;
   }
   // A wrap can push the row past the bottom: rowTop 240 with a reserve of 20 gives 260, so the
   // glyph opens a new sheet. At rowTop 0 a new sheet would give no more room.
   if (bottom >= GFontSheet::Size && rowTop > 0)
   {
      addSheet();
      nextX = info.width;
      rowTop = 0;
   }

   mCurY = U32(rowTop);
   info.bitmapIndex = U16(mCurSheet);
   // The cursor stays below 256 in both directions, so the casts to a byte lose nothing.
   info.xOffset = U8(mCurX);
   info.yOffset = U8(mCurY);
   mCurX = S32(nextX);
   mRowHeight = U32(std::max<U64>(mRowHeight, reserve));

   GFontSheet* sheet = mSheets[U32(mCurSheet)];
   GBitmap* bitmap = sheet->getBitmap();
   for (U32 row = 0; row < info.height; ++row)
      Platform::memcpy(bitmap->getAddress(info.xOffset, info.yOffset + row), info.bitmapData + row * info.width,
                       info.width);
   sheet->markChanged();
}

U32 GFont::measureCurrentRow() const
{
   // The cache file holds no row height, so it is rebuilt from the records placed at mCurY on the
   // current sheet. With a font height of 20, a glyph 24 tall gives 24. With mCurSheet at -1 no
   // record matches and the result is 0.
   U32 height = 0;
   for (const CharInfo& info : mCharInfoList)
      if (S32(info.bitmapIndex) == mCurSheet && info.yOffset == mCurY && info.width && info.height)
         height = std::max<U32>(height, std::max<U32>(mHeight, info.height));
   return height;
}

// ---- Text --------------------------------------------------------------------------------

const UTF16* GFont::toUTF16(const UTF8* text, U32 n, U32* count)
{
   // A unit takes at least one byte, so the text's length bounds the scratch.
   n = U32(strnlen(text, n));
   // The extra unit is for the terminator. Callers set a FrameAllocatorMarker before calling,
   // because the units are given back when it goes out of scope.
   UTF16* units = static_cast<UTF16*>(FrameAllocator::alloc((n + 1) * sizeof(UTF16)));
   *count = convertUTF8toUTF16(reinterpret_cast<const U8*>(text), units, n + 1);
   return units;
}

U32 GFont::getStrWidth(const UTF8* text)
{
   return text ? getStrNWidth(text, U32(Platform::strlen(text))) : 0;
}

U32 GFont::getStrNWidth(const UTF8* text, U32 n)
{
   if (!text)
      return 0;
   FrameAllocatorMarker marker;
   U32 count = 0;
   const UTF16* units = toUTF16(text, n, &count);
   U32 width = 0;
   for (U32 i = 0; i < count && units[i]; ++i)
   {
      bool tab = units[i] == '\t';
      const CharInfo* glyph = findGlyph(tab ? U16(' ') : units[i]);
      // A negative advance wraps in U32 and still adds up: 10 plus -2 gives 8. With a space
      // advance of 5 a tab adds 15.
      if (glyph)
         width += U32(S32(glyph->xIncrement) * (tab ? 3 : 1));
   }
   return width;
}

U32 GFont::getStrNWidthPrecise(const UTF8* text, U32 n)
{
   if (!text)
      return 0;
   U32 width = getStrNWidth(text, n);
   FrameAllocatorMarker marker;
   U32 count = 0;
   const UTF16* units = toUTF16(text, n, &count);
   if (n == 0 || count < n)
      return width;
   // The last glyph's box may reach beyond its advance.
   if (const CharInfo* last = findGlyph(units[n - 1]); last && last->width > last->xIncrement)
      width += U32(last->width - last->xIncrement);
   return width;
}

U32 GFont::getBreakPos(const UTF8* text, U32 n, U32 width, bool breakOnWhitespace)
{
   if (!text)
      return 0;
   FrameAllocatorMarker marker;
   U32 count = 0;
   const UTF16* units = toUTF16(text, n, &count);
   U32 afterSpace = 0;
   U32 walked = 0;
   // With advances and boxes of 10 and a width of 45, the text "ab cd" has 5 left when the walk
   // reaches d: the result is 4, or 3 with breakOnWhitespace, which keeps the space on the first
   // line.
   for (; walked < count && units[walked]; ++walked)
   {
      U16 ch = units[walked] == '\t' ? U16(' ') : units[walked];
      if (!isValidChar(ch))
         continue;
      // Set before the fit test, so with breakOnWhitespace a space that does not fit itself still
      // ends the line after it.
      if (ch == ' ')
         afterSpace = walked + 1;
      const CharInfo* glyph = findGlyph(ch);
      if (!glyph)
         continue;
      // Unsigned: a negative advance never fits.
      if (U32(glyph->width) > width || U32(S32(glyph->xIncrement)) > width)
         return breakOnWhitespace && afterSpace ? afterSpace : walked;
      width -= U32(S32(glyph->xIncrement));
   }
   return walked;
}

// ---- Font cache file ---------------------------------------------------------------------

bool GFont::read(Stream& stream)
{
   // Everything is read into locals and checked first; the font changes after the last check, so a
   // false return leaves it as it was.
   U32 version = 0;
   if (!stream.readU32(&version) || version != FileVersion)
      return false;

   char faceName[256];
   stream.readString(faceName);
   U32 size = 0, charset = 0, height = 0, baseline = 0, ascent = 0, descent = 0, glyphCount = 0;
   Vector<CharInfo> glyphs;
   if (!stream.readU32(&size) || !stream.readU32(&charset) || !stream.readU32(&height) || !stream.readU32(&baseline) ||
       !stream.readU32(&ascent) || !stream.readU32(&descent) || !stream.readU32(&glyphCount) ||
       !GFontFile::readGlyphs(stream, glyphCount, glyphs))
   {
      Con::errorf("GFont::read - the glyph records are damaged.");
      return false;
   }
   if (height > MaxMetric || ascent > MaxMetric || !signedMetricInRange(baseline) || !signedMetricInRange(descent))
   {
      Con::errorf("GFont::read - the font metrics are out of range.");
      return false;
   }

   U32 sheetCount = 0;
   Vector<GFontSheet*> sheets;
   if (!stream.readU32(&sheetCount) || !GFontFile::readSheets(stream, sheetCount, sheets))
   {
      Con::errorf("GFont::read - the glyph sheets are damaged.");
      return false;
   }

   // Everything below refers back to the records and sheets read so far.
   auto refuse = [&sheets](const char* why) {
      Con::errorf("GFont::read - %s", why);
      GFontFile::deleteSheets(sheets);
      return false;
   };
   U32 curX = 0, curY = 0, curSheet = 0, first = 0, last = 0;
   if (!stream.readU32(&curX) || !stream.readU32(&curY) || !stream.readU32(&curSheet) || !stream.readU32(&first) ||
       !stream.readU32(&last))
      return refuse("the file ends early.");
   if (!GFontFile::glyphsFitSheets(glyphs, sheets))
      return refuse("a glyph lies outside its sheet.");
   // A stored sheet of 0xFFFFFFFF is -1 and means no current sheet; other values must name a sheet
   // that was read.
   if (curX >= GFontSheet::Size || curY >= GFontSheet::Size || (S32(curSheet) != -1 && curSheet >= sheetCount))
      return refuse("the placement cursor lies outside the sheets.");

   S32* remap = new S32[RemapSize];
   std::fill(remap, remap + RemapSize, -1);
   if (first <= last)
   {
      U32 compressedLength = 0;
      const U32 expected = (last - first + 1) * 4;
      // Bounding last comes first: with first <= last it keeps the whole range inside the table,
      // and expected cannot overflow for a range that passes. For units 32 to 126, expected is 95
      // * 4 = 380 bytes.
      bool ok = last < RemapSize && stream.readU32(&compressedLength) &&
                compressedLength <= stream.getStreamSize() - stream.getPosition();
      U8* compressed = ok ? new U8[compressedLength ? compressedLength : 1] : nullptr;
      uLongf length = expected;
      // length goes in as the room allowed for the block and comes out as the bytes unpacked, so a
      // block of another size is refused.
      ok = ok && stream.read(compressedLength, compressed) &&
           uncompress(reinterpret_cast<Bytef*>(remap + first), &length, compressed, compressedLength) == Z_OK &&
           length == expected;
      delete[] compressed;
      for (U32 unit = first; ok && unit <= last; ++unit)
      {
         // The entries were unpacked in big-endian order into the table itself; each is read
         // before its slot is overwritten. Checking the index here lets findGlyph use it without a
         // test.
         S32 index = S32(readBigEndianU32(reinterpret_cast<const U8*>(remap + unit)));
         ok = index == -1 || (index >= 0 && U32(index) < glyphs.size());
         remap[unit] = index;
      }
      if (!ok)
      {
         delete[] remap;
         return refuse("invalid remap table data!");
      }
   }
   if (!GFontFile::streamOk(stream))
   {
      delete[] remap;
      return refuse("the file could not be read.");
   }

   GFontFile::deleteSheets(mSheets);
   mSheets = std::move(sheets);
   mCharInfoList = std::move(glyphs);
   delete[] mRemapTable;
   mRemapTable = remap;
   mFaceName = StringTable->insert(faceName);
   mSize = size;
   mCharset = charset;
   mHeight = height;
   mBaseline = S32(baseline);
   mAscent = ascent;
   mDescent = S32(descent);
   mCurX = S32(curX);
   mCurY = curY;
   mCurSheet = S32(curSheet);
   // New glyphs go to a fresh sheet unless the current one takes coverage bytes.
   if (GFontSheet* current = getSheet(mCurSheet); !current || current->getBitmap()->getFormat() != GBitmap::Alpha)
      mCurSheet = -1;
   // Needs the glyph records, mHeight, mCurY and the final mCurSheet, so it comes last.
   mRowHeight = measureCurrentRow();
   return true;
}

bool GFont::write(Stream& stream)
{
   // Starting above the highest unit leaves first greater than last when nothing is mapped, which
   // tells read that no remap block follows.
   U32 first = 0x7FFFFFFF;
   U32 last = 0;
   for (U32 unit = 0; unit < RemapSize; ++unit)
      if (mRemapTable[unit] != -1)
      {
         first = std::min(first, unit);
         last = unit;
      }

   // The order and widths of these fields are the file form and must match read; changing them
   // calls for a new FileVersion, which read compares for equality.
   bool ok = stream.writeU32(FileVersion) && stream.writeString(mFaceName ? mFaceName : "") &&
             stream.writeU32(mSize) && stream.writeU32(mCharset) && stream.writeU32(mHeight) &&
             stream.writeU32(U32(mBaseline)) && stream.writeU32(mAscent) && stream.writeU32(U32(mDescent)) &&
             GFontFile::writeGlyphs(stream, mCharInfoList) && GFontFile::writeSheets(stream, mSheets) &&
             stream.writeU32(U32(mCurX)) && stream.writeU32(mCurY) && stream.writeU32(U32(mCurSheet)) &&
             stream.writeU32(first) && stream.writeU32(last);
   if (ok && first <= last)
   {
      FrameAllocatorMarker marker;
      const U32 count = last - first + 1;
      U8* entries = static_cast<U8*>(marker.alloc(count * 4));
      for (U32 i = 0; i < count; ++i)
         writeBigEndianU32(U32(mRemapTable[first + i]), entries + i * 4);
      U8* compressed = static_cast<U8*>(marker.alloc(RemapScratchSize));
      uLongf length = RemapScratchSize;
      // The length is written before the data so that read knows how much to take. compress2 fails
      // if the result outgrows the scratch, and write then returns false.
      ok = compress2(compressed, &length, entries, count * 4, 9) == Z_OK && stream.writeU32(U32(length)) &&
           stream.write(U32(length), compressed);
   }
   return ok && GFontFile::streamOk(stream);
}

// ---- The cache report ------------------------------------------------------------------

void GFont::dumpInfo() const
{
   Con::printf("   '%s' %dpt", Platform::textOrNull(mFaceName), S32(mSize));
   // -1 stands for no mapped unit seen, since 0 is a unit too.
   S32 first = -1;
   S32 last = -1;
   U32 mapped = 0;
   for (U32 unit = 0; unit < RemapSize; ++unit)
      if (mRemapTable[unit] != -1)
      {
         if (first < 0)
            first = S32(unit);
         last = S32(unit);
         ++mapped;
      }
   Con::printf("      - %d texture sheets, %d mapped characters.", S32(mSheets.size()), S32(mapped));
   if (first >= 0)
      Con::printf("      - Codepoints range from 0x%x to 0x%x.", U32(first), U32(last));
   else
      Con::printf("      - No mapped codepoints.");
   Con::printf("      - Platform font is %s.", mPlatformFont ? "present" : "not present");
}
