// Tile map and tile layer files: the object's stream record alone in a file, written
// with a fresh save serial of the map's scene and read through the resource manager.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/files/m2dSceneStreamFiles.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "M2d/tiles/m2dTileMap.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/replacingFileWriter.h"
#include "core/resManager.h"

namespace
{
/// Writes the object's record from the start of the file; the file appears only when
/// the whole record was written.
template <class T>
bool saveRecord(T& object, m2dSceneGraph& graph, const char* file, const char* openFailure,
                const char* writeFailure)
{
   ReplacingFileWriter writer;
   if (!writer.open(file))
   {
      // openFailure and writeFailure are used as format strings, so each must hold exactly one %s
      // for the file name.
      Con::warnf(openFailure, file);
      return false;
   }
   // Taken only once the file is open, so a failed open uses up no serial. It must be fresh,
   // because saveStream() of the map reports success without writing when startSave() turns the
   // serial down.
   const U32 serial = graph.takeSaveSerial();
   // commit() runs only if the whole record was written; a failure of either gives the same
   // warning and result.
   if (!object.saveStream(writer.stream(), serial, 0) || !writer.commit())
   {
      Con::warnf(writeFailure, file);
      return false;
   }
   return true;
}

/// Reads the object's record from the file with an empty object list.
template <class T>
bool loadRecord(T& object, m2dSceneGraph* graph, const char* file, const char* openFailure,
                const char* readFailure)
{
   // A missing resource manager is treated like a file that cannot be opened. Past the null check
   // below, the manager is therefore known to exist.
   Stream* stream = gResourceManager ? gResourceManager->openStream(file) : nullptr;
   if (!stream)
   {
      Con::warnf(openFailure, file);
      return false;
   }
   Vector<m2dSceneObject*> objects;
   const bool loaded = object.loadStream(*stream, graph, objects, false);
   // Closed before the result is looked at, so the stream is returned after a failed read too.
   gResourceManager->closeStream(stream);
   if (!loaded)
      Con::warnf(readFailure, file);
   return loaded;
}
} // namespace

bool m2dTileMap::saveTileMap(const char* fileName)
{
   if (mLayers.empty())
   {
      Con::warnf("m2dTileMap::saveTileMap() - Cannot Save without at least a single Tile Layer!");
      return false;
   }
   if (!getSceneGraph())
   {
      Con::warnf("m2dTileMap::saveTileMap() - Cannot Save without SceneGraph!");
      return false;
   }
   // The expanded name may point into this buffer, so it has to live until saveRecord() returns.
   char buffer[m2dMaxFileNameLength];
   return saveRecord(*this, *getSceneGraph(), m2dExpandFileName(fileName, buffer),
                     "m2dTileMap::saveTileMap() - Could not open File '%s' for TileMap Save.",
                     "m2dTileMap::saveTileMap() - Could not Save to Stream '%s' for TileMap Save.");
}

bool m2dTileMap::loadTileMap(const char* fileName)
{
   if (!getSceneGraph())
   {
      Con::warnf("m2dTileMap::loadTileMap() - Cannot Load without SceneGraph!");
      return false;
   }
   // The old layers go before the file is opened, so a failed load does not bring them back; the
   // map is then left empty or with the layers read up to the failure.
   deleteAllLayers();
   char buffer[m2dMaxFileNameLength];
   if (!loadRecord(*this, getSceneGraph(), m2dExpandFileName(fileName, buffer),
                   "m2dTileMap::loadTileMap() - Could not Open File '%s' for TileMap Load.",
                   "m2dTileMap::loadTileMap() - Could not Read from Stream '%s' for TileMap Load."))
      return false;
   // Walks a copy, so a change to mLayers during the loop does not disturb the iteration.
   const Vector<m2dTileLayer*> layers = mLayers;
   for (m2dTileLayer* layer : layers)
   {
      // Each loaded layer is reset, enabled and shown, whatever state its record gave it. This is
      // reached only when the whole file was read.
      layer->resetLayer();
      layer->setEnabled(true);
      layer->setVisible(true);
   }
   setLifetime(0.0f);
   return true;
}

bool m2dTileMap::loadTileMapDataBlock(const char* datablockName)
{
   if (!getSceneGraph())
   {
      Con::warnf("m2dTileMap::loadTileMapDataBlock() - Cannot process without SceneGraph!");
      return false;
   }
   char buffer[m2dMaxFileNameLength];
   // The datablock name goes through the same expansion as a file name before the lookup, and the
   // warning prints the expanded form.
   const char* name = m2dExpandFileName(datablockName, buffer);
   m2dTileMapDatablock* datablock = m2dUsableDatablock<m2dTileMapDatablock>(Sim::findObject(name));
   if (!datablock)
   {
      Con::warnf("m2dTileMap::loadTileMapDataBlock() - Couldn't find TileMap datablock (%s)", name);
      return false;
   }
   // Set before the load and kept if the load fails, so the map can refer to a datablock whose
   // file was not read.
   setConfigDatablock(datablock);
   return loadTileMap(datablock->getTileMapFile());
}

bool m2dTileLayer::saveTileLayer(const char* fileName)
{
   // A layer without a map has no scene to take a save serial from; this case returns false
   // without a warning.
   if (!mTileMap)
      return false;
   m2dSceneGraph* graph = mTileMap->getSceneGraph();
   if (!graph)
   {
      Con::warnf("m2dTileLayer::saveTileLayer() - Cannot Save without SceneGraph!");
      return false;
   }
   char buffer[m2dMaxFileNameLength];
   return saveRecord(*this, *graph, m2dExpandFileName(fileName, buffer),
                     "m2dTileMap::saveTileLayer() - Could not open File '%s' for Tile-Layer Save.",
                     "m2dTileMap::saveTileLayer() - Could not Save to Stream '%s' for Tile-Layer Save.");
}

bool m2dTileLayer::loadTileLayer(const char* fileName)
{
   // The layer is cleared before the file is opened, so its earlier tiles are lost even if the
   // load fails.
   clearLayer();
   char buffer[m2dMaxFileNameLength];
   if (!loadRecord(*this, getSceneGraph(), m2dExpandFileName(fileName, buffer),
                   "m2dTileMap::loadTileLayer() - Could not Open File '%s' for Tile-Layer Load.",
                   "m2dTileMap::loadTileLayer() - Could not Read from Stream '%s' for Tile-Layer Load."))
      return false;
   // Runs only after a complete read; after a failure the layer is left without this reset.
   resetLayer();
   return true;
}
