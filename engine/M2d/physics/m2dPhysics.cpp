/*
 * Keeps one body's motion, forces, mass and collision polygon consistent as any of them changes.
 * Shape setters write a unit-space basis, which is scaled by half size and polygon scale into the
 * local polygon, and that in turn yields mass and inertia when these are automatic. Velocity
 * setters apply the limits and keep the moving flags in step, and the stepping methods read those
 * flags to skip needless work. Forces gather in a pending sum that applyPendingForces turns into
 * velocity and clears, so it must run before integrate for them to move the body in the same step.
 */
#include "M2d/physics/m2dPhysics.h"

#include "M2d/physics/m2dPhysicsOwner.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/objects/simBase.h"

namespace
{
/// 1 / value, or 0 for a value that counts as zero.
F32 inverseOf(F32 value)
{
   // The 0 stands for infinite mass: multiplied by it, a force or impulse changes nothing, and no
   // division by zero occurs.
   return m2dIsNotZero(value) ? 1.0f / value : 0.0f;
}

/// Refuses more vertices than a collision polygon may have, with the operation's warning.
bool fitsCollisionPolygon(const char* operation, U32 vertexCount)
{
   if (vertexCount <= m2dPhysics::MaxPolygonVertices)
      return true;
   Con::warnf("m2dPhysics::%s() - Cannot generate a %d edged collision polygon.  Maximum is %d!", operation, vertexCount,
              m2dPhysics::MaxPolygonVertices);
   return false;
}

/// Whether the corner a, b, c turns left (x right, y up); a straight line does not.
bool turnsLeft(const m2dVector& a, const m2dVector& b, const m2dVector& c)
{
   return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) > 0.0f;
}
} // namespace

m2dPhysics::m2dPhysics() : mOwnerName(StringTable->insert(""))
{
   // The basis is still empty, so no polygon is built and mass and inertia keep their initial
   // values until a polygon is set.
   setSize(m2dVector(10.0f, 10.0f));
}

void m2dPhysics::initialise(U32 ownerId, const char* ownerName)
{
   mOwnerId = ownerId;
   mOwnerName = StringTable->insert(ownerName ? ownerName : "");

   mPhysicsSuppress = false;
   mMinLinearVelocity = 0.0f;
   mMinAngularVelocity = 0.0f;
   mMaxLinearVelocity = 2500.0f;
   mMaxAngularVelocity = 2500.0f;
   stopMotion();
   clearPendingForces();

   mFriction = 0.3f;
   mRestitution = 0.2f;
   mRelaxation = 0.5f;
   mForceScale = 1.0f;
   mDamping = 0.0f;
   mDampingActive = false;

   setPosition(m2dVector::zero);
   setAutoRotation(0.0f);
   setRotation(0.0f);
   setConstantForce(m2dVector::zero, false);

   // Through the rebuild this also recomputes automatic mass and inertia from the size, polygon
   // scale and density that were kept.
   setCollisionPolyPrimitive(4);
   mInitialised = true;
}

//------------------------------------------------------------------------------
// Placement

void m2dPhysics::setSize(const m2dVector& size)
{
   auto clamped = [](F32 value) { return (value < 0.0f || !m2dIsNotZero(value)) ? 0.00002f : value; };
   mSize = m2dVector(clamped(size.x), clamped(size.y));
   mHalfSize = mSize * 0.5f;
   setMotionFlag(mSpatialDirty, true);
   rebuildCollisionPoly();
}

void m2dPhysics::setRotation(F32 degrees)
{
   // fmod keeps the sign of its argument, so -450 becomes -90, not 270.
   mRotation = std::fmod(degrees, 360.0f);
   if (!m2dIsNotZero(mRotation))
   {
      mRotationMatrix = m2dRotationMatrix();
      mInverseRotationMatrix = m2dRotationMatrix();
   }
   else
   {
      // Built from the angle as given, not the one kept.
      const F32 radians = m2dDegreesToRadians(degrees);
      const F32 c = std::cos(radians);
      const F32 s = std::sin(radians);
      mRotationMatrix = {c, s, -s, c};
      // The inverse of a rotation is the turn by the opposite angle, which only changes the sign
      // of the sine.
      mInverseRotationMatrix = {c, -s, s, c};
   }
   setMotionFlag(mSpatialDirty, true);
}

void m2dPhysics::setAutoRotation(F32 degreesPerSecond)
{
   mAutoRotation = std::fmod(degreesPerSecond, 360.0f);
   setMotionFlag(mAutoRotationActive, m2dIsNotZero(mAutoRotation));
}

//------------------------------------------------------------------------------
// Velocities

void m2dPhysics::setLinearVelocity(const m2dVector& velocity)
{
   mLinearVelocity = velocity;
   const F32 speed = velocity.len();
   // The maximum is tested first, and a speed below the minimum stops the body instead of being
   // raised to it.
   if (speed > mMaxLinearVelocity)
      mLinearVelocity.setLength(mMaxLinearVelocity);
   else if (speed < mMinLinearVelocity)
      mLinearVelocity = m2dVector::zero;
   // The flag is taken from the limited velocity, and a remainder too small to count is zeroed, so
   // a body not flagged as moving has exactly zero velocity.
   setMotionFlag(mLinearMoving, mLinearVelocity.lenSquared() >= m2dTolerance);
   if (!mLinearMoving)
      mLinearVelocity = m2dVector::zero;
}

void m2dPhysics::setAngularVelocity(F32 degreesPerSecond)
{
   mAngularVelocity = degreesPerSecond;
   if (std::fabs(mAngularVelocity) > mMaxAngularVelocity)
      mAngularVelocity = mAngularVelocity < 0.0f ? -mMaxAngularVelocity : mMaxAngularVelocity;
   else if (std::fabs(mAngularVelocity) < mMinAngularVelocity)
      mAngularVelocity = 0.0f;
   // As for the linear velocity, flag and value agree: a spin that counts as zero is stored as
   // exactly 0.
   setMotionFlag(mAngularMoving, m2dIsNotZero(mAngularVelocity));
   if (!mAngularMoving)
      mAngularVelocity = 0.0f;
}

void m2dPhysics::setMinLinearVelocity(F32 speed)
{
   // Limited by the maximum as it stands now, so when both change, set the maximum first.
   mMinLinearVelocity = std::min(speed, mMaxLinearVelocity);
}

void m2dPhysics::setMaxLinearVelocity(F32 speed)
{
   // The current velocity is not limited again here; the new maximum applies from the next
   // setLinearVelocity.
   mMaxLinearVelocity = speed < 0.0f ? 0.0f : speed;
}

void m2dPhysics::setMinAngularVelocity(F32 speed)
{
   mMinAngularVelocity = std::min(speed, mMaxAngularVelocity);
}

void m2dPhysics::setMaxAngularVelocity(F32 speed)
{
   mMaxAngularVelocity = speed < 0.0f ? 0.0f : speed;
}

void m2dPhysics::stopMotion()
{
   mLinearVelocity = m2dVector::zero;
   mAngularVelocity = 0.0f;
   setMotionFlag(mLinearMoving, false);
   setMotionFlag(mAngularMoving, false);
}

//------------------------------------------------------------------------------
// Forces

void m2dPhysics::setConstantForce(const m2dVector& force, bool gravitic)
{
   mConstantForce = force;
   mConstantForceGravitic = gravitic;
   setMotionFlag(mConstantForceActive, force.lenSquared() >= m2dTolerance);
}

void m2dPhysics::setPendingForce(const m2dVector& force)
{
   // A total too small to count is dropped, not kept to add up with later forces.
   setMotionFlag(mForcePending, force.lenSquared() >= m2dTolerance);
   mPendingForce = mForcePending ? force : m2dVector::zero;
}

void m2dPhysics::addForce(const m2dVector& force)
{
   if (isDynamic())
      setPendingForce(mPendingForce + force * mForceScale);
}

void m2dPhysics::applyImpulse(const m2dVector& impulse)
{
   // The velocity changes at once, with neither mass nor elapsed time in the sum, and the speed
   // limits still apply.
   if (isDynamic())
      setLinearVelocity(mLinearVelocity + impulse * mForceScale);
}

void m2dPhysics::clearPendingForces()
{
   mPendingForce = m2dVector::zero;
   setMotionFlag(mForcePending, false);
}

void m2dPhysics::setPhysicsSuppress(bool suppress)
{
   mPhysicsSuppress = suppress;
   if (suppress)
   {
      // Lifting the suppression later restores neither the velocity nor the forces dropped here.
      stopMotion();
      clearPendingForces();
   }
}

//------------------------------------------------------------------------------
// Material, mass and inertia

void m2dPhysics::setMass(F32 mass)
{
   mMass = mass;
   // The inverse is stored alongside because the stepping and the rigid response multiply by it;
   // write the mass only through here so the two stay matched.
   mInverseMass = inverseOf(mass);
}

void m2dPhysics::setInertialMoment(F32 moment)
{
   mInertialMoment = moment;
   mInverseInertialMoment = inverseOf(moment);
}

void m2dPhysics::setDensity(F32 density)
{
   mDensity = density;
   computeMassInertia();
}

void m2dPhysics::setDamping(F32 damping)
{
   mDamping = damping;
   mDampingActive = m2dIsNotZero(damping);
}

void m2dPhysics::computeMassInertia()
{
   if (!mAutoMassInertia)
      return;
   const U32 count = mCollisionPolyLocal.size();
   // Written as a negated comparison so that a NaN density also ends here. Zero mass makes the
   // body static.
   if (!(mDensity > 0.0f) || count == 0)
   {
      setMass(0.0f);
      setInertialMoment(0.0f);
      return;
   }
   if (count == 1)
   {
      // A point has no area, so a fixed factor stands in for it: density 0.01 gives mass 0.05.
      // Without a moment the body cannot be spun by an impulse.
      setMass(mDensity * 5.0f);
      setInertialMoment(0.0f);
      return;
   }

   // Twice each triangle's area from the centre to one edge, and its share of the moment.
   const m2dVector* v = mCollisionPolyLocal.address();
   F32 doubleArea = 0.0f;
   F32 moment = 0.0f;
   for (U32 i = 0, previous = count - 1; i < count; previous = i++)
   {
      // The absolute value makes the result independent of the winding. For a 10 by 10 square at
      // density 0.01, each of the four edges gives c = 50, so doubleArea is 200 and the mass 200 *
      // 0.01 * 0.5 = 1. Each edge adds 50 * 100 to the moment, 20000 in all, and 1 / 6 * 20000 /
      // 200 is about 16.67.
      const F32 c = std::fabs(v[i].y * v[previous].x - v[i].x * v[previous].y);
      doubleArea += c;
      moment += c * (v[i].lenSquared() + v[previous].lenSquared() + v[i].dot(v[previous]));
   }
   if (count == 2)
   {
      setMass(10.0f);
      setMass(10.0f * mDensity * 0.5f);
   }
   else
      setMass(doubleArea * mDensity * 0.5f);
   // A polygon without area (a segment through the centre) has no moment.
   setInertialMoment(doubleArea == 0.0f ? 0.0f : mMass * (1.0f / 6.0f) * moment / doubleArea);
}

bool m2dPhysics::isOwnerAllowed() const
{
   m2dPhysicsOwner* owner = findOwner();
   return !owner || owner->isPhysicsAllowed();
}

bool m2dPhysics::isDynamic() const
{
   return isOwnerAllowed() && !mImmovable && m2dIsNotZero(mMass);
}

m2dPhysicsOwner* m2dPhysics::findOwner() const
{
   // An owner set directly wins, and id 0 means there is none to look up.
   if (mOwner || !mOwnerId)
      return mOwner;
   // Looked up anew on each call and not cached, so no pointer to a deleted object is kept. The
   // cast gives null for an object that is not an owner.
   return dynamic_cast<m2dPhysicsOwner*>(Sim::findObject(mOwnerId));
}

//------------------------------------------------------------------------------
// Stepping

void m2dPhysics::applyPendingForces(F32 elapsed)
{
   if (!mForcePending)
      return;
   // A force of 10 over 0.1 s on a mass of 2 adds 0.5 to the velocity. Under suppression the force
   // is discarded, not saved for later.
   if (!mPhysicsSuppress)
      setLinearVelocity(mLinearVelocity + mPendingForce * elapsed * mInverseMass);
   clearPendingForces();
}

void m2dPhysics::applyDamping(F32 elapsed)
{
   if (!mDampingActive)
      return;
   // The fraction of the speed lost in this step: damping 2 over 0.1 s gives 0.2, so a speed of 50
   // falls to 40. From 1 upwards the body stops.
   const F32 k = elapsed * mDamping;
   if (mLinearMoving)
   {
      const F32 speed = mLinearVelocity.len();
      const F32 damped = speed - speed * k;
      mLinearVelocity.setLength(damped > 0.0f ? damped : 0.0f);
      // Stored again through the setter so that the minimum speed and the moving flag follow the
      // damped value.
      setLinearVelocity(mLinearVelocity);
   }
   if (mAngularMoving)
   {
      const F32 spin = mAngularVelocity;
      F32 damped = spin - spin * k;
      // Damping slows the spin to a stop, never through it.
      const bool reversed = (spin > 0.0f || !m2dIsNotZero(spin)) ? damped <= 0.0f : damped >= 0.0f;
      if (reversed || !m2dIsNotZero(damped))
         damped = 0.0f;
      setAngularVelocity(damped);
   }
}

void m2dPhysics::integrate(F32 elapsed)
{
   if (mLinearMoving)
   {
      // Written directly instead of through setPosition, so the dirty flag has to be set by hand.
      mPosition += mLinearVelocity * elapsed;
      setMotionFlag(mSpatialDirty, true);
   }
   if (mAngularMoving || mAutoRotationActive)
   {
      // The larger turning rate wins; the two never add up.
      const F32 autoRate = std::fabs(std::fmod(mAutoRotation, 360.0f));
      const F32 spinRate = std::fabs(std::fmod(mAngularVelocity, 360.0f));
      if (spinRate >= autoRate)
         setRotation(mRotation + mAngularVelocity * elapsed);
      else
         setRotation(mRotation - mAutoRotation * elapsed);
   }
}

//------------------------------------------------------------------------------
// Collision shape

void m2dPhysics::setCollisionDetection(m2dCollisionDetection mode)
{
   if (mode == m2dCollisionDetection::Invalid)
   {
      Con::warnf("m2dPhysics::setCollisionDetection() - Invalid collision-detection mode!");
      return;
   }
   mCollisionDetection = mode;
}

void m2dPhysics::setCollisionResponse(m2dCollisionResponse mode)
{
   if (mode == m2dCollisionResponse::Invalid)
   {
      Con::warnf("m2dPhysics::setCollisionResponse() - Invalid collision-response mode!");
      return;
   }
   mCollisionResponse = mode;
}

void m2dPhysics::setCollisionPolyScale(const m2dVector& scale)
{
   mCollisionPolyScale = scale;
   // The local polygon depends on the scale, and so do automatic mass and inertia: doubling both
   // components gives four times the area and mass.
   rebuildCollisionPoly();
}

void m2dPhysics::setCollisionPolyPrimitive(U32 vertexCount)
{
   if (!fitsCollisionPolygon("setCollisionPolyPrimitive", vertexCount))
      return;
   mCollisionPolyBasis.setSize(vertexCount);
   m2dVector* basis = mCollisionPolyBasis.address();
   if (vertexCount == 1)
      basis[0] = m2dVector::zero;
   else if (vertexCount == 4)
   {
      // The square reaches to 1 on both axes and so fills the body's whole size; the other
      // polygons have their vertices on the unit circle. Its order is counter-clockwise, like
      // theirs.
      basis[0] = m2dVector(-1.0f, -1.0f);
      basis[1] = m2dVector(1.0f, -1.0f);
      basis[2] = m2dVector(1.0f, 1.0f);
      basis[3] = m2dVector(-1.0f, 1.0f);
   }
   else
   {
      const F32 step = (2.0f * M_PI_F) / F32(vertexCount);
      // Starts half a step in, and the loop adds a step before each vertex. For three vertices the
      // step is 120 degrees and the vertices lie at 180, 300 and 420 (60).
      F32 angle = M_PI_F / F32(vertexCount);
      for (U32 i = 0; i < vertexCount; ++i)
      {
         angle += step;
         basis[i] = m2dVector(std::cos(angle), std::sin(angle));
      }
   }
   rebuildCollisionPoly();
}

void m2dPhysics::setCollisionPolyCustom(U32 vertexCount, const char* definition)
{
   if (!fitsCollisionPolygon("setCollisionPolyCustom", vertexCount))
      return;
   mCollisionPolyBasis.setSize(vertexCount);
   m2dVector* basis = mCollisionPolyBasis.address();
   for (U32 i = 0; i < vertexCount; ++i)
      basis[i] = m2dVector(m2dGetStringElementF32(definition, 2 * i), m2dGetStringElementF32(definition, 2 * i + 1));

   if (vertexCount)
   {
      // The first corner sets the direction that the others must share, so either winding is
      // accepted. The modulo wraps past the last vertex; with one or two vertices no corner turns
      // left, and the test passes.
      const bool firstTurn = turnsLeft(basis[0], basis[1 % vertexCount], basis[2 % vertexCount]);
      for (U32 i = 1; i < vertexCount; ++i)
      {
         if (turnsLeft(basis[i], basis[(i + 1) % vertexCount], basis[(i + 2) % vertexCount]) != firstTurn)
         {
            Con::warnf("m2dPhysics::setCollisionPolyCustom() - Polygon is not convex!  Defaulting to Quad! (%s)",
                       definition);
            // The basis already holds the rejected vertices, so it must be replaced. The call
            // rebuilds the local polygon itself, hence the return.
            setCollisionPolyPrimitive(4);
            return;
         }
      }
   }
   rebuildCollisionPoly();
}

void m2dPhysics::rebuildCollisionPoly()
{
   const U32 count = mCollisionPolyBasis.size();
   // Nothing to scale: the local polygon, its sign and the mass stay as they were.
   if (count == 0)
      return;
   const F32 scaleX = mHalfSize.x * mCollisionPolyScale.x;
   const F32 scaleY = mHalfSize.y * mCollisionPolyScale.y;
   mCollisionPolyLocal.setSize(count);
   const m2dVector* basis = mCollisionPolyBasis.address();
   m2dVector* local = mCollisionPolyLocal.address();
   F32 doubleSignedArea = 0.0f;
   for (U32 i = 0; i < count; ++i)
      local[i] = m2dVector(basis[i].x * scaleX, basis[i].y * scaleY);
   // The sum over the edges gives twice the signed area, positive for counter-clockwise. It is
   // taken after scaling because a negative scale on one axis mirrors the polygon and reverses its
   // winding.
   for (U32 i = 0, previous = count - 1; i < count; previous = i++)
      doubleSignedArea += local[previous].cross(local[i]);
   mCollisionPolyOutwardSign = doubleSignedArea < 0.0f ? -1.0f : 1.0f;
   // Must come last, as it reads the local polygon just written.
   computeMassInertia();
}

m2dVector m2dPhysics::getCollisionEllipseRadii() const
{
   m2dVector radii(mHalfSize.x * mCollisionEllipseScale.x, mHalfSize.y * mCollisionEllipseScale.y);
   // At scale 1 this makes the ellipse pass through the corners of the body's box instead of
   // touching its sides: a half size of 5 gives a radius of about 7.07.
   if (mCollisionEllipseSuperscribed)
      radii *= m2dSqrt2;
   return radii;
}
