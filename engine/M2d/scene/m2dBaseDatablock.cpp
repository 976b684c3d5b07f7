/*
 * Keeps registered 2D datablocks in one shared set and lets console fields refer to them by name
 * or id. The set is itself registered when a datablock joins while it is not, and unregistered
 * when the last one leaves. A static field change on a datablock is passed on to the scene objects
 * that use it as their configuration.
 */
#include "M2d/scene/m2dBaseDatablock.h"

#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dBaseDatablock);

namespace
{
SimSet* gDatablockSet = nullptr;

bool isRegistered(SimObject& object)
{
   // Having an id is not enough: the set keeps its id after it is unregistered, and another object
   // may hold that id by then. The lookup has to return this very object.
   return object.getId() && Sim::findObject(object.getId()) == &object;
}

const char* getDatablockPtr(void* dptr, const EnumTable*, U32)
{
   m2dBaseDatablock* datablock = *static_cast<SimObjectPtr<m2dBaseDatablock>*>(dptr);
   if (!datablock)
      return "";
   // An unnamed datablock reads as its id, which finds it again.
   return datablock->getName() ? datablock->getName() : datablock->getIdString();
}

void setDatablockPtr(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   if (argc != 1)
   {
      Con::printf("Cannot set multiple args to a single pointer.");
      return;
   }
   SimObjectPtr<m2dBaseDatablock>& field = *static_cast<SimObjectPtr<m2dBaseDatablock>*>(dptr);
   // Cleared first, so an empty, unknown or unsuitable name leaves the field at none instead of at
   // its former datablock. A wrong argument count returns earlier and changes nothing.
   field = nullptr;
   if (!*argv[0])
      return;
   // An object that exists but is of another class is reported just like a missing one.
   m2dBaseDatablock* datablock = dynamic_cast<m2dBaseDatablock*>(Sim::findObject(argv[0]));
   if (!datablock)
   {
      Con::printf("Object '%s' is not a member of the '%s' data block class", argv[0], "m2dBaseDatablock");
      return;
   }
   field = datablock;
}
} // namespace

bool m2dBaseDatablock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   SimSet& set = getDatablockSet();
   if (!isRegistered(set))
   {
      // The set keeps the id of its first registration, unless another object took
      // that id meanwhile (a new object model).
      if (set.getId() && Sim::findObject(set.getId()))
         set.setId(0);
      set.registerObject();
   }
   set.addObject(this);
   if (mValidWhenAdded)
      mValid = true;
   return true;
}

void m2dBaseDatablock::onRemove()
{
   SimObject::onRemove();
   SimSet& set = getDatablockSet();
   set.removeObject(this);
   // Only the registration ends here; the set object stays allocated, and onAdd() registers it
   // again for the next datablock.
   if (set.empty() && isRegistered(set))
      set.unregisterObject();
   mValid = false;
}

void m2dBaseDatablock::onStaticModified(const char* fieldName)
{
   Parent::onStaticModified(fieldName);
   SimGroup* root = Sim::getRootGroup();
   // Looks at direct members of the root group only, not inside nested groups. Without a root
   // group the loop does not run.
   for (U32 i = 0; root && i < root->size(); ++i)
   {
      m2dSceneObject* object = dynamic_cast<m2dSceneObject*>(root->at(i));
      if (object && object->getConfigDatablock() == this)
         object->onDatablockModified();
   }
}

void m2dBaseDatablock::initPersistFields()
{
   Parent::initPersistFields();
   registerDatablockPtrType();
}

void m2dBaseDatablock::registerDatablockPtrType()
{
   Con::registerType("m2dDatablockPtr", Typem2dDatablockPtr, sizeof(SimObjectPtr<m2dBaseDatablock>), getDatablockPtr,
                     setDatablockPtr);
}

SimSet& m2dBaseDatablock::getDatablockSet()
{
   if (!gDatablockSet)
      gDatablockSet = new SimSet;
   return *gDatablockSet;
}

SimSet* m2dBaseDatablock::findDatablockSet()
{
   return gDatablockSet;
}
