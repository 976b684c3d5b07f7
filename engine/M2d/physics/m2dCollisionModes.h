#pragma once
// How a body detects collisions and how it responds to them, with the names scripts
// and scene files use for them.
#include "console/consoleObject.h"
#include "platform/types.h"

enum class m2dCollisionDetection : U32
{
   Full = 0,    ///< the ellipse as a broad test, then the polygon
   Ellipse = 1,
   Polygon = 2,
   Custom = 3,  ///< the owner decides
   Invalid = 4, ///< an unknown name; refused by the setter
};

enum class m2dCollisionResponse : U32
{
   None = 0, ///< no name; used by bodies that never respond themselves
   Rigid = 1,
   Bounce = 2,
   Clamp = 3,
   Sticky = 4,
   Kill = 5,
   Custom = 6,
   Invalid = 7,
};

/// The names as the enumerations of datablock fields.
extern const EnumTable m2dCollisionDetectionTable;
extern const EnumTable m2dCollisionResponseTable;

/// By name, case-insensitively; Invalid for a name not in the table.
m2dCollisionDetection m2dCollisionDetectionFromName(const char* name);
m2dCollisionResponse m2dCollisionResponseFromName(const char* name);
/// The name in capitals, or "" for a value without one.
const char* m2dCollisionDetectionToName(m2dCollisionDetection mode);
const char* m2dCollisionResponseToName(m2dCollisionResponse mode);
