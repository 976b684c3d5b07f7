// Clones, copies and copy files: the source writes its stream, the target reads it as a
// copy, so everything the stream carries is duplicated at every class level and nothing
// else (name, dynamic fields, datablock, mount).
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/files/m2dSceneStreamFiles.h"
#include "console/console.h"
#include "console/objects/simDeferredDelete.h"
#include "core/growableMemStream.h"
#include "core/replacingFileWriter.h"
#include "core/resManager.h"

namespace
{
/// Room for the stream of most objects before the memory stream grows.
constexpr U32 CopyStreamCapacity = 1500;

/// The source's stream read into the target as a copy; the warnings name the operation.
bool transferStream(m2dSceneObject& source, m2dSceneObject& target, m2dSceneGraph& graph, const char* operation,
                    const char* streamName)
{
   GrowableMemStream stream(CopyStreamCapacity);
   if (!source.saveStream(stream, graph.takeSaveSerial(), 1))
   {
      Con::warnf("m2dSceneObject::%s() - Error saving %s-stream!", operation, streamName);
      return false;
   }
   stream.setPosition(0);
   Vector<m2dSceneObject*> noObjects;
   if (!target.loadStream(stream, &graph, noObjects, true))
   {
      Con::warnf("m2dSceneObject::%s() - Error loading %s-stream!", operation, streamName);
      return false;
   }
   return true;
}
} // namespace

m2dSceneObject* m2dSceneObject::clone()
{
   if (!mSceneGraph)
   {
      Con::warnf("m2dSceneObject::clone() - Cannot Clone Object (%d); not in a scene!", getId());
      return nullptr;
   }
   // The new object's "onAdd" may delete anything, this object and its scene included.
   SimDeferredDelete::Scope scope;
   m2dSceneGraph* graph = mSceneGraph;
   m2dSceneObject* made = m2dCreateSceneObject(getClassName());
   if (!made)
   {
      Con::warnf("m2dSceneGraph::clone() - Could not create Classname '%s'.", getClassName());
      return nullptr;
   }
   if (!made->registerObject())
   {
      Con::warnf("m2dSceneGraph::clone() - Could not register object '%s'", getClassName());
      delete made;
      return nullptr;
   }
   if (isRemoved() || mSceneGraph != graph || graph->isRemoved())
   {
      made->deleteObject();
      return nullptr;
   }
   graph->addToScene(made);
   if (!transferStream(*this, *made, *graph, "clone", "Clone"))
   {
      made->deleteObject();
      return nullptr;
   }
   return made;
}

bool m2dSceneObject::copy(m2dSceneObject* source)
{
   if (source->getClassName() != getClassName())
   {
      Con::warnf("m2dSceneObject::copy() - Cannot Copy; Objects are not the same type! (%s)->(%s)",
                 source->getClassName(), getClassName());
      return false;
   }
   if (!source->mSceneGraph)
   {
      Con::warnf("m2dSceneObject::copy() - Cannot Copy Source Object (%d); not in a scene!", source->getId());
      return false;
   }
   // Leaving the old scene tells mounted objects, whose callbacks may delete anything.
   SimDeferredDelete::Scope scope;
   m2dSceneGraph* graph = source->mSceneGraph;
   if (mSceneGraph && mSceneGraph != graph)
      mSceneGraph->removeFromScene(this);
   if (isRemoved() || source->isRemoved() || source->mSceneGraph != graph || graph->isRemoved())
      return false;
   if (!mSceneGraph)
      graph->addToScene(this);
   return transferStream(*source, *this, *graph, "copy", "Copy");
}

bool m2dSceneObject::saveCopy(const char* fileName)
{
   if (!mSceneGraph)
   {
      Con::warnf("m2dSceneObject::saveCopy() - Cannot Save a Copy; not in a scene!");
      return false;
   }
   char buffer[m2dMaxFileNameLength];
   const char* path = m2dExpandFileName(fileName, buffer);
   ReplacingFileWriter file;
   if (!file.open(path))
   {
      Con::warnf("m2dSceneObject::saveCopy() - Could not open File '%s' for Copy.", path);
      return false;
   }
   if (!saveStream(file.stream(), mSceneGraph->takeSaveSerial(), 1) || !file.commit())
   {
      Con::warnf("m2dSceneObject::saveCopy() - Error Saving Copy!");
      return false;
   }
   return true;
}

bool m2dSceneObject::loadCopy(const char* fileName)
{
   if (!mSceneGraph)
   {
      Con::warnf("m2dSceneObject::loadCopy() - Cannot Load a copy; not in a scene!");
      return false;
   }
   char buffer[m2dMaxFileNameLength];
   const char* path = m2dExpandFileName(fileName, buffer);
   Stream* stream = gResourceManager ? gResourceManager->openStream(path) : nullptr;
   if (!stream)
   {
      Con::warnf("m2dSceneObject::loadCopy() - Could not Open File '%s' for Copy.", path);
      return false;
   }
   Vector<m2dSceneObject*> noObjects;
   const bool loaded = loadStream(*stream, mSceneGraph, noObjects, true);
   gResourceManager->closeStream(stream);
   if (!loaded)
      Con::warnf("m2dSceneObject::loadCopy() - Error Loading Copy!");
   return loaded;
}
