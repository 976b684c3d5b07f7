#pragma once
// World limits: a rectangle a scene object may not leave, with the reaction at its
// sides, and the names scripts, datablocks and scene files use for the reactions.
#include "M2d/physics/m2dPhysics.h"
#include "console/consoleObject.h"
#include "platform/types.h"

enum class m2dWorldLimitMode : U32
{
   Off = 0,    ///< no checking
   Null = 1,   ///< callback only
   Rigid = 2,  ///< rigid response against the limit
   Bounce = 3,
   Clamp = 4,
   Sticky = 5, ///< separated and put at rest
   Kill = 6,   ///< safely deleted
   Invalid = 7,
};

/// OFF, NULL, RIGID, BOUNCE, CLAMP, STICKY, KILL: the enumeration of datablock fields.
extern const EnumTable m2dWorldLimitModeTable;

/// By name, without regard to case; Invalid for a name not in the table.
m2dWorldLimitMode m2dWorldLimitModeFromName(const char* name);
/// The name; "" for Invalid.
const char* m2dWorldLimitModeToName(m2dWorldLimitMode mode);

/// The four invisible boundaries around a world limit (left, right, top, bottom; y
/// grows downwards, so top is the minimum y): squares 10000 units wide with no response
/// of their own, and the status records pairing the object's body with each.
struct m2dWorldLimitBoundaries
{
   static constexpr F32 Size = 10000.0f;
   static constexpr const char* SideNames[4] = {"left", "right", "top", "bottom"};

   m2dPhysics bodies[4];
   m2dCollisionStatus statuses[4];

   /// Set up for the body of the object with that id.
   m2dWorldLimitBoundaries(m2dPhysics& objectBody, m2dPhysicsOwner* owner, U32 ownerId);
   /// Places the boundaries just outside the rectangle.
   void place(const m2dVector& min, const m2dVector& max);
};
