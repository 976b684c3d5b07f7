// Arbitrary text as markup: laid out at a few widths and line spacings, and stripped
// to plain text. Tags may name a few bitmaps of telling shapes ("tall", "wide", "pic").
// The layout must end, stay inside the text and its bounds and keep every line below
// the one before; the stripped text must stay within its room.
#include "console/console.h"
#include "gui/controls/mlLayout.h"
#include "gui/controls/mlResources.h"
#include "gui/controls/mlStrip.h"
#include "harness/fontResources.h"
#include "vgx/gBitmap.h"
#include "vgx/gFont.h"
#include "vgx/gTexManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
/// Bitmaps the markup may name, kept by the texture manager (without GL work) for the
/// whole run: taller than any layout allows in a few hundred copies, wider than most
/// widths, and an ordinary picture.
void registerBitmaps()
{
   const struct
   {
      const char* name;
      U32 width;
      U32 height;
   } shapes[] = {{"tall", 1, 16384}, {"wide", 300, 8}, {"pic", 40, 30}};
   static std::vector<TextureHandle> kept;
   for (const auto& shape : shapes)
      kept.emplace_back(
         TextureManager::registerTexture(shape.name, new GBitmap(shape.width, shape.height), BitmapTexture, false));
}

void startOnce()
{
   static bool started = false;
   if (started)
      return;
   started = true;
   morvel::test::startFontResources(MORVEL_FIXTURES "/gui");
   TextureManager::create();
   TextureManager::setDisplayActiveQuery([] { return false; });
   registerBitmaps();
}

void check(bool condition)
{
   if (!condition)
      std::abort();
}

void checkLayout(const MLLayout& layout, U32 length)
{
   check(layout.height() <= MLLayout::MaxHeight);
   S32 lastY = -1;
   U32 count = 0;
   for (const MLLine* line = layout.lines(); line; line = line->next)
   {
      check(++count <= MLLayout::MaxLines);
      check(line->y > lastY);
      check(line->textStart + line->textLength <= length);
      lastY = line->y;
      for (const MLPiece* piece = line->pieces; piece; piece = piece->next)
         check(piece->end() <= length && piece->end() <= line->textStart + line->textLength);
   }
   for (const MLBitmap* bitmap = layout.bitmaps(); bitmap; bitmap = bitmap->next)
      check(bitmap->bitmap && bitmap->y >= 0 && bitmap->y + bitmap->height <= layout.height());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > 4096)
      return 0;
   startOnce();
   // The controls' text never holds a NUL: it ends the text.
   const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
   const U32 length = U32(text.size());

   MLResourceCache cache;
   MLLayout::Defaults defaults;
   defaults.font = cache.findFont("Fixture", 7, 12);
   check(defaults.font != nullptr);
   const struct
   {
      S32 width;
      S32 lineSpacing;
   } cases[] = {{0, 2}, {1, 2}, {7, 0}, {100, -40}, {640, 2}};
   for (const auto& c : cases)
   {
      MLLayout layout;
      layout.reflow(text.c_str(), length, c.width, c.lineSpacing, defaults, cache);
      checkLayout(layout, length);
   }

   char stripped[MLStripResultSize];
   check(stripMLControlChars(text.c_str(), stripped, sizeof(stripped)) < MLStripResultSize);
   check(strlen(stripped) < MLStripResultSize);
   return 0;
}
