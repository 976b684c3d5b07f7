/*
 * Keeps the shared shot state in step with this table and drives its aiming guide. startShot and
 * endShot write gPoolFrame, while mShotRunning remembers that the shot belongs to this graph. A
 * linked guide is updated before every frame, but renders only while enabled and active.
 */
#include "pool/table/m2dPoolSceneGraph.h"

#include "console/console.h"
#include "console/consoleTypes.h"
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
   // Only the graph that has a shot running resets the shared state, so removing an idle table
   // leaves another's shot alone.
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

bool m2dPoolSceneGraph::drawsAfterLayer(U32 layer) const
{
   const m2dPoolPrediction* prediction = mPrediction;
   return prediction && prediction->isEnabled() && prediction->isActive() && prediction->drawsAfterLayer(layer);
}

// The prediction must not be null, as it is dereferenced to link it back.
void m2dPoolSceneGraph::setPrediction(m2dPoolPrediction* prediction)
{
   mPrediction = prediction;
   prediction->setSceneGraph(this);
}
