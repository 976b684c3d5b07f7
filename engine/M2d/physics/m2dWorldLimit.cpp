/*
 * Translates world limit modes to and from their names, and builds the four large squares that
 * wall in a limit rectangle. The constructor sets up the squares and pairs each with the object's
 * body in a status record; place() then only moves them, so it can be called again whenever the
 * rectangle changes.
 */
#include "M2d/physics/m2dWorldLimit.h"

#include "platform/platform.h"

#include <iterator>

namespace
{
const EnumTable::Enums WorldLimitModes[] = {
   {0, "OFF"}, {1, "NULL"}, {2, "RIGID"}, {3, "BOUNCE"}, {4, "CLAMP"}, {5, "STICKY"}, {6, "KILL"},
};
} // namespace

const EnumTable m2dWorldLimitModeTable(S32(std::size(WorldLimitModes)), WorldLimitModes);

m2dWorldLimitMode m2dWorldLimitModeFromName(const char* name)
{
   for (const EnumTable::Enums& mode : WorldLimitModes)
      if (Platform::stricmp(mode.label, name) == 0)
         return m2dWorldLimitMode(mode.index);
   return m2dWorldLimitMode::Invalid;
}

const char* m2dWorldLimitModeToName(m2dWorldLimitMode mode)
{
   const U32 index = U32(mode);
   // Indexing by mode works because each row of the table sits at its own index. Invalid is 7, one
   // past the last row, and gives "".
   return index < std::size(WorldLimitModes) ? WorldLimitModes[index].label : "";
}

m2dWorldLimitBoundaries::m2dWorldLimitBoundaries(m2dPhysics& objectBody, m2dPhysicsOwner* owner, U32 ownerId)
{
   for (U32 side = 0; side < 4; ++side)
   {
      m2dPhysics& boundary = bodies[side];
      boundary.initialise(ownerId, "");
      boundary.setOwner(owner);
      boundary.setDensity(0.0f);
      boundary.setFriction(0.0f);
      boundary.setCollisionPolyPrimitive(4);
      boundary.setSize(m2dVector(Size, Size));
      boundary.setCollisionDetection(m2dCollisionDetection::Polygon);
      boundary.setCollisionResponse(m2dCollisionResponse::None);
      m2dCollisionStatus& status = statuses[side];
      // The records point at the object's body and at this struct's own bodies, so both must stay
      // where they are while the records are in use.
      status.sourcePhysics = &objectBody;
      status.targetPhysics = &boundary;
      status.sourceReceives = true;
      status.targetReceives = false;
   }
}

void m2dWorldLimitBoundaries::place(const m2dVector& min, const m2dVector& max)
{
   // Centres lie half a square outside each side. For a rectangle from (-50, -40) to (50, 40) the
   // left square is centred at (-5050, 0), which puts its inner edge at x = -50.
   const F32 half = Size * 0.5f;
   const F32 middleX = (min.x + max.x) * 0.5f;
   const F32 middleY = (min.y + max.y) * 0.5f;
   bodies[0].setPosition(m2dVector(min.x - half, middleY));
   bodies[1].setPosition(m2dVector(max.x + half, middleY));
   bodies[2].setPosition(m2dVector(middleX, min.y - half));
   bodies[3].setPosition(m2dVector(middleX, max.y + half));
}
