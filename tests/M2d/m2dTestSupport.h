#pragma once
// Shared pieces of the physics tests: a body set up from a short description, and a
// status pairing a source with a target.
#include "M2d/physics/m2dPhysics.h"

#include <gtest/gtest.h>

namespace m2dTest
{
/// A body made in one expression: body().at({0, 0}).moving({100, 0}).
class BodyBuilder
{
public:
   BodyBuilder() { mBody.initialise(0, ""); }
   BodyBuilder& at(const m2dVector& position) { mBody.setPosition(position); return *this; }
   BodyBuilder& sized(const m2dVector& size) { mBody.setSize(size); return *this; }
   BodyBuilder& turned(F32 degrees) { mBody.setRotation(degrees); return *this; }
   BodyBuilder& moving(const m2dVector& velocity) { mBody.setLinearVelocity(velocity); return *this; }
   BodyBuilder& detecting(m2dCollisionDetection mode) { mBody.setCollisionDetection(mode); return *this; }
   BodyBuilder& responding(m2dCollisionResponse mode) { mBody.setCollisionResponse(mode); return *this; }
   BodyBuilder& immovable() { mBody.setImmovable(true); return *this; }
   /// A circle of that radius to the circle and ellipse tests alike.
   BodyBuilder& circle(F32 radius)
   {
      mBody.setSize(m2dVector(2.0f * radius, 2.0f * radius));
      mBody.setCollisionDetection(m2dCollisionDetection::Ellipse);
      mBody.setCollisionEllipseSuperscribed(false);
      return *this;
   }
   /// A regular polygon of this many vertices in place of the square.
   BodyBuilder& primitive(U32 vertices) { mBody.setCollisionPolyPrimitive(vertices); return *this; }
   operator m2dPhysics() const { return mBody; }

private:
   m2dPhysics mBody;
};

inline BodyBuilder body()
{
   return BodyBuilder();
}

/// Both sides take part in the response, as the scene object sets them by default.
inline m2dCollisionStatus pairOf(m2dPhysics& source, m2dPhysics& target)
{
   m2dCollisionStatus status;
   status.sourcePhysics = &source;
   status.targetPhysics = &target;
   status.sourceReceives = true;
   status.targetReceives = true;
   return status;
}

inline void expectNear(const m2dVector& actual, const m2dVector& expected, F32 tolerance = 1e-4f)
{
   EXPECT_NEAR(actual.x, expected.x, tolerance);
   EXPECT_NEAR(actual.y, expected.y, tolerance);
}
} // namespace m2dTest
