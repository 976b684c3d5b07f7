#pragma once
// MaterialPropertyMap: per material name, the detail texture, the environment map with
// its strength, a sound type and two colours. Scripts create one object named
// "MaterialPropertyMap" and fill it with addMaterialMapping; entries are only added,
// replaced and looked up by name.
#include "console/objects/simObject.h"
#include "core/color.h"
#include "core/stringTable.h"
#include "core/tVector.h"

class MaterialPropertyMap : public SimObject
{
   typedef SimObject Parent;

public:
   struct MapEntry
   {
      StringTableEntry name = nullptr;
      StringTableEntry detailMapName = nullptr;
      StringTableEntry environMapName = nullptr;
      // Texture handles of the two maps, for the renderer to fill; a new mapping
      // clears them with the names.
      U32 detailTextureId = 0;
      U32 environTextureId = 0;
      F32 environMapFactor = 0.0f;
      S32 sound = -1;
      ColorF puffColor[2] = {ColorF(0, 0, 0, 1), ColorF(0, 0, 0, 1)};
   };

   /// The first entry named `name` (letter case ignored), or null. The pointer holds
   /// until the next mapping is added.
   const MapEntry* findEntry(const char* name) const;
   /// argv[0] is the material name, the rest "detail:", "environment:", "color:" and
   /// "sound:" parameters. Mapping a name again replaces its maps and keeps its other
   /// values unless given again. Always true.
   bool addMapping(S32 argc, const char** argv);

   DECLARE_CONOBJECT(MaterialPropertyMap);

private:
   /// Index of the first entry named `name` (letter case ignored), or -1.
   S32 findEntryIndex(const char* name) const;

   Vector<MapEntry> mMapEntries;
};
