#pragma once
// m2dPoolSceneGraph: the pool table's scene graph. It can be linked to one aiming
// guide: before it draws a frame the guide predicts the shot, and after each layer the
// guide draws its arrows on the layers it names. The pool balls' contact response asks
// it whether the guide is running a prediction on them. The game's scripts tell it when
// a shot starts and ends (the state the balls' contact reports and sounds follow).
#include "M2d/scene/m2dSceneGraph.h"
#include "pool/guide/m2dPoolPrediction.h"

class m2dPoolSceneGraph : public m2dSceneGraph
{
   typedef m2dSceneGraph Parent;

public:
   /// Binds the cue controls' script variables.
   static void consoleInit();
   void onRemove() override;

   void onPreRenderScene(const RectF& view, U32 layerMask, U32 groupMask, m2dSceneStats& stats) override;
   void onLayerRendered(const RectF& view, U32 layer, m2dSceneStats& stats) override;
   /// The aiming guide draws after its two layers while it is shown.
   bool drawsAfterLayer(U32 layer) const override;

   /// Links the guide, which records this graph as its own.
   void setPrediction(m2dPoolPrediction* prediction);
   /// The linked guide while it exists: a deleted guide leaves the graph a plain one.
   m2dPoolPrediction* getPrediction() const { return mPrediction; }

   /// A shot starts (the break or not): the balls report their contacts until it ends.
   void startShot(bool breakShot);
   /// The shot ends; also when the table goes away during its shot.
   void endShot();
   bool isShotRunning() const { return mShotRunning; }

   DECLARE_CONOBJECT(m2dPoolSceneGraph);

private:
   SimObjectPtr<m2dPoolPrediction> mPrediction;
   bool mShotRunning = false;
};
