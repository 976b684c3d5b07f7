// The scroller's script methods.
#include "M2d/scene/m2dScriptValues.h"
#include "M2d/sprites/m2dScroller.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

ConsoleMethod(m2dScroller, setImageMap, void, 3, 3, "(imageMapName$) - Sets the imageMap Name.")
{
   // The result is dropped, so a script learns of a refused image map only from the console
   // warning.
   object->setImageMap(argv[2]);
}

ConsoleMethod(m2dScroller, setRepeat, void, 3, 3, "(repeatX / repeatY) - Sets the Repeat X/Y repetition.")
{
   m2dVector repeat;
   // An argument that m2dPointArgument turns down leaves the repeats as they were.
   if (m2dPointArgument("m2dScroller::setRepeat()", argv[2], repeat))
      object->setRepeat(repeat.x, repeat.y);
}

ConsoleMethod(m2dScroller, setScroll, void, 3, 3, "([offsetX / offsetY]) - Sets the Scroll Mode plus offset X/Y.")
{
   m2dVector speed;
   // The pair is a speed for each axis in world units per second, not a position.
   if (m2dPointArgument("m2dScroller::setScroll()", argv[2], speed))
      object->setScroll(speed.x, speed.y);
}

ConsoleMethod(m2dScroller, setScrollPolar, void, 4, 4, "(angle, scrollSpeed) - Sets Auto-Pan Polarwise.")
{
   object->setScrollPolar(F32(scriptAtof(argv[2])), F32(scriptAtof(argv[3])));
}

ConsoleMethod(m2dScroller, setScrollPosition, void, 3, 3, "(positionX / positionY) - Sets the Scroll position X/Y.")
{
   m2dVector position;
   // The offset is worked out from the size and repeats at the time of this call, so set those
   // first.
   if (m2dPointArgument("m2dScroller::setScrollPosition()", argv[2], position))
      object->setScrollPosition(position.x, position.y);
}
