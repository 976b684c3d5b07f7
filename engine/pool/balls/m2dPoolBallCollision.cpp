// The pool ball's answer to a contact found by the scene step: ball against ball by an
// impulse with restitution, ball against cushion or tray by reflection, the hand-over
// and use of english, the cue ball's follow-through; then the contact's report and
// its hand-off to the online layer, and received states from the shooter's side.
#include "pool/balls/m2dPoolBall.h"

#include "pool/table/m2dPoolSceneGraph.h"
#include "M2d/scene/m2dSceneStats.h"
#include "pool/balls/ruxBallHandOff.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Follow-through steers along the velocity only above this speed.
constexpr F32 MinSteeringSpeed = 0.01f;

bool isBodyAtRest(const m2dPhysics& body)
{
   return body.getLinearVelocity().lenSquared() < m2dTolerance && std::fabs(body.getAngularVelocity()) < m2dTolerance;
}

/// The object's side of a contact moves: its physics flag is set, it is not immovable
/// and it is not rigidly mounted.
bool responds(const m2dSceneObject& object, const m2dPhysics& body, bool physicsFlag)
{
   return physicsFlag && !body.getImmovable() && !object.isRigidlyMounted();
}

/// The guide linked to the ball's pool table is running a prediction on it: its
/// contacts report nothing then.
bool isGuideSimulating(const m2dSceneObject& ball)
{
   const m2dPoolSceneGraph* table = dynamic_cast<const m2dPoolSceneGraph*>(ball.getSceneGraph());
   const m2dPoolPrediction* guide = table ? table->getPrediction() : nullptr;
   return guide && guide->isSimulating();
}
} // namespace

m2dPoolBall* m2dPoolBall::asBall(m2dSceneObject* object)
{
   return object && (object->getType() & BallType) ? dynamic_cast<m2dPoolBall*>(object) : nullptr;
}

bool m2dPoolBall::isCueBall(SimObject* object)
{
   const char* type = object->getDataField(bindGlobals().ballTypeField, nullptr);
   return type && Platform::stricmp(type, "cueball") == 0;
}

bool m2dPoolBall::checkCollisions(F32, m2dCollisionStatus& status, m2dSceneStats&)
{
   // A ball meets what lies in its way within its own step (integrateWithCollisions):
   // the scene's look ahead after the step would carry it on before its time, past the
   // pocket's lip or into the next contact unstepped.
   status.handled = false;
   status.collided = false;
   status.sourceAdvanced = false;
   return false;
}

void m2dPoolBall::resolveCollision(m2dCollisionStatus& status, m2dSceneStats& stats)
{
   const m2dPoolBallDatablock* config = getUsableConfig();
   m2dSceneObject* partner = status.targetObject;
   if (!config || !partner)
      return;
   if (isBodyAtRest(*status.sourcePhysics) && isBodyAtRest(*status.targetPhysics))
      return;
   const bool simulating = isGuideSimulating(*this);
   ++stats.actualCollisions;
   stats.contacts += status.contactCount;
   status.sourceReceives = responds(*this, *status.sourcePhysics, getCollisionPhysicsSend());
   status.targetReceives = responds(*partner, *status.targetPhysics, partner->getCollisionPhysicsReceive());
   if (!status.sourceReceives && !status.targetReceives)
      return;

   const U32 type = partner->getType();
   m2dPoolBall* partnerBall = asBall(partner);
   if (RuxNet::getTurnMode() == RuxNet::ClientMode && !simulating)
   {
      // The shooter's states drive the balls on the table; only what lies in the tray
      // is handled here.
      const bool inTray = (partnerBall && partnerBall->isPocketed()) || isTray(type);
      if (!inTray || (type & PocketType) || (getType() & PocketType))
         return;
   }
   status.handled = true;

   if (status.time < 0.0f && status.sourcePhysics->isInitialised() && !(type & PocketType))
   {
      m2dPhysics::resolveOverlap(status, true);
      status.mergeContacts();
      // Pushed apart and still closing: they meet now, or the next step presses them
      // together again.
      respond(status, partnerBall, *config);
      if (!simulating)
         dispatchCollision(status);
      return;
   }
   status.mergeContacts();
   if (m2dIsNotZero(status.time) && status.time > 0.0f)
      m2dPhysics::advanceToCollision(status);
   if (!respond(status, partnerBall, *config))
      return;
   mMotionState = Unclassified;
   if (!simulating)
      dispatchCollision(status);
}

bool m2dPoolBall::respond(m2dCollisionStatus& status, m2dPoolBall* partnerBall, const m2dPoolBallDatablock& config)
{
   const U32 type = status.targetObject->getType();
   if (partnerBall)
      return respondToBall(status, *partnerBall, config);
   if (type & (RailType | TrayType))
      return respondToRail(status, config);
   mMotionState = Unclassified;
   return (type & PocketType) != 0;
}

bool m2dPoolBall::respondToBall(m2dCollisionStatus& status, m2dPoolBall& partner, const m2dPoolBallDatablock& config)
{
   m2dPhysics& source = *status.sourcePhysics;
   m2dPhysics& target = *status.targetPhysics;
   const m2dVector sourceBefore = source.getLinearVelocity();
   const m2dVector targetBefore = target.getLinearVelocity();
   const m2dVector relative = sourceBefore - targetBefore;
   const m2dVector& normal = status.normal;
   // Balls already parting are not pushed together again.
   if (relative.lenSquared() < m2dTolerance || relative.dot(normal) >= 0.0f)
   {
      mMotionState = Unclassified;
      return false;
   }
   const F32 inverseMassSum = source.getInverseMass() + target.getInverseMass();
   const F32 denominator = normal.dot(normal) * inverseMassSum;
   // Two bodies without mass take no impulse.
   if (denominator > 0.0f)
   {
      const F32 impulse = -(1.0f + mBallRestitution) * relative.dot(normal) / denominator;
      source.setLinearVelocity(sourceBefore + normal * (impulse * source.getInverseMass()));
      target.setLinearVelocity(targetBefore - normal * (impulse * target.getInverseMass()));
   }
   mSpin = partner.mSpin = Point3F(0.0f, 0.0f, 0.0f);

   // The struck ball takes a share of the two balls' mean english, turned round.
   const Point3F mean = (mEnglish + partner.mEnglish) * 0.5f;
   partner.mEnglish = mean * -config.mEnglishBallBallRest;
   for (m2dPoolBall* ball : {this, &partner})
   {
      if (ball->mEnglish.len() >= m2dTolerance)
         ball->useEnglish(config.mEnglishTopBallRest, config.mEnglishSideBallRest, false);
      ball->mMotionState = Unclassified;
   }

   if (isCueBall(this))
      applyFollowThrough(this, sourceBefore);
   else if (isCueBall(&partner))
      applyFollowThrough(&partner, targetBefore);
   return true;
}

bool m2dPoolBall::respondToRail(m2dCollisionStatus& status, const m2dPoolBallDatablock& config)
{
   m2dPhysics& source = *status.sourcePhysics;
   const m2dVector relative = source.getLinearVelocity() - status.targetPhysics->getLinearVelocity();
   // A ball already leaving the cushion is not sent back into it.
   if (relative.len() < m2dTolerance || relative.dot(status.normal) >= 0.0f)
   {
      mMotionState = Unclassified;
      return false;
   }
   const F32 impulse = (1.0f + mBumperRestitution) * relative.dot(status.normal);
   source.setLinearVelocity(source.getLinearVelocity() - status.normal * impulse);
   mMotionState = Unclassified;
   mSpin = Point3F(0.0f, 0.0f, 0.0f);
   useEnglish(config.mEnglishTopRailRest, config.mEnglishSideRailRest, true);
   return true;
}

void m2dPoolBall::useEnglish(F32 topRest, F32 sideRest, bool sideScalesWithSpeed)
{
   const m2dVector velocity = getPhysics().getLinearVelocity();
   const m2dVector withTop = velocity + m2dVector(mEnglish.x, mEnglish.z);
   mEnglish.x *= topRest;
   mEnglish.z *= topRest;
   // A ball stopped dead has no direction to push across: its side english does nothing.
   m2dVector direction = velocity;
   direction.normalise();
   const F32 push = sideScalesWithSpeed ? 2.0f * velocity.len() * mEnglish.y : mEnglish.y;
   setPlanarVelocity(m2dVector(withTop.x - push * direction.y, withTop.y + push * direction.x));
   mEnglish.y *= sideRest;
}

void m2dPoolBall::applyFollowThrough(m2dPoolBall* ball, const m2dVector& velocityBefore)
{
   const F32 share = bindGlobals().cueballFollowThrough;
   const m2dVector velocity = ball->getPhysics().getLinearVelocity();
   const F32 post = velocity.len();
   const F32 pre = velocityBefore.len();
   F32 carry = 1.0f;
   if (post > 2.0f * share)
   {
      // With a share of one half (or no speed before) the ratio has no value: no carry.
      const F32 range = pre - 2.0f * share * pre;
      carry = range != 0.0f ? std::min(1.0f - (post - 2.0f * share * pre) / range, 1.0f) : 0.0f;
      if (!(carry > 0.0f))
         carry = 0.0f;
   }
   m2dVector direction = velocity;
   if (post > MinSteeringSpeed)
      direction = m2dVector(velocity.x / post, velocity.y / post);
   else if (pre > MinSteeringSpeed)
      direction = m2dVector(velocityBefore.x / pre, velocityBefore.y / pre);
   ball->setPlanarVelocity(velocity + direction * (share * carry * pre));
}

void m2dPoolBall::dispatchCollision(m2dCollisionStatus& status)
{
   m2dSceneObject* partner = status.targetObject;
   if (!partner)
      return;
   const U32 type = partner->getType();
   const m2dPoolBall* partnerBall = asBall(partner);
   const bool partnerPocketed = partnerBall && partnerBall->isPocketed();
   const bool tray = isTray(type);
   S32 kind = 0;
   if (type & BallType)
      kind = RuxCollisionRecord::BallBall;
   else if (type & RailType)
      kind = RuxCollisionRecord::BallCushion;
   else if (type & PocketType)
      kind = RuxCollisionRecord::BallPocket;

   const S32 mode = RuxNet::getTurnMode();
   if ((mode != RuxNet::ClientMode || tray || partnerPocketed) && getCollisionCallback())
      reportCollision(partner, status);
   // A pocket drop is sent by the pocketing itself.
   if (mode == RuxNet::ServerMode && !tray && !partnerPocketed && kind != RuxCollisionRecord::BallPocket)
      RuxNet::sendCollisions(kind, status);
}

void m2dPoolBall::applyNetState(const RuxBallState& state)
{
   const m2dVector position(state.position);
   setPosition(position);
   // Drawn where it was received from now on, not between its old steps.
   mRenderPosition = position;
   mPreviousPosition = position;
   mStepDelta = m2dVector::zero;
   mSpin = Point3F(0.0f, 0.0f, 0.0f);
   setPlanarVelocity(m2dVector(state.velocity.x, state.velocity.z));
   mEnglish = state.english;
   mMotionState = state.motionState;
}
