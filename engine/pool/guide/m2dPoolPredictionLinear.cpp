// The aiming guide's linear guess: straight casts from the cue ball, a mirror
// reflection at a cushion, the tangent line and the struck ball's line at a ball. Every
// point carries time 0, so nothing travels along the arrows.
#include "pool/guide/m2dPoolPrediction.h"

#include "M2d/scene/m2dMath.h"
#include "pool/balls/m2dPoolBall.h"
#include "pool/balls/m2dPoolBallSnapshot.h"

#include <cmath>
#include <cstring>

namespace
{
/// Within this many degrees of straight on, a shot at a ball is straight on: the cue
/// ball stops there and has no rebound.
constexpr F32 StraightOnDegrees = 0.25f;
/// How far before a contact the probes after it start.
constexpr F32 ContactClearance = 0.001f;
/// A cast looks this far ahead, in seconds of the ball's speed.
constexpr F32 CastSeconds = 1.0f;

F32 distance(const m2dVector& a, const m2dVector& b)
{
   return (b - a).len();
}
} // namespace

m2dPoolPrediction::CastHit m2dPoolPrediction::castShot(m2dPoolBall& ball) const
{
   CastHit hit;
   m2dCollisionStatus status;
   if (!ball.castCollision(CastSeconds, status) || !status.targetObject)
      return hit;
   hit.hit = true;
   hit.object = status.targetObject;
   hit.ball = dynamic_cast<m2dPoolBall*>(hit.object);
   if (!hit.ball)
   {
      const char* tag = hit.object->getDataField(m2dPoolBall::bindGlobals().tagField, nullptr);
      hit.pocket = tag && std::strcmp(tag, "pocket") == 0;
   }
   const m2dVector& position = ball.getPosition();
   hit.point = status.time > 0.0f ? position + ball.getPhysics().getLinearVelocity() * status.time : position;
   hit.normal = status.normal;
   hit.objectPosition = hit.object->getPosition();
   return hit;
}

F32 m2dPoolPrediction::probeLength(m2dPoolBall& ball, const m2dVector& u, const m2dVector& from, const m2dVector& to,
                                   F32 speed, F32 extra, const m2dPoolPredictionDatablock& config) const
{
   m2dPhysics& body = ball.getPhysics();
   const m2dVector savedPosition = body.getPosition();
   const m2dVector savedVelocity = body.getLinearVelocity();
   m2dVector start = from;
   if (extra != 0.0f)
   {
      m2dVector along = to - from;
      const F32 length = along.normalise();
      start = from + along * (length + extra);
   }
   placeBall(ball, start);
   body.setLinearVelocity(u * speed);
   const CastHit hit = castShot(ball);
   F32 length = hit.hit ? distance(ball.getPosition(), hit.point) : -1.0f;
   if (length < 0.0f)
      length = mReboundArrowLength;
   else if (length < config.mArrowMinLength)
      length = config.mArrowMinLength;
   else if (extra != 0.0f)
      length += config.mArrowLengthPastBallCollision;
   placeBall(ball, savedPosition);
   body.setLinearVelocity(savedVelocity);
   return std::min(length, mReboundArrowLength);
}

m2dPoolPrediction::Outcome m2dPoolPrediction::predictLinear(m2dPoolBall& cueBall,
                                                            const m2dPoolPredictionDatablock& config,
                                                            m2dPoolBallSnapshot& struck)
{
   mCuePath.clear();
   const m2dVector start = cueBall.getPosition();
   mCuePath.record(start);
   if (!setupShot(&cueBall))
      return Outcome::Abandoned;

   const m2dVector velocity = cueBall.getPhysics().getLinearVelocity();
   const F32 speed = velocity.len();
   F32 remaining = config.mPredictedShotLengthCoeff * speed;
   const CastHit hit = castShot(cueBall);
   if (!hit.hit)
   {
      mCuePath.record(start + velocity.unit() * remaining);
      return Outcome::CuePathOnly;
   }
   mHitObject = hit.object;
   mHitPosition = hit.point;
   mCuePath.record(hit.point);

   if (!hit.ball)
   {
      remaining -= distance(start, hit.point);
      if (!hit.pocket && remaining > 0.0f)
      {
         const m2dVector& n = hit.normal;
         const m2dVector mirrored = (velocity - n * (2.0f * velocity.dot(n))).unit();
         // Probed from just off the cushion: at the contact itself the ball touches it
         // and the cast would end the rebound at once.
         const m2dVector from = hit.point + n * ContactClearance;
         const F32 length = std::min(probeLength(cueBall, mirrored, from, from, speed, 0.0f, config), remaining);
         mCuePath.record(hit.point + mirrored * length);
      }
      return Outcome::CuePathOnly;
   }

   m2dPoolBall& target = *hit.ball;
   struck.capture(&target);
   const m2dVector centre = hit.objectPosition;
   const m2dVector n = (hit.point - centre).unit();
   const m2dVector toCentre = centre - start;
   remaining -= toCentre.len();
   // The side of the cut: the angle from the shot to the line to the ball's centre.
   const F32 cut = m2dRadiansToDegrees(std::atan2(velocity.x * toCentre.y - toCentre.x * velocity.y,
                                                  velocity.x * toCentre.x + velocity.y * toCentre.y));
   const F32 sideX = cut < -StraightOnDegrees ? 1.0f : (cut > StraightOnDegrees ? -1.0f : 0.0f);
   const F32 sideY = -sideX;
   if (remaining > 0.0f && sideX != 0.0f)
   {
      const m2dVector tangent = m2dVector(sideX * n.y, sideY * n.x).unit();
      const F32 length =
         std::min(probeLength(cueBall, tangent, start, hit.point, speed, -ContactClearance, config), remaining);
      mCuePath.record(hit.point + tangent * length);
   }
   mTargetPath.clear();
   if (remaining > 0.0f)
   {
      mTargetPath.record(centre);
      const F32 length = std::min(probeLength(target, -n, centre, centre, speed, 0.0f, config), remaining);
      mTargetPath.record(centre - n * length);
   }
   return Outcome::WithTargetPath;
}
