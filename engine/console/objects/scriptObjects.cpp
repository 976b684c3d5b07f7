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

[[gnu::noinline]] void findCallbacks(Namespace* ns, CallbackPresence& presence)
{
   presence.hasOnAdd = ns->lookup(onAddName.get()) != nullptr;
   presence.hasOnRemove = ns->lookup(onRemoveName.get()) != nullptr;
   presence.ns = ns;
   presence.sequence = Namespace::getCacheSequence();
}

inline const CallbackPresence& callbackPresence(Namespace* ns)
{
   CallbackPresence& presence = gCallbackPresence[(U64(uintptr_t(ns)) * 0x9E3779B97F4A7C15ull) >> 60];
   if (presence.ns != ns || presence.sequence != Namespace::getCacheSequence())
      findCallbacks(ns, presence);
   return presence;
}

[[gnu::noinline]] void runCallback(SimObject* object, const InternedText& method)
{
   Con::executef(object, 2, method.get(), object->getIdString());
}

/// Calls the method on the object where its namespace has it (or it has none, which the
/// call reports): most objects have neither callback, and nothing is formatted for those.
inline void callScript(SimObject* object, const InternedText& method, bool CallbackPresence::*has)
{
   Namespace* ns = object->getNamespace();
   if (!ns || callbackPresence(ns).*has)
      runCallback(object, method);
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
   callScript(this, onAddName, &CallbackPresence::hasOnAdd);
   return true;
}

void ScriptObject::onRemove()
{
   callScript(this, onRemoveName, &CallbackPresence::hasOnRemove);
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
   callScript(this, onAddName, &CallbackPresence::hasOnAdd);
   return true;
}

void ScriptGroup::onRemove()
{
   callScript(this, onRemoveName, &CallbackPresence::hasOnRemove);
   Parent::onRemove();
   unlinkScriptNamespaces(this, getStaticClassRep()->getNameSpace(), mClassName, mSuperClassName);
}
