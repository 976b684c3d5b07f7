#pragma once
// Object creation: the steps of a `new` or `datablock` expression as the dispatch loop runs
// them (make the object, register it, place it in its group), and the creations begun around
// the running one. Made for every object a script makes, so inline in the loop, but for
// the rare paths in objectCreation.cpp.
// Internal to the interpreter: interpreter.cpp alone includes it. Its helpers keep
// internal linkage, so that the dispatch loop inlines, specialises and register-allocates
// them as its own code.
#include "console/script/codeBlock.h"
#include "console/script/objectCreationRarePaths.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/types.h"

#include <vector>

namespace
{
enum
{
   PreloadErrorSize = 256,
};

/// The object as a T when its class is T or one below it: its class record tells, without
/// the cost of a dynamic_cast on every object a script makes. A script makes objects of one
/// class over and over, and a class's place in the tree is fixed: the answer for the class
/// met last is kept.
template <class T, class Object> T* asClass(Object* object)
{
   static const AbstractClassRep* lastRep = nullptr;
   static bool lastIsClass = false;
   const AbstractClassRep* rep = object->getClassRep();
   if (rep != lastRep)
   {
      lastIsClass = rep && rep->isClass(T::getStaticClassRep());
      lastRep = rep;
   }
   return lastIsClass ? static_cast<T*>(object) : nullptr;
}

/// A fresh object of the class (a data block with its id when asked for one), or null
/// with a warning when the class cannot make one.
SimObject* instantiateObject(CodeBlock* block, U32 instructionIp, const char* className, bool isDataBlock)
{
   ConsoleObject* created = AbstractClassRep::createByName(className);
   if (!created)
   {
      Con::warnf("%s: Unable to instantiate non-conobject class %s.", block->getFileLine(instructionIp), className);
      return nullptr;
   }
   if (isDataBlock)
   {
      SimDataBlock* dataBlock = dynamic_cast<SimDataBlock*>(created);
      if (!dataBlock)
      {
         Con::warnf("%s: Unable to instantiate non-datablock class %s.", block->getFileLine(instructionIp),
                    className);
         delete created;
         return nullptr;
      }
      if (!dataBlock->assignId())
      {
         delete created;
         return nullptr;
      }
   }
   SimObject* object = asClass<SimObject>(created);
   if (!object)
   {
      Con::warnf("%s: Unable to instantiate non-SimObject class %s.", block->getFileLine(instructionIp), className);
      delete created;
   }
   return object;
}

/// The object a creation expression makes (argv: name, class, object name, constructor
/// arguments), named and given its arguments; or null when it fails.
SimObject* createObject(CodeBlock* block, U32 instructionIp, StringTableEntry parentName, bool isDataBlock,
                        S32 argc, const char** argv)
{
   const char* className = argc > 1 ? argv[1] : "";
   const char* objectName = argc > 2 ? argv[2] : "";
   if (isDataBlock && objectName[0])
   {
      bool settled;
      SimObject* existing = ObjectCreation::redeclaredDataBlock(className, objectName, &settled);
      if (settled)
         return existing;
   }
   SimObject* object = instantiateObject(block, instructionIp, className, isDataBlock);
   if (!object)
      return nullptr;
   if (parentName && parentName[0])
      ObjectCreation::copyParentFields(block, instructionIp, object, parentName, className);
   if (objectName[0])
      object->assignName(objectName);
   if (!object->processArguments(argc > 3 ? argc - 3 : 0, argv + 3))
   {
      delete object;
      return nullptr;
   }
   if (!isDataBlock)
   {
      object->setModStaticFields(true);
      object->setModDynamicFields(true);
   }
   return object;
}

/// Registers the new object (unless it already is) and preloads a data block. On failure
/// the object is gone and *object null.
bool registerNewObject(CodeBlock* block, U32 instructionIp, SimObject*& object)
{
   if (!object->isProperlyAdded() && !object->registerObject())
   {
      Con::warnf("%s: Register object failed for object %s of class %s.", block->getFileLine(instructionIp),
                 object->getName() ? object->getName() : "", object->getClassName());
      delete object;
      object = nullptr;
      return false;
   }
   if (SimDataBlock* dataBlock = asClass<SimDataBlock>(object))
   {
      char preloadError[PreloadErrorSize];
      preloadError[0] = 0;
      if (!dataBlock->preload(true, preloadError, sizeof(preloadError)))
      {
         Con::errorf("%s: preload failed for %s: %s.", block->getFileLine(instructionIp),
                     object->getName() ? object->getName() : "", preloadError);
         object->deleteObject();
         object = nullptr;
         return false;
      }
   }
   return true;
}

/// Adds the new object to its group: at the root of an expression to $instantGroup (or
/// the root group) unless it has a group already; nested, to the enclosing object when
/// that is a group, else to the root group and the enclosing set.
void placeNewObject(SimObject* object, bool placeAtRoot, SimObjectId enclosingId)
{
   SimGroup* group = nullptr;
   SimSet* set = nullptr;
   if (placeAtRoot)
   {
      if (!object->getGroup())
      {
         // Mostly empty: no object has an empty name.
         const char* instantGroup = ObjectCreation::instantGroupText();
         group = instantGroup[0] ? dynamic_cast<SimGroup*>(Sim::findObject(instantGroup)) : nullptr;
         if (!group)
            group = Sim::getRootGroup();
      }
   }
   else
   {
      SimObject* enclosing = Sim::findObject(enclosingId);
      group = dynamic_cast<SimGroup*>(enclosing);
      if (!group)
      {
         set = dynamic_cast<SimSet*>(enclosing);
         group = Sim::getRootGroup();
      }
   }
   if (group)
      group->addObject(object);
   if (set)
      set->addObject(object);
}

/// An object creation begun around the running one: its object and the end a failure
/// goes to. A creation in another's field values (`f = new B();`) runs while the outer
/// one is still unregistered, and the outer one must go on with its own object and end.
struct EnclosingCreation
{
   SimObject* object;
   U32 failJump;
};

/// The creations begun and not yet ended, outermost first. Each call's end drops what it
/// left (an ended evaluation skips their ends), so the count is kept apart from the storage.
std::vector<EnclosingCreation> gEnclosingCreations;
U32 gEnclosingCreationCount = 0;

/// A creation begins inside the one whose object and end these are.
void beginCreation(SimObject* enclosingObject, U32 enclosingFailJump)
{
   if (gEnclosingCreationCount == gEnclosingCreations.size())
      gEnclosingCreations.push_back({enclosingObject, enclosingFailJump});
   else
      gEnclosingCreations[gEnclosingCreationCount] = {enclosingObject, enclosingFailJump};
   ++gEnclosingCreationCount;
}

/// The running creation ended (or failed): the one around it goes on. Nothing changes
/// where the call began none (damaged code ending one it never began).
void endCreation(SimObject*& object, U32& failJump, U32 callMark)
{
   if (gEnclosingCreationCount <= callMark)
      return;
   const EnclosingCreation& enclosing = gEnclosingCreations[--gEnclosingCreationCount];
   object = enclosing.object;
   failJump = enclosing.failJump;
}

} // namespace
