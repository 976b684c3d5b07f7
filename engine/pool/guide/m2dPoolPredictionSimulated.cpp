// The aiming guide's simulated prediction: the cue ball runs through the real motion
// model step by step until its first contact, the real contact response sends both
// balls off, and their paths after it are traced without further contacts.
#include "pool/guide/m2dPoolPrediction.h"

#include "pool/balls/m2dPoolBall.h"
#include "pool/balls/m2dPoolBallSnapshot.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneStats.h"

namespace
{
constexpr F32 Step = m2dSceneGraph::FixedStep;
/// No run of a prediction lasts longer than this many simulated seconds.
constexpr F32 MaxSeconds = 10.0f;
/// The collision group the cue ball ignores while it is simulated (the cue's own).
constexpr U32 IgnoredGroupBit = 16;
/// A trace starts only from this squared speed on (a single-precision 0.01).
constexpr F32 MinTraceSpeedSquared = 0.010000001f;
/// Below this squared speed a trace uses the line it travelled as its direction.
constexpr F32 MinDirectionSpeedSquared = 0.001f;
/// The time a trace stretched to the minimum length adds for its last point.
constexpr F32 StretchSeconds = 0.2f;

bool isOutside(const m2dVector& p, const m2dPoolPrediction::TableBounds& bounds)
{
   return p.x > bounds.hi.x || p.x < bounds.lo.x || p.y > bounds.hi.y || p.y < bounds.lo.y;
}

/// Moves p along the step towards next onto each bound the step crosses, in the order
/// x high, x low, y high, y low.
m2dVector clipToBounds(m2dVector p, const m2dVector& next, const m2dPoolPrediction::TableBounds& bounds)
{
   const auto clip = [&](F32 m2dVector::*axis, F32 bound) {
      if ((p.*axis - bound) * (next.*axis - bound) < 0.0f)
         p = p + (next - p) * ((bound - p.*axis) / (next.*axis - p.*axis));
   };
   clip(&m2dVector::x, bounds.hi.x);
   clip(&m2dVector::x, bounds.lo.x);
   clip(&m2dVector::y, bounds.hi.y);
   clip(&m2dVector::y, bounds.lo.y);
   return p;
}

/// One step of the motion model with the body's damping.
void stepMotion(m2dPoolBall& ball)
{
   ball.updateMotion(Step);
   ball.getPhysics().applyDamping(Step);
}
} // namespace

m2dPoolPrediction::Outcome m2dPoolPrediction::predictSimulated(m2dPoolBall& cueBall,
                                                               const m2dPoolPredictionDatablock& config,
                                                               m2dPoolBallSnapshot& struck)
{
   mCuePath.clear();
   mCuePathOffTable = false;
   const SimObjectPtr<m2dPoolBall> cue(&cueBall);
   const U32 groupMask = cueBall.getCollisionGroupMask();
   cueBall.setCollisionMasks(groupMask & ~IgnoredGroupBit, cueBall.getCollisionLayerMask());

   const m2dPhysics& body = cueBall.getPhysics();
   const F32 margin = body.getSize().x * body.getCollisionEllipseScale().x / 2.0f / 4.0f;
   TableBounds bounds = getTableBounds();
   bounds.lo -= m2dVector(margin, margin);
   bounds.hi += m2dVector(margin, margin);

   if (!setupShot(cue))
      return Outcome::Abandoned;
   mCueHitTime = 1e11f;

   m2dCollisionStatus contact;
   bool found = false;
   F32 simulated = 0.0f;
   for (U32 n = 0; !found; ++n)
   {
      if (body.getLinearVelocity().lenSquared() < m2dTolerance)
         break;
      mCuePath.runningTime += Step;
      if (n % 8 == 0)
         mCuePath.record(cueBall.getPosition());
      stepMotion(cueBall);
      if (cueBall.castCollision(2.0f * Step, contact) && contact.targetObject && contact.time <= Step)
      {
         found = true;
         struck.capture(dynamic_cast<m2dPoolBall*>(contact.targetObject));
         mCuePath.record(cueBall.getPosition());
      }
      else if (isOutside(cueBall.getPosition(), bounds))
         mCuePathOffTable = true;
      else
         placeBall(cueBall, cueBall.getPosition() + body.getLinearVelocity() * Step);
      simulated += Step;
      if (simulated >= MaxSeconds)
         break;
   }
   cueBall.setCollisionMasks(groupMask, cueBall.getCollisionLayerMask());

   if (!found)
   {
      mCuePath.record(cueBall.getPosition());
      return Outcome::CuePathOnly;
   }
   // The balls leave the contact with the velocities the real response gives them.
   const SimObjectPtr<m2dSceneObject> target(contact.targetObject);
   m2dSceneStats stats;
   cueBall.resolveCollision(contact, stats);
   if (cue.isNull() || target.isNull())
      return Outcome::Abandoned;
   mHitObject = target.getObject();
   mCueHitTime = simulated;
   mHitPosition = cueBall.getPosition();
   if (!mCuePathOffTable && mDrawReboundArrow)
      tracePath(cueBall, mCuePath, config);
   m2dPoolBall* struckBall = struck.getBall();
   if (!struckBall || !mDrawTargetArrow)
      return Outcome::CuePathOnly;
   mTargetPath.clear();
   mTargetPath.runningTime = mCueHitTime;
   tracePath(*struckBall, mTargetPath, config);
   return Outcome::WithTargetPath;
}

void m2dPoolPrediction::tracePath(m2dPoolBall& ball, m2dPoolPath& path, const m2dPoolPredictionDatablock& config)
{
   m2dPhysics& body = ball.getPhysics();
   if (body.getLinearVelocity().lenSquared() < MinTraceSpeedSquared)
      return;
   const TableBounds& bounds = getTableBounds();
   const m2dVector start = ball.getPosition();
   m2dVector p = start;
   F32 travelled = 0.0f;
   F32 elapsed = 0.0f;
   for (U32 n = 0; travelled < mReboundArrowLength; ++n)
   {
      if (body.getLinearVelocity().lenSquared() < m2dTolerance)
         break;
      path.runningTime += Step;
      if ((n & 8) == 0)
         path.record(p);
      stepMotion(ball);
      const m2dVector& velocity = body.getLinearVelocity();
      travelled += velocity.len() * Step;
      const m2dVector next = p + velocity * Step;
      if (isOutside(next, bounds))
      {
         p = clipToBounds(p, next, bounds);
         path.record(p);
         break;
      }
      p = next;
      elapsed += Step;
      if (elapsed >= MaxSeconds)
         break;
   }
   path.record(p);
   if (travelled >= config.mArrowMinLength)
      return;
   // Too short to show: stretched to the minimum length along the way it went.
   const m2dVector& velocity = body.getLinearVelocity();
   const m2dVector direction = velocity.lenSquared() > MinDirectionSpeedSquared ? velocity.unit() : (p - start).unit();
   p += direction * (config.mArrowMinLength - travelled);
   path.runningTime += StretchSeconds;
   path.record(p);
}
