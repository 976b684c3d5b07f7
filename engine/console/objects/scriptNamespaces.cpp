#include "console/objects/scriptNamespaces.h"

#include "console/core/consoleInternal.h"
#include "console/objects/simObject.h"

namespace
{
bool isSet(StringTableEntry name) { return name && *name; }

/// The namespace of a class or superclass name. The names are interned already, and a
/// namespace is never removed nor renamed, so the one found for each kind of name last
/// is compared first: objects that scripts create and delete by the thousand link and
/// unlink the same chain each time.
struct NamespaceOfName
{
   StringTableEntry name = nullptr;
   Namespace* ns = nullptr;

   Namespace* of(StringTableEntry wanted)
   {
      if (wanted != name)
      {
         ns = Namespace::find(wanted);
         name = wanted;
      }
      return ns;
   }
};

NamespaceOfName gClassNamespace;
NamespaceOfName gSuperClassNamespace;

/// One step of the chain: the named namespace below `current`, unless it refuses.
inline void linkBelow(Namespace*& current, Namespace* child)
{
   if (child->classLinkTo(current))
      current = child;
}

/// One step back: `current` unlinked from the named namespace, which is where the
/// chain goes on (also where `current` has no link to undo).
inline void unlinkFrom(Namespace*& current, Namespace* parent)
{
   if (!current || current->unlinkClass(parent))
      current = parent;
}
} // namespace

void linkScriptNamespaces(SimObject* object, Namespace* engineNamespace, StringTableEntry className,
                          StringTableEntry superClassName)
{
   Namespace* current = engineNamespace;
   if (isSet(superClassName))
      linkBelow(current, gSuperClassNamespace.of(superClassName));
   if (isSet(className))
      linkBelow(current, gClassNamespace.of(className));
   if (isSet(object->getName()))
      linkBelow(current, Namespace::find(object->getName()));
   object->setNamespace(current);
}

void unlinkScriptNamespaces(SimObject* object, Namespace* engineNamespace, StringTableEntry className,
                            StringTableEntry superClassName)
{
   Namespace* current = isSet(object->getName()) ? Namespace::find(object->getName()) : nullptr;
   if (isSet(className))
      unlinkFrom(current, gClassNamespace.of(className));
   if (isSet(superClassName))
      unlinkFrom(current, gSuperClassNamespace.of(superClassName));
   if (current)
      current->unlinkClass(engineNamespace);
}
