#include "console/objects/scriptObjects.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"

IMPLEMENT_CONOBJECT(ScriptObject);
IMPLEMENT_CONOBJECT(ScriptGroup);

namespace
{
bool isSet(const char* name) { return name && *name; }

/// Links engine class <- superClass <- class <- object name, skipping links the
/// namespaces refuse, and gives the object the namespace at the end of the chain.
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

/// Undoes linkScriptNamespaces from the object's end of the chain.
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

void callScript(SimObject* object, const char* method)
{
   Con::executef(object, 2, method, object->getIdString());
}
} // namespace

//------------------------------------------------------------------------------

ScriptObject::ScriptObject() : mClassName(""), mSuperClassName("") {}

void ScriptObject::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Classes", "Script objects have the ability to inherit and have class information.");
   addField("class", TypeString, Offset(mClassName, ScriptObject), "Class of object.");
   addField("superClass", TypeString, Offset(mSuperClassName, ScriptObject), "Superclass of object.");
   endGroup("Classes");
}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   linkScriptNamespaces(this, "ScriptObject", mClassName, mSuperClassName);
   callScript(this, "onAdd");
   return true;
}

void ScriptObject::onRemove()
{
   callScript(this, "onRemove");
   Parent::onRemove();
   unlinkScriptNamespaces(this, "ScriptObject", mClassName, mSuperClassName);
}

//------------------------------------------------------------------------------

ScriptGroup::ScriptGroup() : mClassName(""), mSuperClassName("") {}

void ScriptGroup::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Classes");
   addField("class", TypeString, Offset(mClassName, ScriptGroup));
   addField("superClass", TypeString, Offset(mSuperClassName, ScriptGroup));
   endGroup("Classes");
}

bool ScriptGroup::onAdd()
{
   if (!Parent::onAdd())
      return false;
   linkScriptNamespaces(this, "ScriptGroup", mClassName, mSuperClassName);
   callScript(this, "onAdd");
   return true;
}

void ScriptGroup::onRemove()
{
   callScript(this, "onRemove");
   Parent::onRemove();
   unlinkScriptNamespaces(this, "ScriptGroup", mClassName, mSuperClassName);
}
