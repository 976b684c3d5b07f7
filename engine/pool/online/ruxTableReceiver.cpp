/*
 * Applies packets from the other side to the local table, then in most cases calls a script
 * function so that the game script can react. Cue, shot, contact and position values are tested
 * for being finite before they are used; a bad value drops the whole packet, except in a ball
 * update, where just that entry is skipped. Balls and other objects are looked up by name through
 * RuxNet. Script calls may delete objects, which is why several pointers are held in a
 * SimObjectPtr, which turns null on deletion.
 */
#include "pool/online/ruxTableReceiver.h"

#include "M2d/physics/m2dCollisionStatus.h"
#include "pool/balls/m2dPoolBall.h"
#include "pool/table/m2dPoolSceneGraph.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "online/ruxNetManager.h"
#include "pool/online/ruxShotStatsObject.h"
#include "pool/online/ruxTable.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// False for NaN and both infinities. The overloads below test each component with it, so a single
// bad component rejects the whole value.
bool finite(F32 value)
{
   return std::isfinite(value);
}
bool finite(const Point2F& point)
{
   return finite(point.x) && finite(point.y);
}
bool finite(const Point3F& point)
{
   return finite(point.x) && finite(point.y) && finite(point.z);
}
bool finite(const RuxBallState& state)
{
   return finite(state.english) && finite(state.velocity) && finite(state.position);
}

/// One error line for a packet (or entry) that changes nothing.
void reportNotFinite(const char* what)
{
   Con::errorf("net: ...ignoring %s: a value is not a finite number", what);
}
void reportUnknownName(const char* what, const char* name)
{
   Con::errorf("net: ...%s names no %s on the table", name ? name : "", what);
}

// Six significant digits, so 123.4567 becomes "123.457". Callers take c_str() of the returned
// temporary inside the call expression, which keeps it alive until the call ends.
std::string formatG(F32 value)
{
   char text[32];
   std::snprintf(text, sizeof(text), "%g", double(value));
   return text;
}

void setEnglish(const Point2F& english)
{
   char text[64];
   std::snprintf(text, sizeof(text), "%g %g", double(english.x), double(english.y));
   Con::setVariable("$cueEnglish", text);
}

/// A ball received on the table takes it out of the tray here.
void takeOutOfTray(m2dPoolBall& ball)
{
   // Without this test the tray script would be asked to remove a ball that is not pocketed.
   if (!ball.isPocketed())
      return;
   ball.setPocketed(false);
   Con::evaluatef("Tray.removeBall(%s);", ball.getIdString());
}

/// The cue ball, out of the tray; null (with a warning) when the table has none.
m2dPoolBall* cueBallInHand()
{
   m2dPoolBall* cueBall = RuxNet::findTableBall("cueball");
   if (!cueBall)
   {
      Con::warnf("net: ...no cueball on the table, ball in hand skipped");
      return nullptr;
   }
   takeOutOfTray(*cueBall);
   return cueBall;
}

// A null name quietly gives "-1"; a name that matches nothing gives "-1" too, but is reported.
const char* idOrNone(StringTableEntry name)
{
   m2dSceneObject* object = name ? RuxNet::findTableObject(name) : nullptr;
   if (name && !object)
      reportUnknownName("object", name);
   return object ? object->getIdString() : "-1";
}
} // namespace

void RuxTableReceiver::ackTurn()
{
   mManager.acknowledge(RuxNet::PacketTurn);
}

void RuxTableReceiver::ackGame()
{
   mManager.acknowledge(RuxNet::PacketGame);
}

void RuxTableReceiver::receiveCue(const RuxCueBody& body)
{
   // Only values flagged as present are tested, so an unused field cannot reject the packet. The
   // test precedes the first write, so a packet is never half applied.
   if ((body.hasAngle && !finite(body.angle)) || (body.hasPower && !finite(body.power)) ||
       (body.hasEnglish && !finite(body.english)))
      return reportNotFinite("PacketCue");
   // Absent power or english leaves its variable as it was, whereas an absent angle still reaches
   // the script, as "0".
   if (body.hasPower)
      Con::setFloatVariable("$cuePower", body.power);
   if (body.hasEnglish)
      setEnglish(body.english);
   // The script applies the angle itself.
   RuxNet::callScript("ruxOnCueUpdate", {formatG(body.hasAngle ? body.angle : 0.0f).c_str()});
}

void RuxTableReceiver::receiveShot(const RuxShotBody& body)
{
   if (!finite(body.angle) || !finite(body.power) || !finite(body.english))
      return reportNotFinite("PacketShot");
   // Both variables are set before the script call, so ruxOnShotUpdate can already read the new
   // power and english.
   Con::setFloatVariable("$cuePower", body.power);
   setEnglish(body.english);
   RuxNet::callScript("ruxOnShotUpdate", {formatG(body.angle).c_str()});
}

void RuxTableReceiver::receiveCollisions(const RuxCollisionRecord& record)
{
   if (!finite(record.stateA) || !finite(record.stateB) || !finite(record.contactX) || !finite(record.contactY))
      return reportNotFinite("PacketCollisions");
   RuxNet::applyCollisions(record);
}

void RuxTableReceiver::receiveBallUpdate(const RuxBallUpdateBody& body)
{
   // Entries stand alone: a skipped one does not stop the rest, and the script is told once after
   // the loop, even if nothing changed.
   for (const RuxBallUpdateEntry& entry : body.balls)
   {
      m2dPoolBall* ball = RuxNet::findTableBall(entry.name);
      if (!ball)
      {
         reportUnknownName("ball", entry.name);
         continue;
      }
      if (entry.pocketed)
      {
         // A repeated update for a ball already pocketed must not add it to the tray twice. The
         // position of a pocketed entry is neither tested nor used.
         if (!ball->isPocketed())
         {
            ball->setPocketed(true);
            Con::evaluatef("Tray.addBall(%s);", ball->getIdString());
         }
         continue;
      }
      if (!finite(entry.position))
      {
         reportNotFinite(entry.name);
         continue;
      }
      // The tray's script may delete the ball.
      SimObjectPtr<m2dPoolBall> kept = ball;
      takeOutOfTray(*ball);
      if (!kept)
         continue;
      ball->setPosition(m2dVector(entry.position));
      ball->setAtRest();
   }
   RuxNet::callScript("ruxOnBallUpdate");
}

void RuxTableReceiver::receiveBallInHandMove(const RuxBallInHandBody& body)
{
   if (!finite(body.position))
      return reportNotFinite("PacketBallHandM");
   // Called for its effect on the tray. The result is not needed, and the script gets the position
   // even when there is no cue ball.
   cueBallInHand();
   char position[64];
   std::snprintf(position, sizeof(position), "%f %f", double(body.position.x), double(body.position.y));
   // The script moves the ball.
   RuxNet::callScript("ruxOnBiHMoveUpdate", {position});
}

void RuxTableReceiver::receiveBallInHandPlace(const RuxBallInHandBody& body)
{
   if (!finite(body.position))
      return reportNotFinite("PacketBallHandP");
   SimObjectPtr<m2dPoolBall> cueBall = cueBallInHand();
   // Unlike the move packet, the position is set here and the script function gets no arguments.
   if (cueBall)
      cueBall->setPosition(m2dVector(body.position));
   RuxNet::callScript("ruxOnBiHPlaceUpdate");
}

void RuxTableReceiver::receiveCalledShot(const RuxCalledShotBody& body)
{
   // Both ids are copied, so neither text depends on the storage behind getIdString when the
   // script runs.
   const std::string ball = idOrNone(body.ball);
   const std::string pocket = idOrNone(body.pocket);
   RuxNet::callScript("ruxOnCalledUpdate", {ball.c_str(), pocket.c_str()});
}

void RuxTableReceiver::receiveCommand(const RuxCommandBody& body)
{
   RuxNet::callScript("ruxOnCommand", {body.text.c_str()});
}

void RuxTableReceiver::receiveShotStats(const RuxShotStatsBody& body)
{
   if (SimObject* stats = RuxNet::findShotStatsObject())
      RuxNet::setShotStats(*stats, body);
}

namespace RuxNet
{
void applyCollisions(const RuxCollisionRecord& record)
{
   SimObjectPtr<m2dSceneObject> a = findTableObject(record.stateA.name);
   SimObjectPtr<m2dSceneObject> b = findTableObject(record.stateB.name);
   // Both objects are needed. If both are missing, only the first name is reported.
   if (!a || !b)
   {
      reportUnknownName("object", !a ? record.stateA.name : record.stateB.name);
      return;
   }
   // The replayed contacts must not run the guide's prediction; its own state is kept.
   SimObjectPtr<m2dPoolPrediction> guide = findTable()->getPrediction();
   const bool guideActive = guide && guide->isActive();
   if (guide)
      guide->setActive(false);
   else
      Con::warnf("net: ...the table has no aiming guide to keep out of the replay");
   m2dPoolBall* ballA = dynamic_cast<m2dPoolBall*>(a.getObject());
   if (ballA && record.stateA.isBall)
   {
      // Only a ball with a collision callback gets the contact reported; its received state is
      // applied either way, after the report, so it has the last word.
      if (ballA->getCollisionCallback())
      {
         m2dCollisionStatus status;
         status.sourceObject = a;
         status.targetObject = b;
         status.sourcePhysics = &a->getPhysics();
         status.targetPhysics = &b->getPhysics();
         status.contactCount = 1;
         status.sourceContacts[0] = m2dVector(record.contactX, record.contactY);
         ballA->reportCollision(b, status);
      }
      // The report's script calls may have deleted either side.
      if (a)
         ballA->applyNetState(record.stateA);
   }
   // If the report deleted this object, getObject() gives null, the cast gives null as well and
   // the state is skipped.
   if (m2dPoolBall* ballB = dynamic_cast<m2dPoolBall*>(b.getObject()); ballB && record.stateB.isBall)
      ballB->applyNetState(record.stateB);
   // Tested again because the guide may have gone during the report. It returns to its earlier
   // setting, so a guide that was off stays off.
   if (guide)
      guide->setActive(guideActive);
}
} // namespace RuxNet
