/*
 * Expands script file names into a caller's buffer and makes scene objects by class name.
 */
#include "M2d/files/m2dSceneStreamFiles.h"

#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"

const char* m2dExpandFileName(const char* name, char (&buffer)[m2dMaxFileNameLength])
{
   // The result may point into the caller's buffer, so it must not outlive it.
   return Con::expandScriptFilename(buffer, sizeof(buffer), name) ? buffer : name;
}

m2dSceneObject* m2dCreateSceneObject(const char* className)
{
   // The class is checked before anything is made: constructors may have effects.
   const AbstractClassRep* rep = AbstractClassRep::findClassRep(className);
   if (!rep || !rep->isCreatable() || !rep->isClass(m2dSceneObject::getStaticClassRep()))
      return nullptr;
   ConsoleObject* made = rep->create();
   // Null when create() gave nothing too; the delete below then does nothing.
   m2dSceneObject* object = dynamic_cast<m2dSceneObject*>(made);
   if (!object)
      delete made;
   return object;
}
