/*
 * Translates collision modes between enum values and their script names, in both directions. Each
 * of the two static arrays serves its exported EnumTable and both of its lookups, so a mode added
 * to an array reaches all of them.
 */
#include "M2d/physics/m2dCollisionModes.h"

#include "platform/platform.h"

#include <iterator>

namespace
{
// The indices must equal the enumerators' values, because the lookups cast between the two without
// a mapping.
const EnumTable::Enums DetectionNames[] = {{0, "FULL"}, {1, "ELLIPSE"}, {2, "POLYGON"}, {3, "CUSTOM"}};
// Value 0, None, has no row: its name comes out as "" and no name yields it.
const EnumTable::Enums ResponseNames[] = {{1, "RIGID"}, {2, "BOUNCE"}, {3, "CLAMP"},
                                          {4, "STICKY"}, {5, "KILL"}, {6, "CUSTOM"}};

template <size_t N>
U32 valueOf(const EnumTable::Enums (&table)[N], const char* name, U32 invalid)
{
   for (const EnumTable::Enums& entry : table)
      if (Platform::stricmp(entry.label, name) == 0)
         return U32(entry.index);
   // Each caller passes its own Invalid, since the two enumerations number it differently (4 and
   // 7).
   return invalid;
}

template <size_t N>
const char* nameOf(const EnumTable::Enums (&table)[N], U32 value)
{
   // The table's own spelling: an interned name would come back in the letter case
   // the string table first met it in.
   for (const EnumTable::Enums& entry : table)
      if (U32(entry.index) == value)
         return entry.label;
   return "";
}
} // namespace

const EnumTable m2dCollisionDetectionTable(S32(std::size(DetectionNames)), DetectionNames);
const EnumTable m2dCollisionResponseTable(S32(std::size(ResponseNames)), ResponseNames);

m2dCollisionDetection m2dCollisionDetectionFromName(const char* name)
{
   return m2dCollisionDetection(valueOf(DetectionNames, name, U32(m2dCollisionDetection::Invalid)));
}

m2dCollisionResponse m2dCollisionResponseFromName(const char* name)
{
   return m2dCollisionResponse(valueOf(ResponseNames, name, U32(m2dCollisionResponse::Invalid)));
}

const char* m2dCollisionDetectionToName(m2dCollisionDetection mode)
{
   return nameOf(DetectionNames, U32(mode));
}

const char* m2dCollisionResponseToName(m2dCollisionResponse mode)
{
   return nameOf(ResponseNames, U32(mode));
}
