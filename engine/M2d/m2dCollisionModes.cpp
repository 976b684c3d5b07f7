/*
 * Translates collision detection and response modes to and from their script names through two
 * tables. Names match without regard to case. An unknown name gives the enum's Invalid, and an
 * unlisted value gives an empty name.
 */
#include "M2d/m2dCollisionModes.h"

#include "core/stringTable.h"
#include "platform/platform.h"

namespace
{
struct ModeName
{
   U32 value;
   const char* name;
};

// The numbers are cast straight to and from the enums, so they must stay equal to the enumerators.
constexpr ModeName DetectionNames[] = {{0, "FULL"}, {1, "ELLIPSE"}, {2, "POLYGON"}, {3, "CUSTOM"}};
// CUSTOM is 6 here but 3 for detection, so the tables cannot be swapped.
constexpr ModeName ResponseNames[] = {{1, "RIGID"}, {2, "BOUNCE"}, {3, "CLAMP"},
                                      {4, "STICKY"}, {5, "KILL"}, {6, "CUSTOM"}};

template <size_t N>
U32 valueOf(const ModeName (&table)[N], const char* name, U32 invalid)
{
   for (const ModeName& entry : table)
      if (Platform::stricmp(entry.name, name) == 0)
         return entry.value;
   return invalid;
}

template <size_t N>
const char* nameOf(const ModeName (&table)[N], U32 value)
{
   for (const ModeName& entry : table)
      if (entry.value == value)
         return StringTable->insert(entry.name);
   return StringTable->insert("");
}
} // namespace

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
