// Scene files: the file tag and version, the graph's own stream, then every object that
// is not a child as its class name and its stream. Objects refer to those before them
// (a mount to its parent) by their number in the file.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/files/m2dSceneStreamFiles.h"
#include "console/console.h"
#include "console/objects/simDeferredDelete.h"
#include "core/replacingFileWriter.h"
#include "core/resManager.h"

namespace
{
constexpr U32 SceneFileTag = m2dStreamTag("2DSG");
constexpr U32 SceneFileVersion = 2;

/// The process-list objects a scene file holds: children belong to their owners.
Vector<m2dSceneObject*> saveableObjects(const m2dSceneGraph& graph)
{
   Vector<m2dSceneObject*> objects;
   graph.getProcessList(objects);
   Vector<m2dSceneObject*> saveable;
   for (m2dSceneObject* object : objects)
      if (!object->isChild())
         saveable.push_back(object);
   return saveable;
}

void warnCannotWrite(const char* path)
{
   Con::warnf("m2dSceneGraph::saveScene() - Could not Write to File '%s' for Scene Save.", path);
}

void warnCannotRead(const char* path)
{
   Con::warnf("m2dSceneGraph::loadScene() - Could not Read File '%s' for Scene Load.", path);
}
} // namespace

//------------------------------------------------------------------------------
// Saving

bool m2dSceneGraph::saveScene(const char* path)
{
   if (saveableObjects(*this).empty())
   {
      Con::warnf("m2dSceneGraph::saveScene() - No Objects to Save to '%s'!", path);
      return false;
   }
   char buffer[m2dMaxFileNameLength];
   const char* file = m2dExpandFileName(path, buffer);
   ReplacingFileWriter writer;
   if (!writer.open(file))
   {
      Con::warnf("m2dSceneGraph::saveScene() - Could not open File '%s' for Scene Save.", file);
      return false;
   }

   // "onSafeDelete" callbacks of the forced deletions may delete any object or the graph.
   SimDeferredDelete::Scope scope;
   processDeleteRequests(true);
   if (isRemoved())
   {
      warnCannotWrite(file);
      return false;
   }
   const U32 serial = takeSaveSerial();
   Stream& stream = writer.stream();
   if (!stream.writeU32(SceneFileTag) || !stream.writeU32(SceneFileVersion))
   {
      warnCannotWrite(file);
      return false;
   }
   if (!saveStream(stream, serial, 0))
   {
      Con::warnf("m2dSceneGraph::saveScene() - Could not Write SceneGraph Configuration to file '%s' for Scene Save.",
                 file);
      return false;
   }
   const Vector<m2dSceneObject*> objects = saveableObjects(*this);
   if (!stream.writeU32(objects.size()))
      return false;
   for (U32 i = 0; i < objects.size(); ++i)
   {
      if (!stream.writeString(objects[i]->getClassName()) || !objects[i]->saveStream(stream, serial, i + 1))
      {
         warnCannotWrite(file);
         return false;
      }
   }
   if (!writer.commit())
   {
      warnCannotWrite(file);
      return false;
   }
   return true;
}

//------------------------------------------------------------------------------
// Loading

bool m2dSceneGraph::loadScene(const char* path)
{
   char buffer[m2dMaxFileNameLength];
   const char* file = m2dExpandFileName(path, buffer);
   Stream* stream = gResourceManager ? gResourceManager->openStream(file) : nullptr;
   if (!stream)
   {
      Con::warnf("m2dSceneGraph::loadScene() - Could not Open File '%s' for Scene Load.", file);
      return false;
   }
   const bool loaded = loadScene(*stream, file);
   gResourceManager->closeStream(stream);
   return loaded;
}

bool m2dSceneGraph::loadScene(Stream& stream, const char* path)
{
   // Objects' callbacks ("onAdd", "onRemove" of the objects the load replaces) may
   // delete any object or the graph: all stay readable until the load is over.
   SimDeferredDelete::Scope scope;
   mLoading = true;
   const bool loaded = readScene(stream, path);
   // A failed load leaves nothing behind, objects held before it included.
   if (!loaded && !isRemoved())
      clearScene(true);
   mLoading = false;
   return loaded;
}

bool m2dSceneGraph::readScene(Stream& stream, const char* path)
{
   U32 tag = 0;
   U32 version = 0;
   if (!m2dFieldReader(stream)(tag)(version).ok())
   {
      warnCannotRead(path);
      return false;
   }
   if (tag != SceneFileTag)
   {
      Con::warnf("m2dSceneGraph::loadScene() - Incorrect File-Type - '%s' is not a valid M2D SceneGraph File!", path);
      return false;
   }
   if (version != SceneFileVersion)
   {
      Con::warnf("m2dSceneGraph::loadScene() - Incorrect File-Version - '%s' is %s v%d, expected v%d!", path,
                 version < SceneFileVersion ? "older" : "newer", S32(version), S32(SceneFileVersion));
      return false;
   }
   Vector<m2dSceneObject*> objects;
   if (!loadStream(stream, this, objects, false) || isRemoved())
   {
      Con::warnf("m2dSceneGraph::loadScene() - Could not read ScenGraph Configuration from file '%s' for Scene Load.",
                 path);
      return false;
   }
   U32 count = 0;
   if (!m2dFieldReader(stream)(count).ok())
   {
      warnCannotRead(path);
      return false;
   }
   // The count is only a promise: each object is made when its bytes are there.
   for (U32 i = 0; i < count; ++i)
   {
      char className[256];
      m2dFieldReader in(stream);
      if (!in.text(className).ok())
      {
         warnCannotRead(path);
         return false;
      }
      m2dSceneObject* object = m2dCreateSceneObject(className);
      if (!object)
      {
         Con::warnf("m2dSceneGraph::loadScene() - Could not create Classname '%s' in file '%s' for Scene Load.",
                    className, path);
         return false;
      }
      if (!object->registerObject())
      {
         Con::warnf("m2dSceneGraph::loadScene() - Could not register object '%s' from File '%s' for Scene Load.",
                    className, path);
         delete object;
         return false;
      }
      // Its "onAdd" may have deleted the graph.
      if (isRemoved())
      {
         object->deleteObject();
         return false;
      }
      addToScene(object);
      objects.push_back(object);
      if (!object->loadStream(stream, this, objects, false))
      {
         warnCannotRead(path);
         object->deleteObject();
         return false;
      }
   }
   return true;
}
