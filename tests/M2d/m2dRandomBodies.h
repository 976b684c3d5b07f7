#pragma once
// Random bodies for the property and determinism tests, from a generator of our own:
// the same seed makes the same bodies in every build.
#include "M2d/physics/m2dPhysics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace m2dTest
{
class Random
{
public:
   explicit Random(U64 seed) : mState(seed) {}
   U32 next()
   {
      mState = mState * 6364136223846793005ull + 1442695040888963407ull;
      return U32(mState >> 32);
   }
   /// In [low, high).
   F32 range(F32 low, F32 high) { return low + (high - low) * (F32(next() >> 8) * (1.0f / 16777216.0f)); }
   /// In [low, high].
   U32 count(U32 low, U32 high) { return low + next() % (high - low + 1); }
   bool chance() { return (next() >> 31) != 0; }

private:
   U64 mState;
};

/// A convex polygon of 3 to 12 vertices on the unit circle, of either winding, at a
/// random size and rotation, standing at the origin.
inline m2dPhysics randomConvexBody(Random& random)
{
   const U32 count = random.count(3, 12);
   std::vector<F32> angles;
   while (angles.size() < count)
   {
      const F32 angle = random.range(0.0f, 2.0f * M_PI_F);
      bool apart = true;
      for (F32 other : angles)
         apart = apart && std::fabs(std::remainder(angle - other, 2.0f * M_PI_F)) > 0.1f;
      if (apart)
         angles.push_back(angle);
   }
   std::sort(angles.begin(), angles.end());
   if (random.chance())
      std::reverse(angles.begin(), angles.end());
   std::string definition;
   char pair[64];
   for (F32 angle : angles)
   {
      std::snprintf(pair, sizeof(pair), "%.9g %.9g ", std::cos(angle), std::sin(angle));
      definition += pair;
   }
   m2dPhysics body;
   body.initialise(0, "");
   body.setCollisionPolyCustom(count, definition.c_str());
   body.setSize(m2dVector(random.range(2.0f, 60.0f), random.range(2.0f, 60.0f)));
   body.setRotation(random.range(0.0f, 360.0f));
   return body;
}

/// A velocity of up to `speed` in a random direction.
inline m2dVector randomVelocity(Random& random, F32 speed)
{
   const F32 angle = random.range(0.0f, 2.0f * M_PI_F);
   const F32 length = random.range(0.0f, speed);
   return m2dVector(std::cos(angle) * length, std::sin(angle) * length);
}
/// Places `mover` on a random side of `still`, from about touching range to one step's
/// travel beyond, heading roughly at it at `speed` relative to it.
inline void aimAt(Random& random, m2dPhysics& mover, const m2dPhysics& still, F32 elapsed, F32 speed)
{
   const F32 reach = 0.5f * (mover.getHalfSize().len() + still.getHalfSize().len());
   const F32 side = random.range(0.0f, 2.0f * M_PI_F);
   const m2dVector from(std::cos(side), std::sin(side));
   mover.setPosition(still.getPosition() + from * (reach + random.range(0.0f, reach + speed * elapsed)));
   const F32 heading = side + M_PI_F + random.range(-0.4f, 0.4f);
   mover.setLinearVelocity(still.getLinearVelocity() + m2dVector(std::cos(heading), std::sin(heading)) * speed);
}
} // namespace m2dTest
