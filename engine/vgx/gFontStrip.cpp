// A font's glyphs as one PNG strip that an image editor can change, and the strip
// read back into new sheets.
#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "math/mRect.h"
#include "platform/platform.h"
#include "vgx/bitmapResources.h"
#include "vgx/gBitmap.h"
#include "vgx/gFont.h"
#include "vgx/gFontFile.h"
#include "vgx/gFontSheet.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
/// Largest strip made or read, in pixels, so padding and kerning cannot ask for
/// unbounded memory.
constexpr U64 MaxStripPixels = U64(1) << 28;

bool hasPixels(const CharInfo& info)
{
   return info.bitmapIndex != CharInfo::NoSheet && info.width != 0 && info.height != 0;
}

/// Taller glyph bitmap first: the packing order of an imported strip.
bool compareGlyphHeight(const GBitmap* a, const GBitmap* b)
{
   return a->getHeight() > b->getHeight();
}

/// Where the glyphs stand in a strip: rows above the baseline by as much as the
/// tallest glyph rises beyond the ascent (0 when none does).
S32 stripTop(const GFont& font)
{
   S32 top = 0;
   for (U32 i = 0; i < font.getGlyphCount(); ++i)
      top = std::min(top, font.getBaseline() - font.getGlyph(i).yOrigin);
   return top;
}
} // namespace

void GFont::exportStrip(const char* fileName, U32 padding, U32 kerning)
{
   const S32 top = stripTop(*this);
   U64 width = 0;
   S64 bottom = 0;
   for (const CharInfo& info : mCharInfoList)
   {
      width += U64(info.width) + 2 * U64(padding) + kerning;
      bottom = std::max<S64>(bottom, S64(mBaseline) - info.yOrigin + info.height);
   }
   const U64 height = U64(bottom - top) + 2 * U64(padding);
   if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || width * height > MaxStripPixels)
   {
      Con::errorf("GFont::exportStrip - a strip of %llu x %llu pixels cannot be made.", (unsigned long long)width,
                  (unsigned long long)height);
      return;
   }

   const U32 format = mSheets.empty() ? U32(GBitmap::Alpha) : mSheets[0]->getBitmap()->getFormat();
   std::unique_ptr<GBitmap> strip(new GBitmap(U32(width), U32(height), false, GBitmap::BitmapFormat(format)));
   Platform::memset(strip->getBits(), 0, strip->getByteSize());

   // Glyphs rising above the ascent are shifted down by the strip's top, so their
   // tops stay inside the image.
   S32 x = S32(padding + kerning);
   for (const CharInfo& info : mCharInfoList)
   {
      GFontSheet* sheet = getSheet(info.bitmapIndex);
      if (!hasPixels(info) || !sheet)
         continue;
      strip->copyRect(*sheet->getBitmap(), RectI(info.xOffset, info.yOffset, info.width, info.height),
                      Point2I(x, mBaseline + S32(padding) - info.yOrigin - top));
      x += info.width + 2 * padding + kerning;
   }

   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(stream, fileName))
   {
      Con::errorf("GFont::exportStrip - failed to open '%s' for writing.", fileName);
      return;
   }
   strip->writePNG(stream);
}

void GFont::importStrip(const char* fileName, U32 padding, U32 kerning)
{
   std::unique_ptr<GBitmap> strip(loadBitmapFile(fileName));
   if (!strip)
   {
      Con::errorf("GFont::importStrip - could not load file '%s'!", fileName);
      return;
   }
   if (padding > 255 || kerning > 255)
   {
      Con::errorf("GFont::importStrip - padding %u and kerning %u do not fit a glyph box.", padding, kerning);
      return;
   }
   const U32 boxWidthGrowth = 2 * padding + kerning;
   const U32 boxHeightGrowth = 2 * padding;

   // Cut every glyph out of the strip first: a box that no longer fits its record
   // leaves the font as it was.
   const S32 top = stripTop(*this);
   Vector<CharInfo> glyphs = mCharInfoList;
   std::vector<std::unique_ptr<GBitmap>> boxes(glyphs.size());
   S32 x = 0;
   for (U32 i = 0; i < glyphs.size(); ++i)
   {
      CharInfo& info = glyphs[i];
      if (!hasPixels(info))
         continue;
      const U32 boxWidth = info.width + boxWidthGrowth;
      const U32 boxHeight = info.height + boxHeightGrowth;
      if (boxWidth > 255 || boxHeight > 255)
      {
         Con::errorf("GFont::importStrip - a glyph of %u x %u pixels does not fit a glyph box.", boxWidth, boxHeight);
         return;
      }
      boxes[i].reset(new GBitmap(boxWidth, boxHeight, false, GBitmap::BitmapFormat(strip->getFormat())));
      Platform::memset(boxes[i]->getBits(), 0, boxes[i]->getByteSize());
      boxes[i]->copyRect(*strip, RectI(x, mBaseline - info.yOrigin - top, boxWidth, boxHeight), Point2I(0, 0));
      info.width = U8(boxWidth);
      info.height = U8(boxHeight);
      info.xIncrement = S8(std::clamp<S32>(info.xIncrement + S32(kerning), -128, 127));
      x += S32(boxWidth);
   }

   // Tallest first, rows left to right, a new sheet when a row would pass the bottom.
   Vector<U32> order;
   for (U32 i = 0; i < glyphs.size(); ++i)
      if (boxes[i])
         order.push_back(i);
   std::stable_sort(order.begin(), order.end(),
                    [&boxes](U32 a, U32 b) { return compareGlyphHeight(boxes[a].get(), boxes[b].get()); });
   U32 penX = 0, penY = 0, rowHeight = 0, sheetCount = 0;
   for (U32 index : order)
   {
      CharInfo& info = glyphs[index];
      if (sheetCount == 0)
         sheetCount = 1;
      if (penX + info.width > GFontSheet::Size)
      {
         penX = 0;
         penY += rowHeight;
         rowHeight = 0;
      }
      if (penY + info.height > GFontSheet::Size)
      {
         ++sheetCount;
         penX = 0;
         penY = 0;
         rowHeight = 0;
      }
      info.bitmapIndex = U16(sheetCount - 1);
      info.xOffset = U8(penX);
      info.yOffset = U8(penY);
      penX += info.width;
      rowHeight = std::max<U32>(rowHeight, info.height);
   }
   if (sheetCount > GFontFile::MaxSheets)
   {
      Con::errorf("GFont::importStrip - the glyphs need more sheets than a font holds.");
      return;
   }

   GFontFile::deleteSheets(mSheets);
   for (U32 i = 0; i < sheetCount; ++i)
   {
      GBitmap* bitmap = new GBitmap(GFontSheet::Size, GFontSheet::Size, false,
                                    GBitmap::BitmapFormat(strip->getFormat()));
      Platform::memset(bitmap->getBits(), 0, bitmap->getByteSize());
      mSheets.push_back(new GFontSheet(GFontFile::nextSheetName("newfont"), bitmap));
   }
   for (U32 index : order)
   {
      const CharInfo& info = glyphs[index];
      mSheets[info.bitmapIndex]->getBitmap()->copyRect(
         *boxes[index], RectI(0, 0, info.width, info.height), Point2I(info.xOffset, info.yOffset));
   }
   for (GFontSheet* sheet : mSheets)
      sheet->markChanged();
   mCharInfoList = std::move(glyphs);
   // The sheets are full of imported glyphs: new glyphs open a sheet of their own.
   mCurX = 0;
   mCurY = 0;
   mCurSheet = -1;
   mRowHeight = 0;
}
