#include "pool/table/m2dPoolSceneGraph.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"
#include "pool/table/m2dPoolFrame.h"

IMPLEMENT_CONOBJECT(m2dPoolSceneGraph);

void m2dPoolSceneGraph::consoleInit()
{
   Con::addVariable("cueAngle", TypeF32, &gPoolFrame.cueAngle);
   Con::addVariable("cueEnglish", TypePoint2F, &gPoolFrame.cueEnglish);
   Con::addVariable("cuePower", TypeF32, &gPoolFrame.cuePower);
}

void m2dPoolSceneGraph::onRemove()
{
   if (mShotRunning)
      endShot();
   Parent::onRemove();
}

void m2dPoolSceneGraph::startShot(bool breakShot)
{
   mShotRunning = true;
   gPoolFrame.inPlay = true;
   gPoolFrame.breakShot = breakShot;
   gPoolFrame.cueBallHitBall = false;
}

void m2dPoolSceneGraph::endShot()
{
   mShotRunning = false;
   gPoolFrame.inPlay = false;
   gPoolFrame.breakShot = false;
   gPoolFrame.cueBallHitBall = false;
}

void m2dPoolSceneGraph::onPreRenderScene(const RectF&, U32, U32, m2dSceneStats&)
{
   if (m2dPoolPrediction* prediction = mPrediction)
      prediction->update();
}

void m2dPoolSceneGraph::onLayerRendered(const RectF& view, U32 layer, m2dSceneStats& stats)
{
   m2dPoolPrediction* prediction = mPrediction;
   if (prediction && prediction->isEnabled() && prediction->isActive())
      prediction->render(view, layer, stats, getSceneTime());
}

void m2dPoolSceneGraph::setPrediction(m2dPoolPrediction* prediction)
{
   mPrediction = prediction;
   prediction->setSceneGraph(this);
}

ConsoleMethod(m2dPoolSceneGraph, setPrediction, void, 3, 3, "(prediction) - Set a prediction object.")
{
   // By id only: a name reads as id 0, which finds nothing and changes nothing.
   const SimObjectId id = SimObjectId(scriptAtoi(argv[2]));
   if (m2dPoolPrediction* prediction = dynamic_cast<m2dPoolPrediction*>(Sim::findObject(id)))
      object->setPrediction(prediction);
}

ConsoleMethod(m2dPoolSceneGraph, startShot, void, 3, 3, "(breakShot) - A shot starts: the balls report their contacts until endShot.")
{
   object->startShot(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolSceneGraph, endShot, void, 2, 2, "() - The shot has ended.")
{
   object->endShot();
}

ConsoleMethod(m2dPoolSceneGraph, isShotRunning, bool, 2, 2, "() - Whether a shot runs on this table.")
{
   return object->isShotRunning();
}
