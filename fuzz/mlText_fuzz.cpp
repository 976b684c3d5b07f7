// Arbitrary text as markup: laid out at a few widths and line spacings, and stripped
// to plain text. The layout must end, stay inside the text and keep every line below
// the one before; the stripped text must stay within its room.
#include "console/console.h"
#include "gui/controls/mlLayout.h"
#include "gui/controls/mlResources.h"
#include "gui/controls/mlStrip.h"
#include "harness/fontResources.h"
#include "vgx/gFont.h"
#include "vgx/gTexManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void startOnce()
{
   static bool started = false;
   if (started)
      return;
   started = true;
   morvel::test::startFontResources(MORVEL_FIXTURES "/gui");
   TextureManager::create();
}

void check(bool condition)
{
   if (!condition)
      std::abort();
}

void checkLayout(const MLLayout& layout, U32 length)
{
   S32 lastY = -1;
   for (const MLLine* line = layout.lines(); line; line = line->next)
   {
      check(line->y > lastY);
      check(line->textStart + line->textLength <= length);
      lastY = line->y;
      for (const MLPiece* piece = line->pieces; piece; piece = piece->next)
         check(piece->end() <= length && piece->end() <= line->textStart + line->textLength);
   }
   check(layout.lines() != nullptr);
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
