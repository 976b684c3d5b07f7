#pragma once
// m2dPoolPrediction: the aiming guide. While a player aims it predicts where the cue
// ball goes: its path to the first object it meets, its path after that contact and,
// when it meets a ball, the struck ball's path. A linear guess casts straight lines and
// reflects them; a simulated one runs the real balls through their motion model and
// contact response for up to 10 s and puts them back. The pool scene graph that links
// the guide calls update() before it draws a frame and render() after each layer.
#include "pool/guide/m2dPoolPath.h"
#include "pool/guide/m2dPoolPredictionDatablock.h"
#include "M2d/scene/m2dVector.h"
#include "console/objects/simObject.h"
#include "core/color.h"
#include "core/tVector.h"
#include "math/mRect.h"

class m2dPoolBall;
class m2dPoolBallSnapshot;
class m2dPoolSceneGraph;
class m2dSceneObject;
struct m2dSceneStats;

class m2dPoolPrediction : public SimObject
{
   typedef SimObject Parent;

public:
   m2dPoolPrediction() = default;

   /// Warns about an unusable configuration; registers in any case.
   bool onAdd() override;
   void onRemove() override;
   static void initPersistFields();

   /// One prediction, when enabled and active. The balls it moves are put back before
   /// it returns, whatever way it returns.
   void update();
   /// Draws the arrows and pulses after the layers the configuration names
   /// (m2dPoolPredictionRender.cpp).
   void render(const RectF& view, U32 layer, m2dSceneStats& stats, F32 sceneTime);
   /// Whether render draws after that layer: the cue ball's or the target's.
   bool drawsAfterLayer(U32 layer) const;

   /// The configuration when it is a usable guide datablock, else null: a guide
   /// without one predicts and draws nothing.
   m2dPoolPredictionDatablock* getUsableConfig() const;

   bool isEnabled() const { return mEnabled; }
   void setEnabled(bool enabled) { mEnabled = enabled; }
   bool isActive() const { return mActive; }
   void setActive(bool active) { mActive = active; }
   bool isLinear() const { return mLinear; }
   void setLinear(bool linear) { mLinear = linear; }
   /// Set while a prediction moves the real balls: their contacts report nothing.
   bool isSimulating() const { return mSimulating; }
   bool getDrawCueArrow() const { return mDrawCueArrow; }
   bool getDrawReboundArrow() const { return mDrawReboundArrow; }
   bool getDrawTargetArrow() const { return mDrawTargetArrow; }
   void setDrawArrows(bool cue, bool rebound, bool target)
   {
      mDrawCueArrow = cue;
      mDrawReboundArrow = rebound;
      mDrawTargetArrow = target;
   }
   F32 getReboundArrowLength() const { return mReboundArrowLength; }
   const ColorF& getArrowColor() const { return mArrowColor; }

   /// The pool scene graph that linked the guide, if it still exists.
   m2dPoolSceneGraph* getSceneGraph() const;
   void setSceneGraph(m2dPoolSceneGraph* graph);

   // ---- What the last prediction found, and what the drawing reads ----------------
   /// The first object the cue ball meets; null when none.
   m2dSceneObject* getHitObject() const;
   /// Where the cue ball stands when it meets the hit object.
   const Point2F& getHitPosition() const { return mHitPosition; }
   /// Simulated seconds to the first contact (1e11 until a simulated one is found).
   F32 getCueHitTime() const { return mCueHitTime; }
   /// The paths to draw: the cue ball's, and the struck ball's or null; both null
   /// while nothing is predicted.
   const m2dPoolPath* getDrawnCuePath() const { return mDrawnCuePath; }
   const m2dPoolPath* getDrawnTargetPath() const { return mDrawnTargetPath; }
   m2dPoolPath& getCuePath() { return mCuePath; }
   m2dPoolPath& getTargetPath() { return mTargetPath; }
   /// The cue ball left the table's bounds in the last simulated prediction.
   bool isCuePathOffTable() const { return mCuePathOffTable; }
   /// Scene times at which the drawing's pulses set off.
   Vector<F32>& getPulseStartTimes() { return mPulseStartTimes; }

   /// The table's bounds: from $tableTopSize and $tablePosition at first use, then kept.
   struct TableBounds
   {
      m2dVector lo;
      m2dVector hi;
   };
   static const TableBounds& getTableBounds();
   /// Forgets the shared cue ball and the table bounds (tests, whose console starts
   /// afresh).
   static void resetSharedForTests();

   DECLARE_CONOBJECT(m2dPoolPrediction);

private:
   /// The first hit of a ball cast for 1 s along its velocity.
   struct CastHit
   {
      bool hit = false;
      m2dSceneObject* object = nullptr;
      m2dPoolBall* ball = nullptr;
      bool pocket = false;
      m2dVector point;
      m2dVector normal;
      m2dVector objectPosition;
   };
   CastHit castShot(m2dPoolBall& ball) const;
   /// How far the ball gets from its probe start along u before it meets something,
   /// within the configured limits; the ball is put back.
   F32 probeLength(m2dPoolBall& ball, const m2dVector& u, const m2dVector& from, const m2dVector& to, F32 speed,
                   F32 extra, const m2dPoolPredictionDatablock& config) const;

   /// How a prediction ended.
   enum class Outcome
   {
      /// Script deleted the cue ball or the guide: nothing to draw.
      Abandoned,
      CuePathOnly,
      WithTargetPath,
   };
   /// Both evaluate "setupCueballForShot();" and fill the paths. The balls they move
   /// are put back by update(); a struck ball is captured in `struck` first.
   Outcome predictLinear(m2dPoolBall& cueBall, const m2dPoolPredictionDatablock& config, m2dPoolBallSnapshot& struck);
   Outcome predictSimulated(m2dPoolBall& cueBall, const m2dPoolPredictionDatablock& config,
                            m2dPoolBallSnapshot& struck);
   /// Runs the ball on without contacts and records where it goes, up to
   /// reboundArrowLength; only its velocity and spin change.
   void tracePath(m2dPoolBall& ball, m2dPoolPath& path, const m2dPoolPredictionDatablock& config);
   /// Evaluates "setupCueballForShot();"; false when that deleted the guide or the
   /// cue ball.
   bool setupShot(const SimObjectPtr<m2dPoolBall>& cueBall);

   /// Moves the ball and lets its scene's container know, so that casts search around it.
   static void placeBall(m2dPoolBall& ball, const m2dVector& position);
   /// The shared cue ball, looked up by the name "cueball" while there is none.
   static m2dPoolBall* findCueBall();

   // Weak, as script may delete either; kept as plain objects, cast on reading.
   SimObjectPtr<SimObject> mSceneGraph;
   F32 mReboundArrowLength = 10.0f;
   ColorF mArrowColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   bool mEnabled = true;
   bool mActive = true;
   bool mLinear = false;
   bool mSimulating = false;
   bool mDrawCueArrow = true;
   bool mDrawReboundArrow = true;
   bool mDrawTargetArrow = true;
   Vector<F32> mPulseStartTimes;

   SimObjectPtr<SimObject> mHitObject;
   Point2F mHitPosition = {0.0f, 0.0f};
   F32 mCueHitTime = 0.0f;
   bool mCuePathOffTable = false;
   m2dPoolPath mCuePath;
   m2dPoolPath mTargetPath;
   const m2dPoolPath* mDrawnCuePath = nullptr;
   const m2dPoolPath* mDrawnTargetPath = nullptr;

   SimObjectPtr<m2dBaseDatablock> mConfig;
};
