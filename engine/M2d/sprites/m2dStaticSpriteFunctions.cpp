// The static sprite's script methods.
#include "M2d/sprites/m2dStaticSprite.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

ConsoleMethod(m2dStaticSprite, setImageMap, bool, 3, 4, "(imageMapName$, [int frame]) - Sets imageMap/Frame.")
{
   // Leaving out the frame selects frame 0; it does not keep the current one.
   return object->setImageMap(argv[2], argc > 3 ? scriptAtoi(argv[3]) : 0);
}

ConsoleMethod(m2dStaticSprite, setFrame, bool, 3, 3, "(frame) - Sets imageMap frame.")
{
   return object->setFrame(scriptAtoi(argv[2]));
}

ConsoleMethod(m2dStaticSprite, setClip, void, 3, 3, "(value)")
{
   // Stored as given, without limits. Drawing cuts only below 1, so 0.25 shows the left quarter
   // and 1 or more the whole width.
   object->setClip(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dStaticSprite, getImageMap, const char*, 2, 2, "Gets current imageMap name.")
{
   const m2dImageMapDatablock* imageMap = object->getImageMap();
   // An empty string stands both for no image map and for one without a name.
   return imageMap && imageMap->getName() ? imageMap->getName() : "";
}

ConsoleMethod(m2dStaticSprite, getFrame, S32, 2, 2, "Gets current imageMap Frame.")
{
   return S32(object->getFrame());
}
