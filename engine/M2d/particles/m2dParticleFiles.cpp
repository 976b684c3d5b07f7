// Effect files and emitter files: an effect's whole object stream, or one emitter's
// record, written through a replacing file and read as a resource.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/files/m2dSceneStreamFiles.h"
#include "core/replacingFileWriter.h"
#include "core/resManager.h"

namespace
{
/// Reads the file (name expanded) with load; the open and load warnings name the file
/// and the operation.
template <class Load>
bool readFile(const char* fileName, const char* openWarning, const char* loadWarning, Load load)
{
   char buffer[m2dMaxFileNameLength];
   const char* path = m2dExpandFileName(fileName, buffer);
   Stream* stream = gResourceManager ? gResourceManager->openStream(path) : nullptr;
   if (!stream)
   {
      Con::warnf(openWarning, path);
      return false;
   }
   const bool loaded = load(*stream);
   gResourceManager->closeStream(stream);
   if (!loaded)
      Con::warnf("%s", loadWarning);
   return loaded;
}

/// Opens the file (name expanded) for writing; a warning naming it when that fails.
bool openFile(ReplacingFileWriter& file, const char* fileName, const char* openWarning)
{
   char buffer[m2dMaxFileNameLength];
   const char* path = m2dExpandFileName(fileName, buffer);
   if (file.open(path))
      return true;
   Con::warnf(openWarning, path);
   return false;
}
} // namespace

bool m2dParticleEffect::saveEffect(const char* fileName)
{
   m2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::warnf("m2dParticleEffect::saveEffect() - Cannot Save-Effect; not in a scene!");
      return false;
   }
   ReplacingFileWriter file;
   if (!openFile(file, fileName, "m2dParticleEffect::saveEffect() - Could not open File '%s' for Effect Save."))
      return false;
   // The file holds a stopped effect without particles; onStopEffect may delete it.
   if (!halt() || !saveStream(file.stream(), scene->takeSaveSerial(), 1) || !file.commit())
   {
      Con::warnf("m2dParticleEffect::saveEffect() - Error Saving Effect/Emitter(s)!");
      return false;
   }
   return true;
}

bool m2dParticleEffect::loadEffect(const char* fileName)
{
   m2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::warnf("m2dParticleEffect::loadEffect() - Cannot Load-Effect; not in a scene!");
      return false;
   }
   const bool loaded = readFile(fileName, "m2dParticleEffect::loadEffect() - Could not Open File '%s' for Effect Load.",
                                "m2dParticleEffect::loadEffect() - Error Loading Effect/Emitter(s)!",
                                [&](Stream& stream) {
                                   Vector<m2dSceneObject*> noObjects;
                                   return loadStream(stream, scene, noObjects, true);
                                });
   if (loaded)
      setLifetime(0.0f);
   return loaded;
}

bool m2dParticleEmitter::saveEmitter(const char* fileName)
{
   m2dSceneGraph* scene = mEffect ? mEffect->getSceneGraph() : nullptr;
   if (!scene)
   {
      Con::warnf("m2dParticleEmitter::saveEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   ReplacingFileWriter file;
   if (!openFile(file, fileName, "m2dParticleEmitter::saveEmitter() - Could not open File '%s' for Emitter Save."))
      return false;
   // onStopEffect may delete the effect and this emitter with it.
   SimObjectPtr<m2dParticleEmitter> self(this);
   mEffect->stopEffect(false, false);
   if (self.isNull() || isRemoved() || !saveStream(file.stream(), scene->takeSaveSerial(), 1) || !file.commit())
   {
      Con::warnf("m2dParticleEmitter::saveEmitter() - Error Saving Emitter!");
      return false;
   }
   return true;
}

bool m2dParticleEmitter::loadEmitter(const char* fileName)
{
   if (!mEffect)
   {
      Con::warnf("m2dParticleEmitter::loadEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   m2dSceneGraph* scene = mEffect->getSceneGraph();
   return readFile(fileName, "m2dParticleEmitter::loadEmitter() - Could not Open File '%s' for Emitter Load.",
                   "m2dParticleEmitter::loadEmitter() - Error Loading Emitter!", [&](Stream& stream) {
                      Vector<m2dSceneObject*> noObjects;
                      return loadStream(stream, scene, noObjects, true);
                   });
}
