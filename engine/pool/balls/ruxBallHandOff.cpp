/*
 * Turns a ball contact into a record of both objects and gives it to the online manager. The
 * record is built only when there is a manager to send it.
 */
#include "pool/balls/ruxBallHandOff.h"

#include "online/ruxNetManager.h"
#include "pool/balls/m2dPoolBall.h"

namespace
{
RuxBallState stateOf(m2dSceneObject* object)
{
   RuxBallState state;
   state.name = StringTable->insert(object && object->getName() ? object->getName() : "");
   m2dPoolBall* ball = dynamic_cast<m2dPoolBall*>(object);
   // A null object or one that is no ball leaves here with just its name set; the motion fields
   // are not filled in.
   if (!ball)
      return state;
   const m2dVector& velocity = ball->getPhysics().getLinearVelocity();
   state.isBall = true;
   state.motionState = ball->getMotionState();
   state.english = ball->getEnglish();
   // The table's y goes into z: a velocity of (3, 4) becomes (3, 0, 4).
   state.velocity = Point3F(velocity.x, 0.0f, velocity.y);
   state.position = ball->getPosition();
   return state;
}
} // namespace

namespace RuxNet
{
S32 getTurnMode()
{
   return gRuxNetManager ? gRuxNetManager->getMode() : NoTurn;
}

RuxCollisionRecord makeCollisionRecord(S32 kind, const m2dCollisionStatus& status)
{
   RuxCollisionRecord record;
   record.kind = kind;
   record.stateA = stateOf(status.sourceObject);
   record.stateB = stateOf(status.targetObject);
   const Point2F contact =
      kind == RuxCollisionRecord::BallPocket ? record.stateA.position : Point2F(status.sourceContacts[0]);
   record.contactX = contact.x;
   record.contactY = contact.y;
   return record;
}

void sendCollisions(S32 kind, const m2dCollisionStatus& status)
{
   if (gRuxNetManager)
      gRuxNetManager->sendPacketCollisions(makeCollisionRecord(kind, status));
}
} // namespace RuxNet
