#include "console/objects/scriptObjects.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleTypes.h"
#include "console/objects/scriptNamespaces.h"
#include "core/stringTable.h"

IMPLEMENT_CONOBJECT(ScriptObject);
IMPLEMENT_CONOBJECT(ScriptGroup);

namespace
{
const InternedText onAddName("onAdd");
const InternedText onRemoveName("onRemove");

void callScript(SimObject* object, const InternedText& method)
{
   // Most objects have no such method: nothing is formatted for those.
   Namespace* ns = object->getNamespace();
   if (ns && !ns->lookup(method.get()))
      return;
   Con::executef(object, 2, method.get(), object->getIdString());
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
   linkScriptNamespaces(this, getStaticClassRep()->getNameSpace(), mClassName, mSuperClassName);
   callScript(this, onAddName);
   return true;
}

void ScriptObject::onRemove()
{
   callScript(this, onRemoveName);
   Parent::onRemove();
   unlinkScriptNamespaces(this, getStaticClassRep()->getNameSpace(), mClassName, mSuperClassName);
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
   linkScriptNamespaces(this, getStaticClassRep()->getNameSpace(), mClassName, mSuperClassName);
   callScript(this, onAddName);
   return true;
}

void ScriptGroup::onRemove()
{
   callScript(this, onRemoveName);
   Parent::onRemove();
   unlinkScriptNamespaces(this, getStaticClassRep()->getNameSpace(), mClassName, mSuperClassName);
}
