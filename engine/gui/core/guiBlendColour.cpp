/*
 * Converts a blend colour between script text and four 8-bit components; parsing stops at the
 * first part that is not an integer.
 */
#include "gui/core/guiBlendColour.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

ColorI guiBlendColourFromText(const ColorI& current, const char* text)
{
   U8 components[4] = {current.red, current.green, current.blue, current.alpha};
   for (U8& component : components)
   {
      S32 number;
      if (!scriptParseS32(text, &number, &text))
         break;
      // Keeps the low byte: 256 becomes 0 and -1 becomes 255.
      component = U8(U32(number));
   }
   return ColorI(components[0], components[1], components[2], components[3]);
}

const char* guiBlendColourText(const ColorI& colour)
{
   char* buffer = Con::getReturnBuffer(32);
   Platform::sprintf(buffer, 32, "%d %d %d %d", colour.red, colour.green, colour.blue, colour.alpha);
   return buffer;
}
