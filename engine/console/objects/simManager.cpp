// The Sim manager: the id and name dictionaries, the root group and the named
// sets and groups, and path lookup.
#include "console/core/consoleInternal.h"
#include "console/objects/simBase.h"
#include "console/objects/simDictionary.h"
#include "platform/platform.h"

SimIdDictionary* Sim::gIdDictionary = nullptr;

namespace
{
SimManagerNameDictionary* gNameDictionary = nullptr;
SimGroup* gRootGroup = nullptr;
SimDataBlockGroup* gDataBlockGroup = nullptr;
SimObjectId gNextObjectId = Sim::DynamicObjectIdFirst;
bool gIdsWrapped = false;
/// Digits of an id text read without the general conversion: nine never overflow an id,
/// and a longer text reads as the conversion saturates it.
constexpr long MaxPlainIdDigits = 9;

void createNamedObject(SimObject* object, const char* name)
{
   object->assignName(name);
   object->registerObject();
   gRootGroup->addObject(object);
}
} // namespace

void Sim::initManager()
{
   noteObjectTablesChanged();
   gIdDictionary = new SimIdDictionary;
   gNameDictionary = new SimManagerNameDictionary;
   gRootGroup = new SimGroup;
   gRootGroup->setId(RootGroupId);
   gRootGroup->assignName("RootGroup");
   gRootGroup->registerObject();
   gNextObjectId = DynamicObjectIdFirst;
   gIdsWrapped = false;
}

void Sim::init()
{
   initEvents();
   initManager();
   SimDataBlock::resetIdsAndKeys();

   static const char* const setNames[] = {"ActiveActionMapSet", "GhostAlwaysSet", "LightSet",
                                          "WayPointSet",        "fxReplicatorSet", "fxFoliageSet"};
   for (const char* name : setNames)
      createNamedObject(new SimSet, name);
   static const char* const groupNames[] = {"ActionMapGroup", "ClientGroup", "GuiGroup",
                                            "GuiDataGroup",   "TCPGroup",    "ClientConnectionGroup"};
   for (const char* name : groupNames)
      createNamedObject(new SimGroup, name);
   gDataBlockGroup = new SimDataBlockGroup;
   createNamedObject(gDataBlockGroup, "DataBlockGroup");
}

void Sim::shutdown()
{
   if (gRootGroup)
      gRootGroup->deleteObject();
   gRootGroup = nullptr;
   gDataBlockGroup = nullptr;
   delete gNameDictionary;
   gNameDictionary = nullptr;
   delete gIdDictionary;
   gIdDictionary = nullptr;
   noteObjectTablesChanged();
   shutdownEvents();
}

bool Sim::isInitialized() { return gIdDictionary != nullptr; }

SimGroup* Sim::getRootGroup() { return gRootGroup; }
SimDataBlockGroup* Sim::getDataBlockGroup() { return gDataBlockGroup; }

SimObjectId Sim::takeNextObjectId()
{
   // After the counter wrapped, ids still in use are skipped, as are the
   // reserved ids and the root group's.
   for (;;)
   {
      const SimObjectId id = gNextObjectId++;
      if (gNextObjectId == RootGroupId)
      {
         gNextObjectId = DynamicObjectIdFirst;
         gIdsWrapped = true;
      }
      if (!gIdsWrapped || !findObject(id))
         return id;
   }
}

void Sim::insertObject(SimObject* object)
{
   gIdDictionary->insert(object);
   // A new id alone changes no answer a remembered lookup gave, but "no such object".
   if (object->getName())
   {
      gNameDictionary->insert(object);
      noteObjectTablesChanged();
   }
   else
      noteUnnamedObjectAdded();
}

// Removal also serves objects deleted outside Sim::init ... Sim::shutdown, which
// were never in a dictionary.
void Sim::removeObject(SimObject* object)
{
   if (!gIdDictionary)
      return;
   // Most objects have no name: the name table is not asked about those.
   if (object->getName())
      gNameDictionary->remove(object);
   gIdDictionary->remove(object);
   noteObjectTablesChanged();
}

void Sim::insertName(SimObject* object)
{
   if (gNameDictionary)
      gNameDictionary->insert(object);
   noteObjectTablesChanged();
}

void Sim::removeName(SimObject* object)
{
   if (gNameDictionary)
      gNameDictionary->remove(object);
   noteObjectTablesChanged();
}

//------------------------------------------------------------------------------

SimObject* Sim::findObject(SimObjectId id) { return findObjectInline(id); }

SimObject* Sim::findObject(const char* path)
{
   if (!path || !gIdDictionary)
      return nullptr;
   // Most texts are an id alone (an object handed to an engine method): read at once.
   SimObjectId id = 0;
   const char* digit = path;
   for (; *digit >= '0' && *digit <= '9' && digit - path < MaxPlainIdDigits; digit++)
      id = id * 10 + SimObjectId(*digit - '0');
   if (digit != path && *digit == 0)
      return findObjectInline(id);
   if (*path == '/')
      return gRootGroup->findObject(path + 1);

   if (Platform::isdigit(*path))
   {
      const char* slash = Platform::strchr(path, '/');
      return descendPath(findObject(SimObjectId(Platform::atoi(path))), slash ? slash + 1 : nullptr);
   }
   const char* rest;
   const U32 length = splitPathHead(path, rest);
   return descendPath(gNameDictionary->find(path, length), rest);
}
