// Script methods of every control.
#include "console/console.h"
#include "gui/core/guiControl.h"

#include <cstdio>

namespace
{
/// "%d %d" of a point in the console's return buffer.
const char* pointText(const Point2I& point)
{
   // Two 32-bit numbers with signs, the space and the terminator need at most 24 bytes, so 64
   // cannot truncate. A point of 10 and 20 gives "10 20".
   char* buffer = Con::getReturnBuffer(64);
   std::snprintf(buffer, 64, "%d %d", point.x, point.y);
   return buffer;
}
} // namespace

ConsoleMethod(GuiControl, setValue, void, 3, 3, "(string value)")
{
   // argv[0] is the method name and argv[1] the object, so script arguments start at argv[2] and
   // the declared counts include those two.
   object->setScriptValue(argv[2]);
}

ConsoleMethod(GuiControl, getValue, const char*, 2, 2, "")
{
   const char* value = object->getScriptValue();
   // A null value becomes an empty string, so script gets a string in either case.
   return value ? value : "";
}

ConsoleMethod(GuiControl, setActive, void, 3, 3, "(bool active)")
{
   object->setActive(Platform::strToBool(argv[2]));
}

ConsoleMethod(GuiControl, isActive, bool, 2, 2, "")
{
   return object->isActive();
}

ConsoleMethod(GuiControl, setVisible, void, 3, 3, "(bool visible)")
{
   object->setVisible(Platform::strToBool(argv[2]));
}

ConsoleMethod(GuiControl, makeFirstResponder, void, 3, 3, "(bool isFirst)")
{
   object->makeFirstResponder(Platform::strToBool(argv[2]));
}

ConsoleMethod(GuiControl, isVisible, bool, 2, 2, "")
{
   return object->isVisible();
}

ConsoleMethod(GuiControl, isAwake, bool, 2, 2, "")
{
   return object->isAwake();
}

ConsoleMethod(GuiControl, setProfile, void, 3, 3, "(GuiControlProfile p)")
{
   GuiControlProfile* profile = nullptr;
   // When the lookup finds no profile, the control keeps the one it has.
   if (Sim::findObject(argv[2], profile))
      object->setControlProfile(profile);
}

ConsoleMethod(GuiControl, resize, void, 6, 6, "(int x, int y, int w, int h)")
{
   // Position comes first, then extent, both in whole pixels of the parent's coordinates. The call
   // is virtual, so a derived control's own resize rules apply to script too.
   object->resize(Point2I(Platform::atoi(argv[2]), Platform::atoi(argv[3])),
                  Point2I(Platform::atoi(argv[4]), Platform::atoi(argv[5])));
}

ConsoleMethod(GuiControl, getPosition, const char*, 2, 2, "")
{
   return pointText(object->getPosition());
}

ConsoleMethod(GuiControl, getExtent, const char*, 2, 2, "Get the width and height of the control.")
{
   return pointText(object->getExtent());
}

ConsoleMethod(GuiControl, getMinExtent, const char*, 2, 2, "Get the minimum allowed size of the control.")
{
   return pointText(object->getMinExtent());
}

ConsoleMethod(GuiControl, isMouseLocked, bool, 2, 2, "")
{
   return object->isMouseLocked();
}
