// The scene object's script methods.
#include "M2d/m2dSceneObject.h"
#include "console/console.h"

ConsoleMethod(m2dSceneObject, safeDelete, void, 2, 2, "Safely deletes object.")
{
   object->safeDelete();
}
