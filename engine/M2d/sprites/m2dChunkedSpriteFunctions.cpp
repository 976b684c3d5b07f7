// The chunked sprite's script methods.
#include "M2d/sprites/m2dChunkedSprite.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

// Passes script calls for the image and repeats on to the chunked sprite, which does the range
// checks.
ConsoleMethod(m2dChunkedSprite, setChunkedImage, bool, 3, 3, "(chunkedImageName$) - Sets Chunked-Image.")
{
   return object->setChunkedImage(argv[2]);
}

ConsoleMethod(m2dChunkedSprite, setRepeat, void, 3, 3, "(repeatX / repeatY) - Sets the Repeat X/Y repetition.")
{
   // Both repeats arrive in one string: "3 2" means 3 across and 2 down.
   if (m2dGetStringElementCount(argv[2]) < 2)
   {
      Con::warnf("m2dChunkedSprite::setRepeat() - Invalid number of parameters!");
      return;
   }
   // Converted to a number before the second element is fetched.
   const S32 x = scriptAtoi(m2dGetStringElement(argv[2], 0));
   object->setRepeat(x, scriptAtoi(m2dGetStringElement(argv[2], 1)));
}
