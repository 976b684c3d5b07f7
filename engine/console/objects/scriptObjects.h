#pragma once
// Plain script-extensible objects and groups: their class and superClass fields
// put script namespaces between the object's name and the engine class, and
// they call the script back ("onAdd", "onRemove") when added and removed.
#include "console/objects/simSet.h"

class ScriptObject : public SimObject
{
   typedef SimObject Parent;

public:
   ScriptObject();
   bool onAdd() override;
   void onRemove() override;
   static void initPersistFields();

   const char* mClassName;      ///< "class" field, interned
   const char* mSuperClassName; ///< "superClass" field, interned

   DECLARE_CONOBJECT(ScriptObject);
};

class ScriptGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   ScriptGroup();
   bool onAdd() override;
   void onRemove() override;
   static void initPersistFields();

   const char* mClassName;
   const char* mSuperClassName;

   DECLARE_CONOBJECT(ScriptGroup);
};
