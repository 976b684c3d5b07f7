// What a ball's contact tells the game while a game is in play: the click, cushion
// and break sounds of the frame, the current player's shot statistics, balls stopped
// in the tray, and the pocketing that a touched pocket starts.
#include "pool/balls/m2dPoolBall.h"

#include "M2d/scene/m2dStepCallbacks.h"
#include "pool/table/m2dPoolFrame.h"
#include "console/console.h"
#include "platform/platform.h"

namespace
{
/// The speed at which a contact sounds at full gain is half of this.
F32 loudSpeedScale()
{
   return gPoolFrame.breakShot ? 480.0f : 250.0f;
}

/// Louder with the speed; $Tweak::BallGain is the gain of the softest touch.
F32 contactGain(F32 speed, F32 ballGain)
{
   const F32 share = speed / loudSpeedScale() * 2.0f;
   return share + (1.0f - share) * ballGain;
}

bool isPocketStopper(SimObject* ball, StringTableEntry field)
{
   return Platform::atoi(ball->getDataField(field, nullptr)) != 0;
}
} // namespace

void m2dPoolBall::reportCollision(m2dSceneObject* partner, const m2dCollisionStatus& status)
{
   if (!gPoolFrame.inPlay || !partner)
      return;
   const m2dPoolBallGlobals& globals = bindGlobals();
   const U32 type = partner->getType();
   if (type & BallType)
   {
      m2dPoolBall* other = asBall(partner);
      if (!other)
         return;
      const m2dVector& velocity = getPhysics().getLinearVelocity();
      const m2dVector& otherVelocity = other->getPhysics().getLinearVelocity();
      if (!isAtRest() && !other->isAtRest())
         addPendingGain(BallHitBallSound, contactGain((otherVelocity - velocity).len(), globals.ballGain));
      // Balls in the tray have left the table: a cue ball that rolls in among them
      // after a scratch has struck no ball of the shot.
      if (isCueBall(this) && !mPocketed && !other->mPocketed)
      {
         // The table knows the first contact within the step; a script may also say it.
         if (gPoolFrame.breakShot && !globals.noBreakshotSound && !gPoolFrame.cueBallHitBall &&
             !globals.hitObjectYet)
            addPendingGain(RackBreakSound, 2.0f * gPoolFrame.cuePower);
         gPoolFrame.cueBallHitBall = true;
         if (SimObject* shotStats = globals.shotStats)
         {
            char contact[64];
            Platform::sprintf(contact, sizeof(contact), "%f %f", status.sourceContacts[0].x, status.sourceContacts[0].y);
            getStepCallbacks().post(shotStats, "cueballHitBall",
                                    {Con::getIntArg(S32(other->getId())), contact,
                                     Con::getFloatArg(otherVelocity.len() / loudSpeedScale())});
         }
      }
      if (mPocketed && other->mPocketed &&
          (isPocketStopper(this, globals.pocketStopperField) || isPocketStopper(other, globals.pocketStopperField)))
      {
         setAtRest();
         other->setAtRest();
      }
      return;
   }
   if (type & RailType)
   {
      if (isAtRest())
         return;
      addPendingGain(BallHitRailSound, contactGain(getPhysics().getLinearVelocity().len(), globals.ballGain));
      if (SimObject* shotStats = globals.shotStats)
         getStepCallbacks().post(shotStats, "ballHitRail",
                                 {Con::getIntArg(S32(getId())), Con::getIntArg(S32(partner->getId()))});
      return;
   }
   if (type & PocketType)
   {
      startPocketing(partner);
      return;
   }
   const char* tag = partner->getDataField(globals.tagField, nullptr);
   if (tag && Platform::stricmp(tag, "trayBoundEast") == 0)
   {
      setAtRest();
      setDataField(globals.hitPocketStopperField, nullptr, "1");
   }
}
