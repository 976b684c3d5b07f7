/*
 * Formats a mouse event as text arguments and calls the named script method with them.
 */
#include "M2d/scene/m2dMouseCallback.h"

#include "console/console.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"

void m2dExecuteMouseCallback(SimObject* object, const char* callback, const GuiEvent& event,
                             const m2dVector& worldPoint)
{
   char* point = Con::getArgBuffer(64);
   Platform::sprintf(point, 64, "%f %f", worldPoint.x, worldPoint.y);
   // The 4 counts the callback name and its three arguments.
   Con::executef(object, 4, callback, Con::getIntArg(event.modifier), point, Con::getIntArg(event.mouseClickCount));
}
