// The scene window's script methods of attachment, mouse input and coordinates.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "M2d/scene/m2dScriptValues.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <cmath>

// Lets scripts attach a scene graph to the window, switch its mouse input and convert points
// between world, window and canvas coordinates. Arguments arrive as text, are turned into numbers,
// flags or objects, and are handed to the window's own methods; coordinates go back as text. The
// point conversions check their argument first and answer an empty string, or false, when it
// doesn't hold a point.
ConsoleMethod(m2dSceneWindow, getWindowExtents, const char*, 2, 2, "Fetch Window Extents (Pos/Size).")
{
   const RectI& bounds = object->getBounds();
   char* text = Con::getReturnBuffer(64);
   Platform::sprintf(text, 64, "%d %d %d %d", bounds.point.x, bounds.point.y, bounds.extent.x, bounds.extent.y);
   return text;
}

ConsoleMethod(m2dSceneWindow, setSceneGraph, void, 2, 3, "(m2dSceneGraph) - Associates m2dSceneGraph Object.")
{
   // Calling without a graph detaches the window, while a name that can't be resolved keeps the
   // present graph attached.
   if (argc < 3)
   {
      object->resetSceneGraph();
      return;
   }
   // The cast gives null for a null pointer as well as for an object of another type, so one test
   // and one warning cover both.
   m2dSceneGraph* graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject(argv[2]));
   if (!graph)
   {
      Con::warnf("m2dSceneWindow::setSceneGraph() - Couldn't find object '%s'.", argv[2]);
      return;
   }
   object->setSceneGraph(graph);
}

ConsoleMethod(m2dSceneWindow, resetSceneGraph, void, 2, 2, "Detaches the window from any m2dSceneGraph Object.")
{
   object->resetSceneGraph();
}

ConsoleMethod(m2dSceneWindow, setUseWindowMouseEvents, void, 3, 3,
              "(mouseStatus) - Sets whether mouses-events are monitored by the window.")
{
   object->setUseWindowMouseEvents(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneWindow, getUseWindowMouseEvents, bool, 2, 2,
              "Gets whether mouses-events are monitored by the window.")
{
   return object->getUseWindowMouseEvents();
}

ConsoleMethod(m2dSceneWindow, setUseObjectMouseEvents, void, 3, 3,
              "(mouseStatus) - Sets whether mouses-events are monitored by the scene-Objects.")
{
   object->setUseObjectMouseEvents(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneWindow, getUseObjectMouseEvents, bool, 2, 2,
              "Gets whether mouses-events are monitored by the scene-objects.")
{
   return object->getUseObjectMouseEvents();
}

ConsoleMethod(m2dSceneWindow, setObjectMouseEventFilter, void, 4, 5,
              "groupMask, layerMask, [useInvisible?] - Sets Filter for Object Mouse-Events.")
{
   // The group mask comes before the layer mask here, unlike in setRenderMasks. Leaving out the
   // last argument passes false for the invisible objects.
   object->setObjectMouseEventFilter(U32(scriptAtoi(argv[2])), U32(scriptAtoi(argv[3])),
                                     argc > 4 && Platform::strToBool(argv[4]));
}

ConsoleMethod(m2dSceneWindow, setLockMouse, void, 3, 3, "Sets the window mouse-lock status.")
{
   object->setLockMouse(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneWindow, getLockMouse, bool, 2, 2, "Gets the window mouse-lock status.")
{
   return object->getLockMouse();
}

ConsoleMethod(m2dSceneWindow, getMousePosition, const char*, 2, 2, "Gets Current Mouse Position.")
{
   return m2dPointResult(object->getMousePosition());
}

ConsoleMethod(m2dSceneWindow, getWorldPoint, const char*, 3, 3,
              "(X / Y) - Returns World coordinate of Window coordinate.")
{
   m2dVector point;
   // The empty result lets a script tell a bad argument from the point "0 0".
   if (!m2dPointArgument("m2dSceneObject::getWorldPoint()", argv[2], point))
      return "";
   return m2dPointResult(object->windowToWorldPoint(point));
}

ConsoleMethod(m2dSceneWindow, getWindowPoint, const char*, 3, 3,
              "(X / Y) - Returns Window coordinate of World coordinate.")
{
   m2dVector point;
   if (!m2dPointArgument("m2dSceneObject::getWindowPoint()", argv[2], point))
      return "";
   return m2dPointResult(object->worldToWindowPoint(point));
}

ConsoleMethod(m2dSceneWindow, getCanvasPoint, const char*, 3, 3,
              "(X / Y) - Returns Canvas coordinate of Window coordinate.")
{
   if (m2dGetStringElementCount(argv[2]) < 2)
   {
      Con::warnf("m2dSceneObject::getCanvasPoint() - Invalid number of parameters!");
      return "";
   }
   // Canvas coordinates are whole pixels, so the elements are read as integers here instead of
   // through m2dPointArgument.
   const Point2I local(scriptAtoi(m2dGetStringElement(argv[2], 0)), scriptAtoi(m2dGetStringElement(argv[2], 1)));
   const Point2I canvasPoint = object->localToGlobalCoord(local);
   char* text = Con::getReturnBuffer(64);
   Platform::sprintf(text, 64, "%d %d", canvasPoint.x, canvasPoint.y);
   return text;
}

ConsoleMethod(m2dSceneWindow, getIsWindowPoint, bool, 3, 3, "(X / Y) - Checks if World coordinate is inside Window.")
{
   m2dVector world;
   if (!m2dPointArgument("m2dSceneObject::getIsWindowPoint()", argv[2], world))
      return false;
   const m2dVector window = object->worldToWindowPoint(world);
   const RectI& bounds = object->getBounds();
   // Rounding down matters at the left and top edges: -0.3 becomes -1 and falls outside, where
   // truncation would give 0 and count as inside. The sum is made in 64 bits because a far world
   // point can give a value near the S32 limit.
   const S64 i = S64(scriptFloatToS32(std::floor(window.x))) + bounds.point.x;
   const S64 j = S64(scriptFloatToS32(std::floor(window.y))) + bounds.point.y;
   // The right and bottom edges are exclusive: a window at x = 100 with width 640 covers 100 to
   // 739. An empty extent contains no point.
   return i >= bounds.point.x && i < S64(bounds.point.x) + bounds.extent.x && j >= bounds.point.y &&
          j < S64(bounds.point.y) + bounds.extent.y;
}

// Builds a mouse event from text, so a script can send one by name without real input. The
// arguments are the event name, the modifier, the point as "x y" and the click count.
ConsoleMethod(m2dSceneWindow, dispatchMouseEvent, void, 6, 6, "")
{
   GuiEvent event;
   // Only the low eight bits are kept, so 257 arrives as 1; the click count is narrowed the same
   // way.
   event.modifier = U8(scriptAtoi(argv[3]));
   event.mousePoint.set(scriptAtoi(m2dGetStringElement(argv[4], 0)), scriptAtoi(m2dGetStringElement(argv[4], 1)));
   event.mouseClickCount = U8(scriptAtoi(argv[5]));
   object->dispatchMouseEvent(argv[2], event);
}
