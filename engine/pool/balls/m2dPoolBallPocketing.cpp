// A ball that touched a pocket: the lip pulls it to the drop circle, it drops through
// (the moment it counts as pocketed: sound, shot statistics, "pocketBall"), bounces
// inside the pocket while it sinks, may run round the rim, and leaves along the
// pocket's inward direction for script to collect ("finishPocketBall").
#include "pool/balls/m2dPoolBall.h"

#include "M2d/physics/m2dCollisionGeometry.h"
#include "M2d/physics/m2dCollisionStatus.h"
#include "M2d/scene/m2dStepCallbacks.h"
#include "pool/table/m2dPoolFrame.h"
#include "pool/balls/ruxBallHandOff.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
/// The objects a falling ball must no longer touch are in this group.
constexpr U32 FallThroughGroupBit = 1u << 4;
/// A pocket narrower than the ball still has a drop circle.
constexpr F32 MinDropRadius = 0.01f;
/// Cosine of the half-angle (50°) of the cone around the inward direction in which a
/// ball can roll over the lip; from outside it drops at once.
const F32 LipConeCosine = F32(std::cos(0.872664625997));
/// A bounce within 20° of the inward direction lets a sunk ball out.
const double ExitConeCosine = std::cos(0.349065850399);
/// cos(π/2) in double precision: in effect "on the inward side".
const double InwardSideCosine = std::cos(M_PI / 2.0);
/// A step's passes end here, its time left unused: a pass that finds no point on the
/// drop circle uses none.
constexpr U32 MaxPassesPerStep = 16;

m2dVector unitOf(m2dVector v)
{
   v.normalise();
   return v;
}

F32 clampF(F32 value, F32 low, F32 high)
{
   return std::min(std::max(value, low), high);
}

/// Where along A→B (0..1) the segment meets the circle, the nearer meeting first.
/// False with t = 1 when both meetings lie beyond B, else with t = 0.
bool segmentCircleIntersect(const m2dVector& a, const m2dVector& b, const m2dVector& centre, F32 radius, F32& t)
{
   const m2dVector segment = b - a;
   const F32 aa = segment.dot(segment);
   const m2dVector offset = a - centre;
   const F32 bb = 2.0f * offset.dot(segment);
   const F32 cc = offset.dot(offset) - radius * radius;
   const F32 discriminant = bb * bb - 4.0f * cc * aa;
   if (discriminant < 0.0f || aa < 0.0001f)
   {
      t = 0.0f;
      return false;
   }
   const F32 root = std::sqrt(discriminant);
   const F32 t1 = (root - bb) * (1.0f / aa) * 0.5f;
   const F32 t2 = (-bb - root) * (1.0f / aa) * 0.5f;
   const F32 nearer = std::min(t1, t2);
   const F32 farther = std::max(t1, t2);
   for (const F32 candidate : {nearer, farther})
      if (candidate >= 0.0f && candidate <= 1.0f)
      {
         t = candidate;
         return true;
      }
   t = farther > 1.0f ? 1.0f : 0.0f;
   return false;
}

/// "x y" of $tablePosition; unset or empty is the origin.
m2dVector tablePosition()
{
   F32 x = 0.0f, y = 0.0f;
   std::sscanf(Con::getVariable("$tablePosition"), "%g %g", &x, &y);
   return m2dVector(x, y);
}

/// Towards the table from the pocket, snapped to the nearest axis or diagonal.
m2dVector inwardDirection(const m2dVector& pocketCentre)
{
   m2dVector direction = unitOf(tablePosition() - pocketCentre);
   for (F32* component : {&direction.x, &direction.y})
      *component = std::fabs(*component) < 0.2f ? 0.0f : (*component > 0.0f ? 1.0f : -1.0f);
   return unitOf(direction);
}

/// The pocket sound is louder with the speed, as contacts are.
F32 dropGain(F32 speed, F32 ballGain)
{
   const F32 share = speed / (gPoolFrame.breakShot ? 480.0f : 250.0f) * 2.0f;
   return share + (1.0f - share) * ballGain;
}
} // namespace

F32 m2dPoolBall::getPocketingRadius() const
{
   return getPhysics().getSize().x * getPhysics().getCollisionEllipseScale().x * 0.5f;
}

void m2dPoolBall::startPocketing(m2dSceneObject* pocket)
{
   if (!pocket)
      return;
   mPocketing = true;
   mPocketingPhase = Approaching;
   mPocketId = S32(pocket->getId());
   mPocketCentre = pocket->getPosition();
   mDrawScale = 1.0f;
   mDrawScaleVelocity = 0.0f;
   setCollisionMasks(getCollisionGroupMask() & ~FallThroughGroupBit, getCollisionLayerMask());
   mPocketDirection = inwardDirection(mPocketCentre);
   mDropRadius = std::max(pocket->getPhysics().getSize().x * 0.5f - getPocketingRadius(), MinDropRadius);
}

void m2dPoolBall::clearPocketAnimation()
{
   mPocketing = false;
   setRenderScale(1.0f);
   setCollisionMasks(getCollisionGroupMask() | FallThroughGroupBit, getCollisionLayerMask());
}

bool m2dPoolBall::updatePocketing(F32 dt)
{
   const m2dPoolBallDatablock* config = getUsableConfig();
   if (mPocketingPhase == NotPocketing || !config)
      return false;
   m2dVector position = getPosition();
   F32 timeLeft = dt;
   for (U32 pass = 0; pass < MaxPassesPerStep && timeLeft > 0.0f; ++pass)
   {
      const m2dVector target = position + getPhysics().getLinearVelocity() * timeLeft;
      if (mPocketingPhase == Approaching)
      {
         if (!approachPocket(position, target, timeLeft))
            return false;
         reportDrop(position);
         mPocketingPhase = FallingIn;
      }
      const bool falling = mPocketingPhase == FallingIn || mPocketingPhase == CirclingRim;
      if (mPocketingPhase == FallingIn)
         fallInPocket(position, target, timeLeft);
      if (mPocketingPhase == CirclingRim)
         circlePocketRim(position, timeLeft);
      if (falling && mPocketingPhase == Finished)
      {
         // The fall has ended: the ball waits where it stood for script to collect it
         // once the step is over.
         reportFinish();
         return true;
      }
      if (mPocketingPhase == Finished)
      {
         // Out along the inward direction until five drop radii from the centre.
         if ((target - mPocketCentre).dot(mPocketDirection) < 5.0f * mDropRadius)
            position = target;
         break;
      }
   }
   if (timeLeft > 0.0f && mPocketingPhase == FallingIn)
   {
      // The passes found no way through the rim and used no time: a ball that dropped
      // outside the drop circle can bounce there for ever, still or circling. It goes
      // onto the rim and sinks for the time left, so that it always comes out.
      const m2dVector offset = position - mPocketCentre;
      if (offset.len() > mDropRadius)
         position = mPocketCentre + unitOf(offset) * mDropRadius;
      sinkInPocket(position, timeLeft);
   }
   applyDrawScale(*config);

   if (mDrawScale < 0.1f)
   {
      // Sunk: it rolls where it goes.
      const m2dVector& velocity = getPhysics().getLinearVelocity();
      Point3F force(velocity.x, 0.0f, velocity.y);
      if (force.lenSquared() > 0.0001f)
         force.normalize(mRollFriction * mMass * mGravity);
      Point3F spin(mRadius * force.z, 0.0f, -mRadius * force.x);
      if (spin.lenSquared() > 0.0001f)
         spin.normalize(-velocity.len() * mRollScale / mRadius);
      mSpin = spin;
   }
   turnOrientation(dt);
   setPosition(position);
   updateSpatialConfig(true);
   return true;
}

void m2dPoolBall::applyDrawScale(const m2dPoolBallDatablock& config)
{
   setRenderScale(1.0f - (1.0f - clampF(mDrawScale, 0.0f, 1.5f)) * config.mPocketingAnimationScaleChange);
}

bool m2dPoolBall::approachPocket(m2dVector& position, const m2dVector& target, F32& timeLeft)
{
   const F32 ballRadius = getPocketingRadius();
   const F32 lip = mDropRadius + ballRadius;
   const F32 distance = (position - mPocketCentre).len();
   // The nearest the step's path comes: a fast ball crosses the lip within one step.
   const F32 nearest = (m2dClosestPointOnSegment(mPocketCentre, position, target) - mPocketCentre).len();
   setRenderScale(1.0f);
   if (nearest > mDropRadius + 3.0f * ballRadius)
   {
      // Rolled on past the pocket: an ordinary ball again.
      clearPocketAnimation();
      return false;
   }
   if (nearest > lip)
   {
      mDrawScale = 1.0f;
      mDrawScaleVelocity = 0.0f;
      return false;
   }
   // Where along the step the ball is over the lip (0 when it starts there).
   F32 overLip = 0.0f;
   if (distance > lip)
      segmentCircleIntersect(position, target, mPocketCentre, lip, overLip);
   const F32 fromCentreNow = mPocketDirection.dot(unitOf(position - mPocketCentre));
   const F32 fromCentreThen = mPocketDirection.dot(unitOf(target - mPocketCentre));
   F32 t = 0.0f;
   if (distance <= mDropRadius)
   {
      // Over the hole already (pulled in past the drop circle within a step).
   }
   else if (fromCentreNow < LipConeCosine || fromCentreThen < LipConeCosine)
   {
      // Over the side of the pocket: it drops where it leaves the cone, or at once.
      const F32 turn = fromCentreNow - fromCentreThen;
      t = turn > 0.001f ? (fromCentreNow - LipConeCosine) / turn : 0.0f;
      t = std::min(t, 1.0f);
      if (!(t > overLip))
         t = overLip;
   }
   else if (!segmentCircleIntersect(position, target, mPocketCentre, mDropRadius, t))
   {
      if (distance > lip)
         return false;
      // On the lip: pulled towards the centre the more, the deeper it hangs over.
      const F32 hang = clampF(ballRadius + mDropRadius - distance, 0.05f * ballRadius, 0.99f * ballRadius);
      const F32 width = std::sqrt(ballRadius * ballRadius - hang * hang);
      const F32 pull = hang * width * timeLeft * 150.0f / (ballRadius * ballRadius);
      setPlanarVelocity(getPhysics().getLinearVelocity() + unitOf(mPocketCentre - position) * pull);
      mDrawScaleVelocity = -1.0f;
      mDrawScale = 1.0f - clampF(1.0f - width / ballRadius, 0.0f, 1.0f) * 0.25f;
      applyDrawScale(*getUsableConfig());
      return false;
   }
   timeLeft -= t * timeLeft;
   position += (target - position) * t;
   return true;
}

F32 m2dPoolBall::timeToPocketLip(F32 elapsed) const
{
   // A ball stopped at the lip is on it: it moves on (and the lip pulls it) next step.
   constexpr F32 OnTheLip = 0.01f;
   const F32 lip = mDropRadius + getPocketingRadius();
   const m2dVector position = getPosition();
   if ((position - mPocketCentre).len() <= lip + OnTheLip)
      return elapsed;
   F32 t = 1.0f;
   const m2dVector target = position + getPhysics().getLinearVelocity() * elapsed;
   return segmentCircleIntersect(position, target, mPocketCentre, lip, t) ? t * elapsed : elapsed;
}

void m2dPoolBall::reportDrop(const m2dVector& position)
{
   // The drop's record carries the ball where it drops.
   setPosition(position);
   m2dSceneObject* pocket = dynamic_cast<m2dSceneObject*>(Sim::findObject(SimObjectId(mPocketId)));
   if (RuxNet::getTurnMode() == RuxNet::ServerMode && pocket)
   {
      m2dCollisionStatus status;
      status.sourceObject = this;
      status.sourcePhysics = &getPhysics();
      status.targetObject = pocket;
      status.targetPhysics = &pocket->getPhysics();
      RuxNet::sendCollisions(RuxCollisionRecord::BallPocket, status);
   }
   const m2dPoolBallGlobals& globals = bindGlobals();
   addPendingGain(BallHitPocketSound, dropGain(getPhysics().getLinearVelocity().len(), globals.ballGain));
   if (SimObject* shotStats = globals.shotStats)
   {
      // Own copies: outside a step the first call runs at once and reuses the console's
      // argument buffers.
      char ballId[16];
      char pocketId[16];
      Platform::sprintf(ballId, sizeof(ballId), "%d", S32(getId()));
      Platform::sprintf(pocketId, sizeof(pocketId), "%d", mPocketId);
      m2dStepCallbacks& callbacks = getStepCallbacks();
      callbacks.post(shotStats, "addPocketedBall", {ballId, pocketId});
      callbacks.postFunction(this, "pocketBall", {ballId, pocketId});
   }
}

void m2dPoolBall::reportFinish()
{
   getStepCallbacks().postFunction(this, "finishPocketBall", {Con::getIntArg(S32(getId()))});
}

void m2dPoolBall::fallInPocket(m2dVector& position, const m2dVector& target, F32& timeLeft)
{
   const F32 timeBefore = timeLeft;
   if ((target - mPocketCentre).len() > mDropRadius)
   {
      // Bounces off the drop circle's rim.
      F32 t = 0.0f;
      segmentCircleIntersect(position, target, mPocketCentre, mDropRadius, t);
      timeLeft -= t * timeLeft;
      position += (target - position) * t;
      const m2dVector normal = unitOf(position - mPocketCentre);
      const m2dVector velocity = getPhysics().getLinearVelocity();
      m2dVector bounced = velocity - normal * (1.9f * velocity.dot(normal));
      if (normal.dot(mPocketDirection) > ExitConeCosine && mDrawScale < 0.5f)
      {
         // Sunk enough and at the rim facing the table: out it goes.
         bounced = mPocketDirection * velocity.len();
         mPocketingPhase = Finished;
      }
      else
      {
         const m2dVector rimFacingTable = mPocketCentre + mPocketDirection * mDropRadius;
         const m2dVector towardsRim = unitOf(rimFacingTable - position);
         if (normal.dot(mPocketDirection) < 0.2f)
            bounced = bounced * 0.25f + towardsRim * (0.75f * bounced.len());
         else if (std::fabs(unitOf(bounced).dot(normal)) < 0.01f)
            mPocketingPhase = CirclingRim;
      }
      setPlanarVelocity(bounced);
   }
   else
   {
      position = target;
      timeLeft = 0.0f;
   }

   sinkInPocket(position, timeBefore - timeLeft);
}

void m2dPoolBall::sinkInPocket(const m2dVector& position, F32 used)
{
   mDrawScaleVelocity -= 40.0f * used;
   mDrawScale += mDrawScaleVelocity * used;
   if (mDrawScale < 0.0f)
      mDrawScale = mDrawScaleVelocity = 0.0f;
   if (mDrawScale < 0.1f)
   {
      // Sunk: drawn towards the inward direction and the pocket's centre line.
      const m2dVector offset = position - mPocketCentre;
      const m2dVector across = unitOf(offset - mPocketDirection * offset.dot(mPocketDirection));
      m2dVector velocity = getPhysics().getLinearVelocity() + mPocketDirection * (15.0f * used) - across * (3.0f * used);
      if (std::fabs(velocity.dot(mPocketDirection)) < 0.5f)
         velocity += mPocketDirection;
      setPlanarVelocity(velocity);
   }
}

void m2dPoolBall::circlePocketRim(m2dVector& position, F32& timeLeft)
{
   const m2dVector centreLine(-mPocketDirection.y, mPocketDirection.x);
   const F32 sideBefore = (position - mPocketCentre).dot(centreLine);
   const m2dVector normal = unitOf(position - mPocketCentre);
   const m2dVector velocity = getPhysics().getLinearVelocity();
   const F32 sense = normal.cross(velocity) >= 0.0f ? 1.0f : -1.0f;
   const F32 speed = velocity.len();

   const F32 angle = sense * timeLeft * (speed + 1.0f) / mDropRadius;
   const F32 cosine = std::cos(angle), sine = std::sin(angle);
   const m2dVector turned(normal.x * cosine - normal.y * sine, normal.x * sine + normal.y * cosine);
   position = mPocketCentre + turned * (0.7f * (position - mPocketCentre).len() + 0.3f * mDropRadius);
   m2dVector along = m2dVector(-turned.y, turned.x) * (speed * sense * 0.99f);

   mDrawScaleVelocity -= 15.0f * timeLeft;
   mDrawScale += mDrawScaleVelocity * timeLeft;
   if (mDrawScale < 0.0f)
      mDrawScale = mDrawScaleVelocity = 0.0f;
   timeLeft = 0.0f;

   const m2dVector offset = position - mPocketCentre;
   if (mDrawScale < 0.5f && mPocketDirection.dot(unitOf(offset)) > InwardSideCosine &&
       offset.dot(centreLine) * sideBefore < 0.0f)
   {
      // Crossed the centre line on the inward side, low enough: it falls off the rim.
      const F32 acrossSpeed = 0.75f * along.dot(centreLine);
      const F32 alongSpeed = along.len();
      along = along - centreLine * acrossSpeed - mPocketDirection * (0.5f * alongSpeed);
      position = mPocketCentre + mPocketDirection * mDropRadius;
      mPocketingPhase = FallingIn;
   }
   if (mDrawScale < 0.1f)
   {
      if (std::fabs(along.dot(mPocketDirection)) < 0.5f)
         along += mPocketDirection;
      mPocketingPhase = FallingIn;
   }
   setPlanarVelocity(along);
}
