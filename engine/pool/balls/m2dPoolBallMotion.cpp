// One fixed step of a pool ball: sliding with friction until its spin reaches natural
// roll, rolling with a smaller friction, and the english curve; the move through the
// step's contacts, the stuck guard and the drawn position between the last two steps.
#include "pool/balls/m2dPoolBall.h"

#include "M2d/physics/m2dCollisionStatus.h"
#include "M2d/scene/m2dSceneGraph.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
/// The single-precision value just below 1000: speeds are compared in thousandths.
constexpr F32 RoundingScale = 999.99994f;
/// The single-precision value just below 62.5, the steps per second.
constexpr F32 StepsPerSecond = 62.499996f;
constexpr F32 MinSpinSquared = 0.0001f;
/// Contacts met in one step at the most (a ball pressed between others may meet them
/// over and over without moving).
constexpr U32 MaxContactsPerStep = 8;

/// A speed rounded to thousandths, as every rolling test compares them. Above zero and
/// below 2^62 the floor is the truncation to an integer, exactly: one conversion each
/// way instead of the floor's masking.
F32 roundSpeed(F32 x)
{
   const double scaled = double(x) * double(RoundingScale) + 0.5;
   const double whole = scaled > 0.0 && scaled < 0x1p62 ? double(S64(scaled)) : std::floor(scaled);
   return F32(whole * double(0.001f));
}

/// The vector scaled to a length (negative: turned round); a zero vector stays zero.
Point3F scaledTo(const Point3F& v, F32 length)
{
   const F32 current = v.len();
   return current > 0.0f ? v * (length / current) : v;
}

/// r × (ŷ × V): the spin of natural roll points against it.
Point3F rollAxis(F32 radius, const m2dVector& velocity)
{
   return Point3F(radius * velocity.y, 0.0f, -radius * velocity.x);
}

F32 dot(const Point3F& a, const Point3F& b)
{
   return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool isAllZeroBits(const Point3F& v)
{
   return (std::bit_cast<U32>(v.x) | std::bit_cast<U32>(v.y) | std::bit_cast<U32>(v.z)) == 0;
}

/// Equal to the bit: zeros of either sign and not-a-number patterns told apart.
bool isSameBits(const QuatF& a, const QuatF& b)
{
   return std::memcmp(&a, &b, sizeof(QuatF)) == 0;
}
} // namespace

void m2dPoolBall::updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats)
{
   if (!getUsableConfig())
      return;
   if (mPocketing)
   {
      // The motion model takes the radius afresh itself.
      mRadius = getPhysics().getSize().len() * 0.5f;
      if (updatePocketing(elapsed))
         return;
   }
   updateMotion(elapsed);
   turnOrientation(elapsed);

   const m2dVector startVelocity = getPhysics().getLinearVelocity();
   noteRollingSpeed();
   const m2dSceneGraph* scene = getSceneGraph();
   Parent::updateObject(sceneTime, elapsed, stats);
   // An attached scene window's resize runs its script at the end of the update.
   if (isRemoved() || getSceneGraph() != scene)
      return;

   m2dVector position = getPosition();
   // A ball that should have moved but stands exactly where it stood is pushed on, as
   // far as nothing stands in its way: a ball pressed against another or a cushion
   // stays.
   if (mStepStartVelocity.lenSquared() >= m2dTolerance && startVelocity.lenSquared() >= m2dTolerance &&
       position == mPreviousPosition)
   {
      m2dCollisionStatus blocker;
      const F32 free = castCollision(elapsed, blocker) ? std::max(blocker.time, 0.0f) : elapsed;
      position += getPhysics().getLinearVelocity() * free;
      setPosition(position);
   }
   mStepDelta = mPreviousPosition - position;
   mPreviousPosition = position;
   mStepStartVelocity = startVelocity;
}

void m2dPoolBall::integrateWithCollisions(F32 elapsed, m2dSceneStats& stats)
{
   if (!getCollisionActiveSend() || getCollisionSuppress())
   {
      Parent::integrateWithCollisions(elapsed, stats);
      return;
   }
   updateSpatialConfig(false);
   const bool pocketingBefore = mPocketing;
   F32 remaining = elapsed;
   m2dCollisionStatus status;
   for (U32 contact = 0; contact < MaxContactsPerStep; ++contact)
   {
      // Within a pocket's reach no contact marks its lip: a ball turned by a cushion
      // or a ball there would cross the pocket unseen. It stops at the lip and the
      // pocket takes it from there next step.
      const F32 window = mPocketing ? timeToPocketLip(remaining) : remaining;
      // A sweep that meets nothing (the most common) is the move itself.
      if (moveUnlessMet(window, status, stats))
         return;
      // From the lip on the pocket moves the ball: a fast one would cross the whole
      // pocket in the rest of the step.
      if (mPocketing && !pocketingBefore)
         return;
      if (!status.handled)
      {
         moveFor(window);
         return;
      }
      // The response moved the ball to the contact; an overlap pushed apart used no time.
      // The container learns where the ball now is before it offers the next candidates.
      if (status.sourceAdvanced)
         remaining -= status.time;
      updateSpatialConfig(false);
      if (!m2dIsNotZero(remaining) || remaining < 0.0f)
         return;
   }
   // Pressed from every side: the rest of the step is not moved.
}

void m2dPoolBall::turnOrientation(F32 dt)
{
   const F32 turn = M_PI_F * dt;
   // Without spin (every +0) and over a finite time, every step turns by the same
   // identity; an orientation that such a turn left as it was, bit for bit, it leaves so
   // again: a ball at rest is not turned each step.
   const bool still = isAllZeroBits(mSpin) && turn > 0.0f && turn <= std::numeric_limits<F32>::max();
   if (still && mSettledOrientation && isSameBits(mOrientation, *mSettledOrientation))
      return;
   const QuatF before = mOrientation;
   QuatF step;
   step.setFromEuler(Point3F(-mSpin.x * turn, mSpin.y * turn, mSpin.z * turn));
   mOrientation.mul(step);
   mOrientation.normalize();
   if (still && isSameBits(mOrientation, before))
      mSettledOrientation = mOrientation;
}

void m2dPoolBall::interpolateRemainder(F32 sceneTime, F32 leftover, m2dSceneStats& stats)
{
   Parent::interpolateRemainder(sceneTime, leftover, stats);
   const F32 towardsPrevious = 1.0f - leftover * StepsPerSecond;
   mRenderPosition = getPosition() + mStepDelta * towardsPrevious;
}

void m2dPoolBall::updateMotion(F32 dt)
{
   const m2dPoolBallDatablock* config = getUsableConfig();
   if (!config)
      return;
   // Taken afresh each step: the aiming guide runs balls that never stepped yet.
   mRadius = getPhysics().getSize().len() * 0.5f;
   // The scene object's own turning never turns a ball.
   getPhysics().setMaxAngularVelocity(0.0f);
   // However the speed was set (a raised body limit, a loaded scene), the step moves no
   // faster than its model holds.
   F32 speed = getPhysics().getLinearVelocity().len();
   if (speed > MaxSpeed)
   {
      m2dVector bounded = getPhysics().getLinearVelocity();
      bounded.setLength(MaxSpeed);
      setPlanarVelocity(bounded);
      speed = getPhysics().getLinearVelocity().len();
   }
   const m2dVector& velocity = getPhysics().getLinearVelocity();
   if (std::fabs(speed) < m2dTolerance)
   {
      mSpin = Point3F(0.0f, 0.0f, 0.0f);
      mMotionState = Unclassified;
      return;
   }
   if (mMotionState == Unclassified)
   {
      const F32 roundedSpeed = roundSpeed(speed);
      const F32 surfaceSpeed = roundSpeed(mSpin.len() * mRadius);
      if (surfaceSpeed < roundedSpeed || dot(rollAxis(mRadius, velocity), mSpin) > 0.0f)
         mMotionState = Sliding;
      else if (surfaceSpeed <= roundedSpeed)
         mMotionState = Rolling;
      else
         mMotionState = EnglishCurve;
   }
   switch (mMotionState)
   {
   case Sliding: slide(dt, speed); break;
   case Rolling: roll(dt, speed, config->mEnglishMaxRollingVelocity); break;
   case EnglishCurve: curveWithEnglish(); break;
   default: break;
   }
}

bool m2dPoolBall::applyFriction(F32 forceAlongMotion, F32 slowingAlongForce, F32 speed, F32 dt)
{
   const m2dVector velocity = getPhysics().getLinearVelocity();
   // Friction stops a ball; it never turns it round.
   if (std::fabs(slowingAlongForce) * dt >= speed)
   {
      setPlanarVelocity(m2dVector::zero);
      mSpin = Point3F(0.0f, 0.0f, 0.0f);
      mMotionState = Unclassified;
      return false;
   }
   // The force at the contact with the cloth, and its torque about the centre.
   const Point3F force = scaledTo(Point3F(velocity.x, 0.0f, velocity.y), forceAlongMotion);
   const Point3F torque(mRadius * force.z, 0.0f, -mRadius * force.x);
   const F32 inverseMoment = 5.0f / (2.0f * mMass * mRadius * mRadius);
   mSpin += torque * inverseMoment * dt;
   const Point3F slowing = scaledTo(force, slowingAlongForce);
   setPlanarVelocity(m2dVector(velocity.x + slowing.x * dt, velocity.y + slowing.z * dt));
   return true;
}

void m2dPoolBall::slide(F32 dt, F32 speed)
{
   if (!applyFriction(-mSlideFriction * mMass * mGravity, mSlideFriction * mGravity, speed, dt))
      return;
   const m2dVector& now = getPhysics().getLinearVelocity();
   const F32 roundedSpeed = roundSpeed(now.len());
   if (roundSpeed(mSpin.len() * mRadius) < roundedSpeed || dot(rollAxis(mRadius, now), mSpin) >= 0.0f)
      return;
   // Natural roll reached.
   if (mSpin.lenSquared() > MinSpinSquared)
      mSpin = scaledTo(mSpin, roundedSpeed / mRadius * mRollScale);
   mMotionState = Rolling;
}

void m2dPoolBall::roll(F32 dt, F32 speed, F32 englishMaxRollingVelocity)
{
   if (!applyFriction(mRollFriction * mMass * mGravity, -mRollFriction * mGravity, speed, dt))
      return;
   const F32 roundedSpeed = roundSpeed(getPhysics().getLinearVelocity().len());
   if (roundSpeed(mSpin.len() * mRadius) < roundedSpeed)
      mSpin = scaledTo(mSpin, roundedSpeed / mRadius * mRollScale);
   if (roundedSpeed > englishMaxRollingVelocity)
      curveWithEnglish();
   else
      mEnglish = Point3F(0.0f, 0.0f, 0.0f);
}

void m2dPoolBall::curveWithEnglish()
{
   // A push per step, not per second.
   m2dVector velocity = getPhysics().getLinearVelocity();
   m2dVector direction = velocity;
   direction.normalise();
   velocity += m2dVector(-direction.y, direction.x) * mEnglish.y;
   setPlanarVelocity(velocity);
}

void m2dPoolBall::noteRollingSpeed() const
{
   raiseRollingSpeed(mPocketed ? 0.0f : getPhysics().getLinearVelocity().len());
}
