// m2dSceneObject's script methods that clone, copy and keep copies in files.
#include "M2d/scene/m2dSceneObject.h"

#include "console/console.h"

ConsoleMethod(m2dSceneObject, clone, S32, 2, 2, "Clone Object.")
{
   // The clone comes back null when the object is in no scene, when creation or registration
   // fails, when either object's scene goes away meanwhile, or when the stream transfer fails.
   m2dSceneObject* made = object->clone();
   // Scripts get 0, which names no object, for a failed clone.
   return made ? S32(made->getId()) : 0;
}

ConsoleMethod(m2dSceneObject, copy, bool, 3, 3, "(m2dSceneObject) - Copies one object from another.")
{
   // The lookup has to succeed before copy runs, because copy dereferences its source without a
   // null check.
   m2dSceneObject* source = m2dSceneObject::findSceneObject(argv[2]);
   if (!source)
   {
      Con::warnf("m2dSceneObject::copy() - Couldn't find/Invalid object '%s'.", argv[2]);
      return false;
   }
   return object->copy(source);
}

ConsoleMethod(m2dSceneObject, saveCopy, bool, 3, 3, "(objectFile$) - Saves a copy of the object to disk.")
{
   return object->saveCopy(argv[2]);
}

ConsoleMethod(m2dSceneObject, loadCopy, bool, 3, 3, "(objectFile$) - Loads a copy of the object from disk.")
{
   return object->loadCopy(argv[2]);
}
