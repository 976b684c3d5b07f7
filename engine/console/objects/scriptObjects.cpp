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

/// Whether a namespace reaches "onAdd" and "onRemove", kept for the namespace cache
/// sequence it was found at (any change of functions, links or packages moves the
/// sequence on): objects of a class are made and deleted by the thousand, mostly without
/// either callback, and a lookup that misses walks its table's whole run of slots.
struct CallbackPresence
{
   const Namespace* ns = nullptr;
   U32 sequence = 0;
   bool hasOnAdd = false;
   bool hasOnRemove = false;
};

CallbackPresence gCallbackPresence[16];

const CallbackPresence& callbackPresence(Namespace* ns)
{
   const U32 slot = U32((U64(uintptr_t(ns)) * 0x9E3779B97F4A7C15ull) >> 60);
   CallbackPresence& presence = gCallbackPresence[slot];
   if (presence.ns != ns || presence.sequence != Namespace::getCacheSequence())
   {
      presence.hasOnAdd = ns->lookup(onAddName.get()) != nullptr;
      presence.hasOnRemove = ns->lookup(onRemoveName.get()) != nullptr;
      presence.ns = ns;
      presence.sequence = Namespace::getCacheSequence();
   }
   return presence;
}

void callScript(SimObject* object, const InternedText& method)
{
   // Most objects have no such method: nothing is formatted for those.
   if (Namespace* ns = object->getNamespace())
   {
      const CallbackPresence& presence = callbackPresence(ns);
      if (!(&method == &onAddName ? presence.hasOnAdd : presence.hasOnRemove))
         return;
   }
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
