// The aiming guide's life, its script fields, the shared cue ball and table bounds,
// and the frame's prediction with the balls put back on every way out.
#include "pool/guide/m2dPoolPrediction.h"

#include "pool/balls/m2dPoolBall.h"
#include "pool/balls/m2dPoolBallSnapshot.h"
#include "pool/table/m2dPoolSceneGraph.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

IMPLEMENT_CONOBJECT(m2dPoolPrediction);

namespace
{
// Becomes null by itself when the ball is deleted, which makes findCueBall look it up again.
SimObjectPtr<m2dPoolBall> gCueBall;
bool gTableBoundsKnown = false;
m2dPoolPrediction::TableBounds gTableBounds;

/// The first two elements of a variable's "w h" or "x y", or none when it is empty.
bool readPair(const char* variable, m2dVector& out)
{
   const char* text = Con::getVariable(variable);
   if (!text || !*text)
      return false;
   out = m2dVector(m2dGetStringElementF32(text, 0), m2dGetStringElementF32(text, 1));
   return true;
}

/// Puts the balls a prediction moved back as they were, however it ends.
struct PutBack
{
   m2dPoolBallSnapshot cueBall;
   m2dPoolBallSnapshot struckBall;
   ~PutBack()
   {
      // Undone in the reverse order of capture: the cue ball is captured first, the struck ball
      // during the prediction.
      struckBall.restore();
      cueBall.restore();
   }
};
} // namespace

void m2dPoolPrediction::initPersistFields()
{
   Parent::initPersistFields();
   m2dBaseDatablock::registerDatablockPtrType();
   addField("reboundArrowLength", TypeF32, Offset(mReboundArrowLength, m2dPoolPrediction));
   addField("arrowColor", TypeColorF, Offset(mArrowColor, m2dPoolPrediction));
   addField("config", Typem2dDatablockPtr, Offset(mConfig, m2dPoolPrediction));
}

bool m2dPoolPrediction::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Warns only when a configuration is set but unusable; a guide with none registers silently.
   if (mConfig && !getUsableConfig())
      Con::warnf("m2dPoolPrediction::onAdd() - m2dPoolPrediction Datablock is invalid! (%s)", getIdString());
   return true;
}

void m2dPoolPrediction::onRemove()
{
   mHitObject = nullptr;
   mDrawnCuePath = nullptr;
   mDrawnTargetPath = nullptr;
   Parent::onRemove();
}

m2dPoolPredictionDatablock* m2dPoolPrediction::getUsableConfig() const
{
   // The field can hold other kinds of datablock, so the type is checked here as well as
   // usability.
   m2dPoolPredictionDatablock* config = dynamic_cast<m2dPoolPredictionDatablock*>(mConfig.getObject());
   return config && config->isUsable() ? config : nullptr;
}

m2dPoolSceneGraph* m2dPoolPrediction::getSceneGraph() const
{
   // The static cast relies on setSceneGraph accepting nothing but an m2dPoolSceneGraph.
   return static_cast<m2dPoolSceneGraph*>(mSceneGraph.getObject());
}

void m2dPoolPrediction::setSceneGraph(m2dPoolSceneGraph* graph)
{
   mSceneGraph = graph;
}

m2dSceneObject* m2dPoolPrediction::getHitObject() const
{
   return static_cast<m2dSceneObject*>(mHitObject.getObject());
}

const m2dPoolPrediction::TableBounds& m2dPoolPrediction::getTableBounds()
{
   if (gTableBoundsKnown)
      return gTableBounds;
   // Set before the variables are read, so the defaults are kept as well: both variables must be
   // in place before the first call.
   gTableBoundsKnown = true;
   gTableBounds = {m2dVector(-100.0f, -100.0f), m2dVector(100.0f, 100.0f)};
   m2dVector size;
   if (readPair("$tableTopSize", size))
   {
      // Each axis is handled alone, and a zero keeps its default of -100 to 100. A size of "80 40"
      // gives x -40 to 40 and y -20 to 20; a position of "10 0" then shifts x to -30 to 50 and
      // leaves y.
      if (size.x != 0.0f)
      {
         gTableBounds.lo.x = -size.x / 2.0f;
         gTableBounds.hi.x = size.x / 2.0f;
      }
      if (size.y != 0.0f)
      {
         gTableBounds.lo.y = -size.y / 2.0f;
         gTableBounds.hi.y = size.y / 2.0f;
      }
   }
   m2dVector position;
   if (readPair("$tablePosition", position))
   {
      if (position.x != 0.0f)
      {
         gTableBounds.lo.x += position.x;
         gTableBounds.hi.x += position.x;
      }
      if (position.y != 0.0f)
      {
         gTableBounds.lo.y += position.y;
         gTableBounds.hi.y += position.y;
      }
   }
   return gTableBounds;
}

void m2dPoolPrediction::resetSharedForTests()
{
   gCueBall = nullptr;
   // Clearing the flag is enough, as the next getTableBounds starts again from the defaults.
   gTableBoundsKnown = false;
}

m2dPoolBall* m2dPoolPrediction::findCueBall()
{
   // An object named "cueball" of another class gives null here, and the lookup is repeated on the
   // next call.
   if (gCueBall.isNull())
      gCueBall = dynamic_cast<m2dPoolBall*>(Sim::findObject("cueball"));
   return gCueBall;
}

void m2dPoolPrediction::placeBall(m2dPoolBall& ball, const m2dVector& position)
{
   ball.setPosition(position);
   ball.updateSpatialConfig(false);
}

bool m2dPoolPrediction::setupShot(const SimObjectPtr<m2dPoolBall>& cueBall)
{
   // This weak pointer lives on the stack, so it can still be read if the script deletes the
   // guide. The cue ball comes as a reference to a weak pointer for the same reason: the caller's
   // own pointer shows the deletion.
   SimObjectPtr<m2dPoolPrediction> self(this);
   Con::evaluate("setupCueballForShot();");
   return !self.isNull() && !cueBall.isNull();
}

void m2dPoolPrediction::update()
{
   if (!mEnabled || !mActive)
      return;
   m2dPoolBall* cueBall = findCueBall();
   // The previous results are dropped before the checks below, so a missing cue ball or
   // configuration leaves no old path to draw.
   mHitObject = nullptr;
   mDrawnCuePath = nullptr;
   mDrawnTargetPath = nullptr;
   const m2dPoolPredictionDatablock* config = getUsableConfig();
   if (!cueBall || !config)
      return;

   SimObjectPtr<m2dPoolPrediction> self(this);
   Outcome outcome;
   {
      // The inner block makes the balls go back before anything after it runs, including the
      // PoolCue script. PutBack touches no member of the guide, so it works even if the guide was
      // deleted, and mSimulating is still set while the balls are restored.
      PutBack putBack;
      putBack.cueBall.capture(cueBall);
      mSimulating = true;
      outcome = mLinear ? predictLinear(*cueBall, *config, putBack.struckBall)
                        : predictSimulated(*cueBall, *config, putBack.struckBall);
   }
   // Script run by the prediction may have deleted the guide.
   if (self.isNull())
      return;
   mSimulating = false;
   if (outcome == Outcome::Abandoned)
      return;
   // These point into the guide itself, so they stay valid only as long as it lives.
   mDrawnCuePath = &mCuePath;
   if (outcome == Outcome::WithTargetPath)
      mDrawnTargetPath = &mTargetPath;
   // Comes last, once the drawn paths are set and the balls are back, so the script sees the
   // finished prediction; no member is touched after it.
   Con::evaluate("PoolCue.updateHelper();");
}
