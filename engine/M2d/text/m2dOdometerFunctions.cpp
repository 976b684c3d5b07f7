// The odometer's script methods.
#include "M2d/text/m2dOdometer.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/scriptConversions.h"

// Script entry points that hand image maps and numbers to the odometer. The image setters look the
// name up and drop setImage's result, so a name that is no valid image map leaves the old picture
// in place.
ConsoleMethod(m2dOdometer, setFrameImage, void, 3, 3, "(imageMapName$) - Sets the frame imageMap Name.")
{
   object->setImage(m2dOdometer::Image::Frame, Sim::findObject(argv[2]));
}

ConsoleMethod(m2dOdometer, setDigitWImage, void, 3, 3, "(imageMapName$) - Sets the digits imageMap Name.")
{
   object->setImage(m2dOdometer::Image::DigitW, Sim::findObject(argv[2]));
}

ConsoleMethod(m2dOdometer, setDigitBImage, void, 3, 3, "(imageMapName$) - Sets the digits imageMap Name.")
{
   object->setImage(m2dOdometer::Image::DigitB, Sim::findObject(argv[2]));
}

ConsoleMethod(m2dOdometer, setNumber, void, 3, 3, "(number) - Sets the odometer number.")
{
   object->setNumber(scriptAtoi(argv[2]), false);
}

// Leaves the current number alone for updateObject to count upward from. Ignored until both digit
// images and the wheels exist.
ConsoleMethod(m2dOdometer, setDestination, void, 3, 3, "(number) - Sets the odometer destination.")
{
   object->setNumber(scriptAtoi(argv[2]), true);
}
