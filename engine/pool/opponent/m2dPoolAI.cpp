// The computer opponent's table model: its configuration, the lists the script
// builds, the shot records and the diagnostic listings.
#include "pool/opponent/m2dPoolAI.h"

#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/scriptConversions.h"

IMPLEMENT_CONOBJECT(m2dPoolAI);

void m2dPoolAI::initPersistFields()
{
   // The base object's "config" is the one script sets; a second field of that name
   // would shadow it, so the opponent's typed view stays out of the field list.
   Parent::initPersistFields();
}

void m2dPoolAI::applyDatablock()
{
   Parent::applyDatablock();
   // The opponent sits in the table's scene but is nothing on the table: the casts of
   // its own searches meet every object that is not suppressed.
   setCollisionSuppress(true);
   mConfig = m2dUsableDatablock<m2dPoolAIDatablock>(getConfigDatablock());
   // Only a datablock that is set but unusable is reported here; having none at all stays quiet
   // until a method asks for it by name.
   if (!mConfig && getConfigDatablock())
      Con::warnf("m2dPoolAI::onAdd() - m2dPoolAI Datablock is invalid! (%s)", getIdString());
}

m2dPoolAIDatablock* m2dPoolAI::getAIConfig(const char* method) const
{
   // Checked again on every call, since the datablock may have changed or gone since
   // applyDatablock stored it. Callers that pass no method name get null without a warning.
   m2dPoolAIDatablock* config = m2dUsableDatablock<m2dPoolAIDatablock>(mConfig);
   if (!config && method)
      Con::warnf("m2dPoolAI::%s - no valid m2dPoolAI datablock!", method);
   return config;
}

bool m2dPoolAI::appendIds(Vector<S32>& list, const char* text)
{
   const U32 count = m2dGetStringElementCount(text);
   // Adds to whatever the list already holds and keeps duplicates: "11 12" followed by "12" leaves
   // 11, 12, 12.
   for (U32 i = 0; i < count; ++i)
      list.push_back(scriptAtoi(m2dGetStringElement(text, i)));
   return count > 0;
}

PoolAIPocket* m2dPoolAI::findPocket(S32 id)
{
   for (PoolAIPocket& pocket : mPockets)
      if (pocket.id == id)
         return &pocket;
   return nullptr;
}

PoolAIPocket& m2dPoolAI::addPocket(S32 id)
{
   if (PoolAIPocket* known = findPocket(id))
      return *known;
   // The returned reference points into the vector's storage, so it must not be kept across
   // another addPocket, which may move the records.
   mPockets.push_back(PoolAIPocket());
   mPockets.last().id = id;
   return mPockets.last();
}

void m2dPoolAI::addTarget(S32 pocket, const Point2F& target)
{
   addPocket(pocket).targets.push_back(target);
}

PoolAIShot* m2dPoolAI::requireSelectedShot()
{
   PoolAIShot* shot = getSelectedShot();
   const m2dPoolAIDatablock* config = getAIConfig();
   if (!shot && config && config->mDebug)
   {
      Con::printf("no shot has been selected");
      Con::printf("selected shot not defined");
   }
   return shot;
}

// Takes the shot by value and completes the copy. The id is the index the shot will get: with
// three shots listed it is 3, and if the cut angle is too wide nothing is added and the next shot
// gets 3 again. Ids match indexes as long as single shots are not removed.
void m2dPoolAI::addShot(PoolAIShot shot, F32 maxCutAngle)
{
   shot.id = S32(mShots.size());
   shot.totalDistance = shot.distanceA + shot.distanceB;
   shot.safe = mSafeSearch;
   // A cut angle that is not a number counts as too wide.
   if (shot.cutAngle <= maxCutAngle)
      mShots.push_back(shot);
}

void m2dPoolAI::clearShotList()
{
   mShots.clear();
   // The selection is an index into the list just emptied; left alone, it would make
   // getSelectedShot read past the end.
   mSelected = -1;
}

void m2dPoolAI::printBallList(bool valid) const
{
   const Vector<S32>& list = valid ? mValidBallList : mBallList;
   const m2dPoolAIDatablock* config = getAIConfig();
   if (list.empty())
   {
      // The same line is printed whichever of the two lists is empty.
      Con::printf("m2dPoolAI no valid balls");
      return;
   }
   if (valid || (config && config->mDebug))
      Con::printf("m2dPoolAI valid ball stuff:");
   // Ids that no longer name a scene object are passed over without a message.
   for (S32 id : list)
      if (const m2dSceneObject* ball = dynamic_cast<m2dSceneObject*>(Sim::findObject(SimObjectId(id))))
         Con::printf("Ball position: %f %f", ball->getPosition().x, ball->getPosition().y);
}

void m2dPoolAI::printPocketList() const
{
   if (mPockets.empty())
   {
      Con::printf("m2dPoolAI no pockets!");
      return;
   }
   Con::printf("m2dPoolAI pocket ids:");
   for (const PoolAIPocket& pocket : mPockets)
   {
      if (pocket.targets.empty())
      {
         Con::printf("m2dPoolAI pocket has no targets");
         continue;
      }
      Con::printf("Pocket %d has ids:", pocket.id);
      for (const Point2F& target : pocket.targets)
         Con::printf("%f %f", target.x, target.y);
   }
}

void m2dPoolAI::printShotReport(const PoolAIShot& shot) const
{
   Con::printf("----------------------------");
   Con::printf("shot info");
   Con::printf("shot id %d", shot.id);
   // A safe shot is listed without its cut angle and distance.
   if (shot.safe)
      Con::printf("safe shot");
   else
   {
      Con::printf("angle difference %f", shot.cutAngle);
      Con::printf("shot distance %f", shot.totalDistance);
   }
   Con::printf("shot angle %f", shot.heading);
   static const char* const TypeLines[] = {
      "shot type: straight shot",
      "shot type: bank shot",
      "shot type: combo straight shot",
      "shot type: combo bank shot",
   };
   // The range test guards the array index: Bank is 2 and reads entry 1, while a type outside the
   // enum prints no line. The texts must stay in the order of the enum.
   if (shot.shotType >= PoolAIShot::Straight && shot.shotType <= PoolAIShot::ComboBank)
      Con::printf("%s", TypeLines[shot.shotType - PoolAIShot::Straight]);
   Con::printf("target ball id: %d collision object id: %d", shot.ball, shot.firstHit);
   Con::printf("----------------------------");
}

void m2dPoolAI::printShotList() const
{
   Con::printf("------------------------");
   Con::printf("list of found shots:");
   for (const PoolAIShot& shot : mShots)
      printShotReport(shot);
}

void m2dPoolAI::printShotInfo() const
{
   // With no selection (-1) nothing is printed, not even the debug lines of requireSelectedShot.
   if (mSelected >= 0)
      printShotReport(mShots[mSelected]);
}
