#include "console/objects/scriptNamespaces.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/objects/simObject.h"
#include "core/stringTable.h"

namespace
{
bool isSet(const char* name) { return name && *name; }
} // namespace

void linkScriptNamespaces(SimObject* object, const char* engineClass, const char* className,
                          const char* superClassName)
{
   const char* current = StringTable->insert(engineClass);
   if (isSet(superClassName) && Con::linkNamespaces(current, superClassName))
      current = superClassName;
   if (isSet(className) && Con::linkNamespaces(current, className))
      current = className;
   if (object->getName() && Con::linkNamespaces(current, object->getName()))
      current = object->getName();
   object->setNamespace(Con::lookupNamespace(current));
}

void unlinkScriptNamespaces(SimObject* object, const char* engineClass, const char* className,
                            const char* superClassName)
{
   const char* current = nullptr;
   if (object->getName())
   {
      current = object->getName();
      if (isSet(className) && Con::unlinkNamespaces(className, current))
         current = className;
   }
   else if (isSet(className))
      current = className;
   if (isSet(superClassName))
   {
      if (!current)
         current = superClassName;
      else if (Con::unlinkNamespaces(superClassName, current))
         current = superClassName;
   }
   if (current)
      Con::unlinkNamespaces(StringTable->insert(engineClass), current);
}
