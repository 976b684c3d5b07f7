// The scene object's checking setters of collision and material settings: script,
// datablocks and object streams all go through them, so a bad value is refused with
// the same warning whatever its source.
#include "M2d/physics/m2dCollisionMaterialDatablock.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/objects/simBase.h"

// Tests each value, then either warns and returns with the old setting kept, or hands the value to
// mPhysics. setCollisionActive differs: it drops just the refused flag and stores the other.
// setCollisionMaterial looks a datablock up by name and sends friction, restitution, relaxation,
// density and damping through the setters here, so those are tested as well, while its other
// figures go straight to the body.
void m2dSceneObject::setCollisionActive(bool send, bool receive)
{
   // A refused flag turns into false and the call goes on: asking for both where only receiving is
   // allowed stores send false, receive true.
   if (send && !mSendCollisionAllowed)
   {
      Con::warnf("m2dSceneObject::setCollisionActive - Send collision not allowed for this object! (%d).", getId());
      send = false;
   }
   if (receive && !mReceiveCollisionAllowed)
   {
      Con::warnf("m2dSceneObject::setCollisionActive - Receive collision not allowed for this object! (%d).",
                 getId());
      receive = false;
   }
   mState.collisionActiveSend = send;
   mCollisionActiveReceive = receive;
   // isPlainObjectIdle reads the send flag, so storing it may end the idleness of the object. The
   // wake comes even when both flags were refused.
   wake();
}

void m2dSceneObject::setCollisionPolyScale(const m2dVector& scale)
{
   // Written so that a NaN fails the test too.
   if (!(scale.x > 0.0f) || !(scale.y > 0.0f))
   {
      Con::warnf("m2dSceneObject::setCollisionPolyScale() - Collision Scales must be greater than zero! '%f,%f'.",
                 scale.x, scale.y);
      return;
   }
   // With the test above this leaves the range above 0 up to and including 1 on both axes: (1,
   // 0.5) passes, (1.2, 0.5) changes neither axis.
   if (scale.x > 1.0f || scale.y > 1.0f)
   {
      Con::warnf("m2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                 scale.x, scale.y);
      return;
   }
   mPhysics.setCollisionPolyScale(scale);
}

void m2dSceneObject::setCollisionEllipseScale(const m2dVector& scale)
{
   // Negated so that NaN is refused here as well. Unlike the polygon scale there is no upper
   // limit: (2, 0.5) passes.
   if (!(scale.x > 0.0f) || !(scale.y > 0.0f))
   {
      Con::warnf("m2dSceneObject::setCollisionEllipseScale() - Collision Scales must be greater than zero! '%f,%f'.",
                 scale.x, scale.y);
      return;
   }
   mPhysics.setCollisionEllipseScale(scale);
}

void m2dSceneObject::setCollisionPolyPrimitive(S32 vertexCount)
{
   if (vertexCount == 0)
   {
      Con::warnf("m2dSceneObject::setCollisionPolyPrimitive() - Invalid Polygon Edge Count '%d' (>1).", vertexCount);
      return;
   }
   // A negative count is as good as a huge one.
   if (U32(vertexCount) > m2dPhysics::MaxPolygonVertices)
   {
      Con::warnf("m2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  "
                 "Maximum is %d!",
                 vertexCount, S32(m2dPhysics::MaxPolygonVertices));
      return;
   }
   mPhysics.setCollisionPolyPrimitive(U32(vertexCount));
}

// Count, number of elements and range of each coordinate are all tested before the body is
// touched, so a refused definition leaves the present polygon as it was.
void m2dSceneObject::setCollisionPolyCustom(S32 vertexCount, const char* definition)
{
   if (vertexCount == 0)
   {
      Con::warnf("m2dSceneObject::setCollisionPolyCustom - Invalid Polygon Edge Count '%d' (>0).", vertexCount);
      return;
   }
   // The cast lets one comparison catch both ends: -1 becomes 4294967295 and is refused as too
   // large. After this line the count can be cast to U32 without changing its value.
   if (U32(vertexCount) > m2dPhysics::MaxPolygonVertices)
   {
      Con::warnf("m2dSceneObject::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  "
                 "Maximum is %d!",
                 vertexCount, S32(m2dPhysics::MaxPolygonVertices));
      return;
   }
   const U32 found = m2dGetStringElementCount(definition);
   // Two numbers to a vertex: a triangle needs exactly 6 elements, and both 5 and 7 are refused.
   const U32 expected = 2 * U32(vertexCount);
   if (found != expected)
   {
      Con::warnf("m2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                 S32(found), S32(expected));
      return;
   }
   for (U32 i = 0; i < U32(vertexCount); ++i)
   {
      // The coordinates alternate x, y: vertex 2 reads elements 4 and 5.
      const F32 x = m2dGetStringElementF32(definition, 2 * i);
      const F32 y = m2dGetStringElementF32(definition, 2 * i + 1);
      // Both ends are inclusive, and the negated form refuses NaN, for which each comparison is
      // false.
      if (!(x >= -1.0f && x <= 1.0f) || !(y >= -1.0f && y <= 1.0f))
      {
         Con::warnf("m2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
                    "'(%f,%f)'",
                    x, y);
         return;
      }
   }
   mPhysics.setCollisionPolyCustom(U32(vertexCount), definition);
}

void m2dSceneObject::setCollisionMaterial(const char* name)
{
   // An empty name means no material and passes without a warning. The pointer itself is read
   // here, so it must not be null.
   if (!*name)
      return;
   const m2dCollisionMaterialDatablock* material =
      m2dUsableDatablock<m2dCollisionMaterialDatablock>(Sim::findObject(name));
   if (!material)
   {
      Con::warnf("m2dSceneObject::setCollisionMaterial() - Invalid m2dCollisionMaterialDatablock datablock (%s)", name);
      return;
   }
   // A figure refused by its setter does not stop the copy: a restitution of 1.5 warns and keeps
   // the old restitution, and the lines below still run.
   setFriction(material->mFriction);
   setRestitution(material->mRestitution);
   setRelaxation(material->mRelaxation);
   mPhysics.setAutoMassInertia(material->mAutoMassInertia);
   mPhysics.setMass(material->mMass);
   mPhysics.setInertialMoment(material->mInertialMoment);
   setDensity(material->mDensity);
   mPhysics.setForceScale(material->mForceScale);
   setDamping(material->mDamping);
   mPhysics.setImmovable(material->mImmovable);
}

void m2dSceneObject::setFriction(F32 friction)
{
   if (friction < 0.0f)
   {
      Con::warnf("m2dSceneObject::setDynamicFriction() - Cannot have negative friction! (%f)", friction);
      return;
   }
   mPhysics.setFriction(friction);
}

void m2dSceneObject::setRestitution(F32 restitution)
{
   // Both ends are allowed: 0 and 1 pass.
   if (restitution < 0.0f || restitution > 1.0f)
   {
      Con::warnf("m2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (%f)", restitution);
      return;
   }
   mPhysics.setRestitution(restitution);
}

void m2dSceneObject::setRelaxation(F32 relaxation)
{
   if (relaxation < 0.0f)
   {
      Con::warnf("m2dSceneObject::setRelaxation() - Invalid relaxation! (%f)", relaxation);
      return;
   }
   mPhysics.setRelaxation(relaxation);
}

void m2dSceneObject::setDensity(F32 density)
{
   // Zero is accepted, as it is for friction, relaxation and damping; none of the four has an
   // upper limit here.
   if (density < 0.0f)
   {
      Con::warnf("m2dSceneObject::setDensity() - Cannot have negative density! (%f)", density);
      return;
   }
   mPhysics.setDensity(density);
}

void m2dSceneObject::setDamping(F32 damping)
{
   if (damping < 0.0f)
   {
      Con::warnf("m2dSceneObject::setDamping - Invalid Damping! (%f)", damping);
      return;
   }
   mPhysics.setDamping(damping);
}
