// The response to a collision found by the narrow phase: overlapping bodies are pushed
// apart; otherwise the source moves up to the impact and each body's response mode
// changes its velocity.
#include "M2d/physics/m2dPhysics.h"
#include "M2d/physics/m2dPhysicsOwner.h"

#include <algorithm>

namespace
{
/// Contact velocity of a body spinning at `spin` (radians per second, clockwise on
/// screen) at arm `arm` from its centre.
m2dVector pointVelocity(const m2dVector& velocity, F32 spin, const m2dVector& arm)
{
   return m2dVector(velocity.x + spin * arm.y, velocity.y - spin * arm.x);
}

/// Takes `factor` times the velocity's part along the status's normal off each selected
/// body: 2 reflects it, 1 leaves the part along the surface.
void reflectSelected(bool applySource, bool applyTarget, m2dCollisionStatus& status, F32 factor)
{
   m2dVector normal = status.normal;
   normal.normalise();
   for (m2dPhysics* body : {applySource ? status.sourcePhysics : nullptr, applyTarget ? status.targetPhysics : nullptr})
   {
      if (!body)
         continue;
      const m2dVector velocity = body->getLinearVelocity();
      body->setLinearVelocity(velocity - normal * (factor * velocity.dot(normal)));
   }
}

/// The source's or the target's own reaction to a collision by its response mode.
void respondAs(bool source, m2dCollisionStatus& status, U32 contact)
{
   m2dPhysics& body = source ? *status.sourcePhysics : *status.targetPhysics;
   switch (body.getCollisionResponse())
   {
   case m2dCollisionResponse::Rigid: m2dPhysics::respondRigid(source, !source, status, contact); break;
   case m2dCollisionResponse::Bounce: m2dPhysics::respondBounce(source, !source, status); break;
   case m2dCollisionResponse::Clamp: m2dPhysics::respondClamp(source, !source, status); break;
   case m2dCollisionResponse::Sticky:
      body.stopMotion();
      body.clearPendingForces();
      return;
   case m2dCollisionResponse::Kill:
      if (m2dPhysicsOwner* owner = body.findOwner())
         owner->safeDelete();
      return;
   case m2dCollisionResponse::Custom:
      if (m2dPhysicsOwner* owner = body.findOwner())
         owner->customCollisionResponse(status);
      return;
   default: return;
   }
   // A velocity response of the source deals with the collision.
   if (source)
      status.handled = true;
}
} // namespace

void m2dPhysics::resolveCollision(m2dCollisionStatus& status, bool fullSeparation)
{
   if (!status.collided)
      return;
   status.mergeContacts();
   if (status.time < 0.0f)
   {
      // Overlapping from the start: pushed apart, velocities kept.
      resolveOverlap(status, fullSeparation);
      return;
   }
   if (m2dGreaterThan(status.time, 0.0f))
      advanceToCollision(status);
   applyResponse(status);
}

void m2dPhysics::resolveOverlap(m2dCollisionStatus& status, bool fullSeparation)
{
   for (U32 i = 0; i < status.contactCount; ++i)
      separateContact(status, i, fullSeparation);
   status.handled = true;
}

void m2dPhysics::separateContact(m2dCollisionStatus& status, U32 contact, bool fullSeparation)
{
   m2dVector gap = (status.targetContacts[contact] - status.sourceContacts[contact]) * 1.0001f;
   if (!m2dIsNotZero(gap.x) && !m2dIsNotZero(gap.y))
      return;
   m2dPhysics& source = *status.sourcePhysics;
   m2dPhysics& target = *status.targetPhysics;
   const bool moveSource = status.sourceReceives && source.isDynamic();
   const bool moveTarget = status.targetReceives && target.isDynamic();
   if (!fullSeparation && moveSource != moveTarget)
      gap *= source.mRelaxation;
   if (moveSource)
      source.setPosition(source.mPosition + gap);
   if (moveTarget)
      target.setPosition(target.mPosition - gap);
}

void m2dPhysics::advanceToCollision(m2dCollisionStatus& status)
{
   m2dPhysics& source = *status.sourcePhysics;
   if (!(status.time > 0.0f) || !source.isDynamic())
      return;
   m2dVector move = source.mLinearVelocity * status.time;
   move.zeroSmall();
   if (move.lenSquared() < m2dTolerance)
      return;
   // Stop just short of the impact, so the bodies do not start the next test touching.
   m2dVector shortOf = source.mLinearVelocity;
   shortOf.setLength(0.0001f);
   shortOf.zeroSmall();
   if (move.lenSquared() > shortOf.lenSquared())
      move -= shortOf;
   source.setPosition(source.mPosition + move);
   status.sourceAdvanced = true;
}

void m2dPhysics::applyResponse(m2dCollisionStatus& status)
{
   for (U32 i = 0; i < status.contactCount; ++i)
   {
      if (status.sourcePhysics->mCollisionResponse == m2dCollisionResponse::Rigid &&
          status.targetPhysics->mCollisionResponse == m2dCollisionResponse::Rigid)
      {
         // The impulse deals with the collision for both bodies: the step must not
         // carry the source on as if it had not met anything.
         respondRigid(true, true, status, i);
         status.handled = true;
         continue;
      }
      if (status.sourceReceives)
         respondAs(true, status, i);
      if (status.targetReceives)
         respondAs(false, status, i);
   }
}

void m2dPhysics::respondBounce(bool applySource, bool applyTarget, m2dCollisionStatus& status)
{
   reflectSelected(applySource, applyTarget, status, 2.0f);
}

void m2dPhysics::respondClamp(bool applySource, bool applyTarget, m2dCollisionStatus& status)
{
   reflectSelected(applySource, applyTarget, status, 1.0f);
}

void m2dPhysics::respondRigid(bool applySource, bool applyTarget, m2dCollisionStatus& status, U32 contact)
{
   m2dPhysics& a = *status.sourcePhysics;
   m2dPhysics& b = *status.targetPhysics;
   const m2dVector n = -status.normal; // from the source towards the target
   const F32 restitution = a.mRestitution;
   const F32 friction = a.mFriction;
   const bool staticA = a.isStatic();
   const bool staticB = b.isStatic();
   const F32 spinA = m2dDegreesToRadians(a.mAngularVelocity);
   const F32 spinB = m2dDegreesToRadians(b.mAngularVelocity);
   // A body that cannot move takes no share of the impulse: it is as heavy as a wall.
   const F32 inverseMassA = staticA ? 0.0f : a.mInverseMass;
   const F32 inverseMassB = staticB ? 0.0f : b.mInverseMass;
   const F32 inverseInertiaA = staticA ? 0.0f : a.mInverseInertialMoment;
   const F32 inverseInertiaB = staticB ? 0.0f : b.mInverseInertialMoment;

   // Lever arms from where each body stood when its contact was found: the source has
   // been moved to the impact already, the target only by the polygon test.
   const F32 time = std::max(status.time, 0.0f);
   const m2dVector centreB =
      status.targetContactsAdvanced ? b.mPosition + b.mLinearVelocity * time : b.mPosition;
   const m2dVector armA = status.sourceContacts[contact] - a.mPosition;
   const m2dVector armB = status.targetContacts[contact] - centreB;

   const m2dVector relative =
      pointVelocity(b.mLinearVelocity, spinB, armB) - pointVelocity(a.mLinearVelocity, spinA, armA);
   const F32 approach = relative.dot(n);
   if (approach > 0.0f)
      return; // already separating
   m2dVector tangent = relative - n * approach;
   const F32 slide = tangent.normalise();

   const F32 leverA = armA.x * n.y - armA.y * n.x;
   const F32 leverB = armB.x * n.y - armB.y * n.x;
   const F32 normalMass = leverB * leverB * inverseInertiaB + leverA * leverA * inverseInertiaA + inverseMassB + inverseMassA;
   if (!(normalMass > 0.0f))
      return; // neither body can move
   const F32 r = approach / normalMass;
   const F32 normalImpulse = -(1.0f + restitution) * r;

   // Friction opposes the slide, but never by more than stops it: what the normal
   // impulse leaves of the slide, over the bodies' resistance along the tangent.
   const F32 tangentLeverA = armA.cross(tangent);
   const F32 tangentLeverB = armB.cross(tangent);
   const F32 tangentMass = inverseMassA + inverseMassB + inverseInertiaA * tangentLeverA * tangentLeverA +
                           inverseInertiaB * tangentLeverB * tangentLeverB;
   const F32 slideLeft =
      slide + (inverseInertiaA * leverA * tangentLeverA + inverseInertiaB * leverB * tangentLeverB) * normalImpulse;
   const F32 stoppingImpulse = (slideLeft > 0.0f && tangentMass > 0.0f) ? slideLeft / tangentMass : 0.0f;
   const F32 frictionImpulse = std::max(r * friction, -stoppingImpulse);

   const m2dVector impulse = n * normalImpulse + tangent * frictionImpulse;
   if (!staticA && applySource)
   {
      a.setLinearVelocity(a.mLinearVelocity - impulse * inverseMassA);
      a.setAngularVelocity(m2dRadiansToDegrees(spinA + (impulse.y * armA.x - impulse.x * armA.y) * inverseInertiaA));
   }
   if (!staticB && applyTarget)
   {
      b.setLinearVelocity(b.mLinearVelocity + impulse * inverseMassB);
      b.setAngularVelocity(m2dRadiansToDegrees(spinB - (impulse.y * armB.x - impulse.x * armB.y) * inverseInertiaB));
   }
}
