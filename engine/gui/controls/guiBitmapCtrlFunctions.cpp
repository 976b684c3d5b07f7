// GuiBitmapCtrl's script methods.
#include "gui/controls/guiBitmapCtrl.h"

#include "console/console.h"
#include "gui/core/guiBlendColour.h"

ConsoleMethod(GuiBitmapCtrl, setValue, void, 4, 4, "(int xAxis, int yAxis)Set the offset of the bitmap.")
{
   // The point is shifted by half the image and wrapped, so getStartPoint can return other numbers
   // than those passed.
   object->setValue(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(GuiBitmapCtrl, setBitmap, void, 3, 3,
              "(string filename)Set the bitmap displayed in the control. Note that it is limited in size, to "
              "256x256.")
{
   // An empty name drops the image, leaving the outline and the children to be drawn.
   object->setBitmap(argv[2]);
}

ConsoleMethod(GuiBitmapCtrl, setBlendColour, void, 3, 3, "")
{
   object->setBlendColor(guiBlendColourFromText(object->getBlendColor(), argv[2]));
}

ConsoleMethod(GuiBitmapCtrl, getBlendColour, const char*, 2, 2, "")
{
   return guiBlendColourText(object->getBlendColor());
}
