// m2dImageMapDatablock's script methods.
#include "M2d/sprites/m2dImageMapDatablock.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

ConsoleMethod(m2dImageMapDatablock, getImageMapMode, const char*, 2, 2, "Get ImageMap Mode.")
{
   return object->getImageMapModeName();
}

ConsoleMethod(m2dImageMapDatablock, getImageMapFrameCount, S32, 2, 2, "Get ImageMap Frame Count.")
{
   return S32(object->getImageMapFrameCount());
}

ConsoleMethod(m2dImageMapDatablock, getImageMapBitmapSize, const char*, 2, 2, "Get ImageMap Size.")
{
   // Two signed 32-bit numbers take at most 11 characters each, so with the space and the
   // terminator 24 of the 32 are used.
   char* text = Con::getReturnBuffer(32);
   Platform::sprintf(text, 32, "%d %d", S32(object->getBitmapWidth()), S32(object->getBitmapHeight()));
   return text;
}

ConsoleMethod(m2dImageMapDatablock, getImageMapFrameSize, const char*, 3, 3,
              "(int frame) - Get ImageMap Frame Size.")
{
   // An out-of-range frame from script warns and yields the size of frame 0.
   const m2dImageMapRegion& region = object->getImageMapRegion(scriptAtoi(argv[2]));
   // A registered map has found a bitmap, so neither size is 0.
   char* text = Con::getReturnBuffer(64);
   // The region is a fraction of the texture, and the factor turns it into a fraction of the
   // bitmap. A frame 25 pixels wide of a bitmap 100 wide on a texture 128 wide gives 25/128 *
   // 128/100 = 0.25.
   Platform::sprintf(text, 64, "%f %f",
                     (region.maxX - region.minX) * F32(object->getTextureWidth()) / F32(object->getBitmapWidth()),
                     (region.maxY - region.minY) * F32(object->getTextureHeight()) / F32(object->getBitmapHeight()));
   return text;
}
