#include "console/objects/scriptNamespaces.h"

#include "console/core/consoleInternal.h"
#include "console/objects/simObject.h"

namespace
{
bool isSet(StringTableEntry name) { return name && *name; }
} // namespace

// The names are interned already, so the chain is found without interning them again:
// objects that scripts create and delete by the thousand link and unlink each time.

void linkScriptNamespaces(SimObject* object, Namespace* engineNamespace, StringTableEntry className,
                          StringTableEntry superClassName)
{
   Namespace* current = engineNamespace;
   for (StringTableEntry name : {superClassName, className, object->getName()})
   {
      if (!isSet(name))
         continue;
      Namespace* child = Namespace::find(name);
      if (child->classLinkTo(current))
         current = child;
   }
   object->setNamespace(current);
}

void unlinkScriptNamespaces(SimObject* object, Namespace* engineNamespace, StringTableEntry className,
                            StringTableEntry superClassName)
{
   Namespace* current = isSet(object->getName()) ? Namespace::find(object->getName()) : nullptr;
   for (StringTableEntry name : {className, superClassName})
   {
      if (!isSet(name))
         continue;
      Namespace* parent = Namespace::find(name);
      if (!current || current->unlinkClass(parent))
         current = parent;
   }
   if (current)
      current->unlinkClass(engineNamespace);
}
