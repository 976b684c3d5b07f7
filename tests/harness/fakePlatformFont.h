#pragma once
// A scripted system font for font cache tests and fuzz targets: glyph sizes chosen per
// unit, pixels a known pattern (header only: no test framework here).
#include "platformSDL/platformFont.h"

#include <map>

namespace morvel::test
{
class FakePlatformFont : public PlatformFont
{
public:
   struct Glyph
   {
      U8 width;
      U8 height;
      S8 xOrigin;
      S8 yOrigin;
      S8 xIncrement;
   };

   FakePlatformFont(U32 height, U32 baseline) : mHeight(height), mBaseline(baseline) {}

   /// Units without a glyph of their own are rejected.
   std::map<U16, Glyph> glyphs;
   /// How often each unit was rendered.
   std::map<U16, int> renders;

   /// The coverage byte the fake renders at (x, y) of a unit's box.
   static U8 pixel(U16 unit, U32 x, U32 y) { return U8(unit * 7 + x * 3 + y * 5) | 1; }

   bool isValidChar(const UTF8* str) const override { return isValidChar(U16(U8(*str))); }
   bool isValidChar(U16 ch) const override { return glyphs.count(ch) != 0; }
   U32 getFontHeight() const override { return mHeight; }
   U32 getFontBaseline() const override { return mBaseline; }
   CharInfo& getCharInfo(const UTF8* str) const override { return getCharInfo(U16(U8(*str))); }
   CharInfo& getCharInfo(U16 ch) const override
   {
      const_cast<FakePlatformFont*>(this)->renders[ch]++;
      const Glyph& glyph = glyphs.at(ch);
      mRecord = CharInfo();
      mRecord.width = glyph.width;
      mRecord.height = glyph.height;
      mRecord.xOrigin = glyph.xOrigin;
      mRecord.yOrigin = glyph.yOrigin;
      mRecord.xIncrement = glyph.xIncrement;
      if (glyph.width && glyph.height)
      {
         mRecord.bitmapData = new U8[glyph.width * glyph.height];
         for (U32 y = 0; y < glyph.height; ++y)
            for (U32 x = 0; x < glyph.width; ++x)
               mRecord.bitmapData[y * glyph.width + x] = pixel(ch, x, y);
      }
      else if (glyph.xIncrement)
         mRecord.bitmapIndex = 0;
      return mRecord;
   }
   bool createFont(const char*, U32, U32) override { return true; }

private:
   U32 mHeight;
   U32 mBaseline;
   mutable CharInfo mRecord;
};

} // namespace morvel::test
