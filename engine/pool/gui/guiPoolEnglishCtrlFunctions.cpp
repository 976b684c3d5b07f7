// GuiPoolEnglishCtrl's script methods.
#include "pool/gui/guiPoolEnglishCtrl.h"

#include "platform/scriptConversions.h"

namespace
{
/// A coordinate read from script, truncated, and kept far outside any canvas at most so
/// the conversions to the control's coordinates stay in range.
S32 scriptCoordinate(F64 value)
{
   constexpr F64 Limit = 1.0e6;
   return scriptFloatToS32(value > Limit ? Limit : value < -Limit ? -Limit : value);
}
} // namespace

ConsoleMethod(GuiPoolEnglishCtrl, getEnglishAngle, F32, 2, 2, "ctrl.getEnglishAngle()")
{
   return object->getAngle();
}

ConsoleMethod(GuiPoolEnglishCtrl, getEnglishLength, F32, 2, 2, "ctrl.getEnglishLength()")
{
   return object->getLength();
}

ConsoleMethod(GuiPoolEnglishCtrl, resetEnglish, void, 2, 2, "ctrl.resetEnglish()")
{
   object->resetEnglish();
}

ConsoleMethod(GuiPoolEnglishCtrl, getEnglish, const char*, 2, 2, "ctrl.getEnglish()")
{
   return object->getEnglishText();
}

ConsoleMethod(GuiPoolEnglishCtrl, setEnglish, void, 3, 3, "ctrl.setEnglish(pos)")
{
   F64 x = 0.0, y = 0.0;
   const char* rest = argv[2];
   if (scriptParseF64(rest, &x, &rest))
      scriptParseF64(rest, &y);
   object->setEnglishPoint(object->globalToLocalCoord(Point2I(scriptCoordinate(x), scriptCoordinate(y))));
}
