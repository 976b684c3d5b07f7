#include "pool/table/m2dPoolSceneGraph.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/scriptConversions.h"

IMPLEMENT_CONOBJECT(m2dPoolSceneGraph);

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
