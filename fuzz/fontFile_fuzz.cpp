// Arbitrary bytes as a font cache file (".uft") and as an old fixed font (".gft"):
// both readers must refuse what they cannot use without reading past the data or
// allocating beyond it. A font read whole is written back out as well.
#include "core/memStream.h"
#include "harness/consoleStartup.h"
#include "vgx/gFont.h"
#include "vgx/gFontOld.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > (1u << 20))
      return 0;
   morvel::test::startConsole();

   MemStream cacheStream((U32)size, const_cast<uint8_t*>(data), true, false);
   GFont font;
   if (font.read(cacheStream))
   {
      font.getStrWidth("The quick brown fox");
      font.getBreakPos("jumps over the lazy dog", 100, 40, true);
      std::vector<U8> out(4u << 20);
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
