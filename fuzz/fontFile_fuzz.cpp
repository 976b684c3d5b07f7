// Arbitrary bytes as a font cache file (".uft") and as an old fixed font (".gft"):
// both readers must refuse what they cannot use without reading past the data or
// allocating beyond it. A font read whole then grows from a system font as one read
// from the cache does (new glyphs of every shape placed on its sheets under the metrics
// the file gave) and is written back out.
#include "core/memStream.h"
#include "harness/consoleStartup.h"
#include "harness/fakePlatformFont.h"
#include "vgx/gFont.h"
#include "vgx/gFontOld.h"

#include <cstdint>
#include <vector>

namespace
{
/// Glyph boxes from empty to the largest a sheet takes, thin both ways, in between.
const morvel::test::FakePlatformFont::Glyph GlyphShapes[] = {
   {0, 0, 0, 0, 4},     {1, 1, 0, 1, 1},      {8, 12, 1, 10, 9},   {255, 1, 0, 1, 127},
   {1, 255, -3, 127, 1}, {255, 255, -128, -128, -128}, {40, 200, 5, 100, 40}, {200, 40, 0, 30, 100},
};
constexpr U32 ShapeCount = sizeof(GlyphShapes) / sizeof(GlyphShapes[0]);
/// Enough new glyphs to fill rows and open sheets.
constexpr U16 FirstNewUnit = 0x4E00;
constexpr U32 NewUnitCount = 24;

void growFromSystemFont(GFont& font)
{
   auto* platform = new morvel::test::FakePlatformFont(font.getHeight(), U32(font.getBaseline()));
   for (U32 i = 0; i < NewUnitCount; ++i)
      platform->glyphs[U16(FirstNewUnit + i)] = GlyphShapes[i % ShapeCount];
   font.setPlatformFont(platform);
   for (U32 i = 0; i < NewUnitCount; ++i)
      font.getCharInfo(U16(FirstNewUnit + i));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > (1u << 20))
      return 0;
   morvel::test::startConsole();

   MemStream cacheStream((U32)size, const_cast<uint8_t*>(data), true, false);
   GFont font;
   if (font.read(cacheStream))
   {
      growFromSystemFont(font);
      font.getStrWidth("The quick brown fox");
      font.getBreakPos("jumps over the lazy dog", 100, 40, true);
      std::vector<U8> out(8u << 20);
      MemStream outStream((U32)out.size(), out.data());
      font.write(outStream);
   }

   MemStream oldStream((U32)size, const_cast<uint8_t*>(data), true, false);
   GOldFont oldFont;
   if (oldFont.read(oldStream))
      for (U32 ch = 0; ch < 256; ++ch)
         oldFont.getCharInfo(U8(ch));
   return 0;
}
