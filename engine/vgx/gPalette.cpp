/*
 * Reads a whole palette into locals before it touches a member, so that a failed read has nothing
 * to undo.
 */
#include "vgx/gPalette.h"

#include "vgx/bitmapStreamIO.h"

bool GPalette::read(Stream& stream)
{
   U32 version, type;
   U8 bytes[ColorCount * 4];
   if (!readExactU32(stream, version) || !readExactU32(stream, type) || !readExact(stream, sizeof(bytes), bytes))
      return false;
   mPaletteType = type;
   // Four bytes make one colour: colour 2 comes from bytes 8 to 11.
   for (U32 i = 0; i < ColorCount; ++i)
      mColors[i] = ColorI(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]);
   return true;
}
