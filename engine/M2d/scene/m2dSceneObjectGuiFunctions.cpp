// The scene object's script methods of attached GUI controls and mouse events.
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/console.h"
#include "platform/platform.h"

// Bridges script calls to the scene object, turning text arguments into flags and object pointers.
// Attaching resolves both the control and the window before it touches the object, so a failed
// lookup leaves any earlier attachment as it was. Updating and detaching then act on whatever the
// object holds.
ConsoleMethod(m2dSceneObject, setUseMouseEvents, void, 3, 3,
              "(mouseStatus) - Sets whether mouses-events are monitored by this object.")
{
   object->setUseMouseEvents(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, getUseMouseEvents, bool, 2, 2, "Gets whether mouses-events are monitored by this object.")
{
   return object->getUseMouseEvents();
}

ConsoleMethod(m2dSceneObject, attachGui, void, 4, 5,
              "(guiObject, m2dSceneWindow, [sizeControl?]) - Attach a GUI Control.")
{
   // dynamic_cast gives null both for an unknown name and for an object of another type, so one
   // test covers both.
   GuiControl* control = dynamic_cast<GuiControl*>(Sim::findObject(argv[2]));
   if (!control)
   {
      Con::warnf("m2dSceneObject::attachGuiControl() - Couldn't find GuiControl %s!", argv[2]);
      return;
   }
   m2dSceneWindow* window = dynamic_cast<m2dSceneWindow*>(Sim::findObject(argv[3]));
   if (!window)
   {
      Con::warnf("m2dSceneObject::attachGuiControl() - Couldn't find m2dSceneWindow %s!", argv[3]);
      return;
   }
   // The argument count is tested first, so argv[4] is read only when given; left out, sizeControl
   // is false.
   object->attachGuiControl(control, window, argc > 4 && Platform::strToBool(argv[4]));
}

ConsoleMethod(m2dSceneObject, updateAttachedGui, void, 2, 2, "Updates an attached GUI Control.")
{
   object->updateAttachedGui(true);
}

ConsoleMethod(m2dSceneObject, detachGui, void, 2, 2, "Detach any GUI Control.")
{
   object->detachGuiControl();
}
