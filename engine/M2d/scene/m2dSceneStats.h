#pragma once
// The counters of one scene graph's last update and render pass, cleared at the start
// of every update. The scene window's debug banner shows them.
#include "platform/types.h"

struct m2dSceneStats
{
   // Render pass.
   U32 renderConsidered = 0;  ///< objects found in view
   U32 renderDrawn = 0;
   F32 renderHitPercent = 0;  ///< 100 × drawn / considered, 100 when none was considered
   U32 renderSorted = 0;      ///< objects in the layer lists that were sorted
   // Collisions.
   U32 potentialCollisions = 0; ///< candidates examined by collision checks
   U32 actualCollisions = 0;
   F32 collisionHitPercent = 0; ///< 100 × actual / potential, 100 when none was examined
   U32 contacts = 0;
   // Particles (the particle effects fill these).
   U32 freeParticles = 0;
   U32 usedParticles = 0;
   // The update.
   U32 physicsIterations = 0;
   F32 physicsIterationTime = 0;
   F32 unfinishedPhysicsTime = 0;
   F32 overflowPhysicsTime = 0;
   // The container.
   U32 binRelocations = 0;    ///< objects moved to other bins
   U32 binSearches = 0;       ///< bins (and overflow objects) visited by rectangle, point and line queries
   U32 binCollisionTests = 0; ///< bins (and overflow objects) visited by collision queries

   void clear() { *this = m2dSceneStats(); }
};
