#pragma once
// m2dPoolBall: a scene object that is a pool ball. Beside its planar state it carries
// a 3D ball state (spin, the cue's english, a motion state and an orientation for
// drawing) and steps in the scene's fixed steps only: it slides, rolls and curves by
// its own friction model (m2dPoolBallMotion.cpp), answers contacts with balls and
// cushions by its own response (m2dPoolBallCollision.cpp) and reports them as sounds
// and script calls (m2dPoolBallReport.cpp, m2dPoolBallSounds.cpp). A ball that touches
// a pocket is taken over the lip, through the drop circle and round the pocket by the
// pocketing animation (m2dPoolBallPocketing.cpp).
//
// The 3D frame: x along the table's x, y vertical, z along the table's y.
// A ball without a usable m2dPoolBallDatablock stays out of the simulation.
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "pool/balls/m2dPoolBallDatablock.h"
#include "pool/balls/m2dPoolBallGlobals.h"
#include "pool/balls/m2dPoolBallLook.h"
#include "pool/balls/m2dSphereCache.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/files/m2dStreamScheme.h"
#include "math/mQuat.h"
#include "vgx/gTexManager.h"

#include <memory>
#include <optional>

class AudioProfile;
class m2dImageMapAtlas;
class m2dImageMapQuadList;
class m2dSceneWindow;
struct RuxBallState;

class m2dPoolBall : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   /// How the ball moves; 0 is classified again at the next step.
   enum MotionState : S32
   {
      Unclassified = 0,
      Sliding = 1,
      Rolling = 2,
      EnglishCurve = 3,
   };

   /// Bits of the type mask that say what a contact partner is.
   enum PartnerType : U32
   {
      BallType = 1,
      RailType = 2,
      PocketType = 4,
      TrayType = 8,
   };

   /// Where a ball is in its pocketing animation.
   enum PocketingPhase : S32
   {
      NotPocketing = 0,
      /// Rolling towards the drop circle; the ordinary motion still moves it.
      Approaching = 1,
      /// Dropped: bouncing inside the drop circle while it sinks.
      FallingIn = 2,
      CirclingRim = 3,
      /// Sent out along the pocket's inward direction for script to collect.
      Finished = 4,
   };

   /// The overlay layers of the drawing.
   enum Layer : U32
   {
      ShadowLayer = 0,
      ShadingLayer = 1,
      EnvOverlayLayer = 2,
      SpecularLayer = 3,
      PocketingShadowLayer = 4,
      NumberLayer = 5,
      LayerCount = 6,
   };

   /// The fastest a ball goes: at 62.5 steps a second it then moves 4 units a step, no
   /// more than a pocket is wide, so a pocket's lip is met in some step. Faster, a ball
   /// could cross a pocket's mouth between two steps and leave the table.
   static constexpr F32 MaxSpeed = 250.0f;

   m2dPoolBall();
   ~m2dPoolBall() override;

   /// The object as a pool ball when its type mask says it is one and it is one.
   static m2dPoolBall* asBall(m2dSceneObject* object);
   /// A tray boundary: the tray bit without the ball, rail or pocket bits.
   static bool isTray(U32 type) { return (type & TrayType) && !(type & (BallType | RailType | PocketType)); }
   /// The object's "ballType" field names the cue ball.
   static bool isCueBall(SimObject* object);

   bool onAdd() override;
   static void initPersistFields();
   /// Binds the drawing's script variables ($debugAlphaRamp, $xFoo, $yFoo, $zFoo).
   static void consoleInit();

   void applyDatablock() override;
   /// Nothing: the ball's contacts are all met within its step.
   bool checkCollisions(F32 elapsed, m2dCollisionStatus& status, m2dSceneStats& stats) override;
   void resolveCollision(m2dCollisionStatus& status, m2dSceneStats& stats) override;
   void interpolateRemainder(F32 sceneTime, F32 leftover, m2dSceneStats& stats) override;
   void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats) override;
   /// Every contact of the step in the order of its time, each met where the swept
   /// path reaches it, the step's time going on after it: no part of a step is moved
   /// unswept, so nothing a ball bounces towards is passed through.
   void integrateWithCollisions(F32 elapsed, m2dSceneStats& stats) override;
   bool hasUnderlay() override { return true; }
   /// The shadow, under every layer from 18 up.
   void renderUnderlay() override;
   /// The lit sphere, then the overlays, then the base's debug drawing.
   void renderObject(const RectF& view, const RectF& clip) override;
   /// Balls drawn side by side bind each overlay's texture once for all of them: their
   /// draws go in passes, every sphere of a pass first, then each overlay over the balls
   /// of its pass. A draw that would meet a draw of a ball before it (where the overlay's
   /// image is not transparent) goes in a later pass than that one, so the picture is
   /// the one drawn ball by ball.
   const void* getRenderRunKey() override;
   void renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view) override;
   void renderUnderlayRun(m2dSceneObject* const* objects, U32 count) override;
   /// The ball's block "2DPB" follows the scene object's; its 3D state is not kept.
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;

   /// The configuration when it is a usable pool-ball datablock, else null.
   m2dPoolBallDatablock* getUsableConfig() const
   {
      m2dPoolBallDatablock* config = mConfig;
      return config && config->isUsable() ? config : nullptr;
   }

   // ---- Motion (m2dPoolBallMotion.cpp) ---------------------------------------------
   /// Advances spin, velocity and motion state by dt; the position is the step's.
   void updateMotion(F32 dt);
   /// Feeds the frame's rolling speed to the rolling sound.
   void noteRollingSpeed() const;
   /// No planar speed and no planar turning.
   bool isAtRest() const;

   // ---- Contacts (m2dPoolBallCollision.cpp, m2dPoolBallReport.cpp) -------------------
   /// The local report and the online hand-off of a contact this ball took part in.
   void dispatchCollision(m2dCollisionStatus& status);
   /// Sounds, shot statistics and tray stops of a contact with the partner.
   void reportCollision(m2dSceneObject* partner, const m2dCollisionStatus& status);
   /// A state received from the shooter's side; the ball is drawn there at once.
   void applyNetState(const RuxBallState& state);
   /// The cue ball carries on after its impact by $Tweak::CueballFollowThrough.
   static void applyFollowThrough(m2dPoolBall* ball, const m2dVector& velocityBefore);

   /// Binds the variables the contact code reads the first time (taking their values
   /// then, undefined as 0) and follows the shot-statistics id to its object.
   static const m2dPoolBallGlobals& bindGlobals();
   /// Unbound again, everything 0 (tests, whose console starts afresh).
   static void resetGlobalsForTests();

   // ---- Sounds of the frame (m2dPoolBallSounds.cpp) ----------------------------------
   /// What the frame's contacts and rolling balls feed; each is below 0 until fed.
   enum PendingSound : U32
   {
      BallHitBallSound = 0,
      BallHitRailSound = 1,
      BallHitPocketSound = 2,
      RackBreakSound = 3,
      /// The frame's fastest rolling speed, not a gain.
      RollingSound = 4,
      PendingSoundCount = 5,
   };
   /// Before the simulation of a frame: nothing fed yet.
   static void resetPendingSounds();
   /// After the scenes stepped: the fed gains become sounds, the rolling sound follows
   /// the rolling speed.
   static void playPendingSounds();
   /// Adds to a gain (one not yet fed counts as 0).
   static void addPendingGain(PendingSound sound, F32 gain);
   static F32 getPendingGain(PendingSound sound);
   /// The rolling speed is at least `speed`.
   static void raiseRollingSpeed(F32 speed);
   /// Forgets the profiles and the rolling sound (tests).
   static void resetSoundsForTests();

   // ---- Drawing (m2dPoolBallRender.cpp) ----------------------------------------------
   /// Between its last two steps while it moves; extrapolated at rest or pocketing.
   m2dVector getDrawPosition() const;
   /// The light's effect on the ball where it is drawn (needs a usable configuration).
   m2dPoolBallLighting computeLighting(const m2dPoolBallDatablock& config) const;
   /// A resting sphere's picture added to `pictures` (the sphere's arrays and GL state
   /// being set up, `indices` as the mesh's arrays were pointed at); false when the
   /// sphere is to be drawn itself.
   bool drawRestingSphere(const m2dSphereDraw& draw, const void* indices, m2dSpherePictures& pictures);
   /// What drawing the sphere hands GL this frame.
   m2dSphereDraw sphereDraw(const m2dPoolBallDatablock& config, m2dSceneWindow& window);
   /// The sphere's triangles as `draw` places them.
   void drawSphereMesh(const m2dSphereDraw& draw, const void* indices);
   /// One overlay quad, when it shows, added to `quads`.
   void drawLayer(const m2dPoolBallDatablock& config, const m2dPoolBallLighting& lighting, U32 layer,
                  m2dImageMapQuadList& quads);
   /// The overlay's quad as drawn and its alpha, and its image map; null when the layer
   /// does not show.
   m2dImageMapDatablock* shownLayer(const m2dPoolBallDatablock& config, const m2dPoolBallLighting& lighting,
                                    U32 layer, m2dVector corners[4], F32& alpha);

   // ---- Pocketing (m2dPoolBallPocketing.cpp) -------------------------------------------
   /// The ball touched the pocket: it no longer meets group 4 (the cushions around the
   /// pockets) and heads for the drop circle. Null does nothing.
   void startPocketing(m2dSceneObject* pocket);
   /// One fixed step of the animation; true when it moved the ball and the ordinary
   /// step is skipped.
   bool updatePocketing(F32 dt);
   /// Script's end of the animation: full size and group 4 met again; the phase stays.
   void clearPocketAnimation();
   bool isPocketing() const { return mPocketing; }
   S32 getPocketingPhase() const { return mPocketingPhase; }
   /// Puts the animation in a phase (replayed states, tests).
   void setPocketingPhase(S32 phase) { mPocketingPhase = phase; }
   const m2dVector& getPocketCentre() const { return mPocketCentre; }
   /// Towards the table: one of the eight axis or diagonal unit directions (or zero).
   const m2dVector& getPocketDirection() const { return mPocketDirection; }
   /// The circle through which the ball's centre drops.
   F32 getDropRadius() const { return mDropRadius; }
   S32 getPocketId() const { return mPocketId; }
   /// 1 at full size, 0 sunk.
   F32 getDrawScale() const { return mDrawScale; }
   F32 getDrawScaleVelocity() const { return mDrawScaleVelocity; }

   // ---- Script-set state (m2dPoolBall.cpp) -------------------------------------------
   /// Spin, velocity and english 0, orientation back to its initial one.
   void resetBallMotion();
   /// English of a cue hit at angle (radians; 90° follow, 270° draw, 0° and 180° side)
   /// and length 0..1; the follow part scales with the speed the ball has now.
   void setEnglish(F32 angle, F32 length);
   /// Euler angles in radians for both the initial and the current orientation.
   void setRotation(const Point3F& angles);
   /// Loads "pool/objects/equipment/balls/<name>/<name>.<variant>.b".
   void setSkinTexture(const char* name, const char* variant);
   /// The image map of that name (none when there is none) and frame on a layer.
   void setLayerImageMap(U32 layer, const char* name, S32 frame);
   void setLayerEnabled(U32 layer, bool enabled) { mLayers[layer].enabled = enabled; }
   void setRollProfile(AudioProfile* profile);

   const Point3F& getSpin() const { return mSpin; }
   void setSpin(const Point3F& spin) { mSpin = spin; }
   const Point3F& getEnglish() const { return mEnglish; }
   void setEnglishVector(const Point3F& english) { mEnglish = english; }
   S32 getMotionState() const { return mMotionState; }
   void setMotionState(S32 state) { mMotionState = state; }
   bool isPocketed() const { return mPocketed; }
   void setPocketed(bool pocketed) { mPocketed = pocketed; }
   F32 getRadius() const { return mRadius; }
   const QuatF& getOrientation() const { return mOrientation; }
   void setOrientation(const QuatF& orientation) { mOrientation = orientation; }
   const m2dVector& getRenderPositionOfStep() const { return mRenderPosition; }
   const m2dVector& getStepDelta() const { return mStepDelta; }
   const TextureHandle& getSkin() const { return mSkin; }
   m2dImageMapDatablock* getLayerImageMap(U32 layer) const { return mLayers[layer].imageMap; }
   S32 getLayerFrame(U32 layer) const { return mLayers[layer].frame; }
   bool isLayerEnabled(U32 layer) const { return mLayers[layer].enabled; }
   F32 getLightRadius() const { return mLightRadius; }

   void setRollScale(F32 scale) { mRollScale = scale; }
   void setSlideFriction(F32 friction) { mSlideFriction = friction; }
   void setRollFriction(F32 friction) { mRollFriction = friction; }
   /// Restitutions outside 0..1 are refused with a warning, as scene objects do.
   void setBallRestitution(F32 restitution);
   void setBumperRestitution(F32 restitution);
   F32 getBallRestitution() const { return mBallRestitution; }
   F32 getBumperRestitution() const { return mBumperRestitution; }

   DECLARE_CONOBJECT(m2dPoolBall);

private:
   struct OverlayLayer
   {
      SimObjectPtr<m2dImageMapDatablock> imageMap;
      /// The image map holds a lock of this layer's.
      bool locked = false;
      S32 frame = 0;
      bool enabled = true;
   };
   void releaseLayer(OverlayLayer& layer);
   /// The sphere's vertex colours with the mesh turned by `turn`, fading to its rim by
   /// the ramp constant and with the ball's blend alpha.
   const Vector<ColorF>& sphereColours(const Vector<Point3F>& positions, const MatrixF& turn, F32 rampConstant);

   // Motion steps of each state, given the ball's speed (its velocity's length).
   void slide(F32 dt, F32 speed);
   /// Above that speed a rolling ball keeps curving with its side english.
   void roll(F32 dt, F32 speed, F32 englishMaxRollingVelocity);
   void curveWithEnglish();
   /// The orientation turned by the spin over dt.
   void turnOrientation(F32 dt);
   /// The pocketing phases: each moves the step's position P towards its target T and
   /// takes the time it uses from the step's time left.
   bool approachPocket(m2dVector& position, const m2dVector& target, F32& timeLeft);
   /// Of `elapsed`, the time the ball moves straight on before it reaches the lip of the
   /// pocket it approaches; all of it when it does not, or already hangs on the lip.
   F32 timeToPocketLip(F32 elapsed) const;
   void fallInPocket(m2dVector& position, const m2dVector& target, F32& timeLeft);
   void circlePocketRim(m2dVector& position, F32& timeLeft);
   /// A falling ball sinks for `used` seconds at P; once nearly sunk it is drawn out
   /// towards the table.
   void sinkInPocket(const m2dVector& position, F32 used);
   /// The drop at P: the online event, the pocket sound and the script calls (after the
   /// step).
   void reportDrop(const m2dVector& position);
   /// "finishPocketBall(id)" after the step: script takes the ball out of the animation.
   void reportFinish();
   /// The ball's radius as the pocketing measures it, from its collision ellipse.
   F32 getPocketingRadius() const;
   /// The drawn size follows the draw scale.
   void applyDrawScale(const m2dPoolBallDatablock& config);
   /// Velocity changed through the scene object, so the body's limits apply.
   void setPlanarVelocity(const m2dVector& velocity) { getPhysics().setLinearVelocity(velocity); }
   /// A step of friction: its force (a length along the motion; negative against it)
   /// turns the spin about the cloth contact and the velocity changes by the slowing
   /// (a length along the force) per second. False when that would take all the speed
   /// (the velocity's length): the ball is stopped dead instead.
   bool applyFriction(F32 forceAlongMotion, F32 slowingAlongForce, F32 speed, F32 dt);
   /// The english used up at a contact: its top part is added to the velocity and its
   /// side part pushes it sideways (at a cushion in proportion to the speed); both are
   /// then kept by the rest shares given.
   void useEnglish(F32 topRest, F32 sideRest, bool sideScalesWithSpeed);
   /// The response to whatever the contact is with; false when there is nothing to
   /// report (a ball or cushion that is not closing, a partner of no pool kind).
   bool respond(m2dCollisionStatus& status, m2dPoolBall* partnerBall, const m2dPoolBallDatablock& config);
   /// The response to a ball, and to a cushion or tray; false when the contact had no
   /// relative speed or the two are already parting (nothing to report).
   bool respondToBall(m2dCollisionStatus& status, m2dPoolBall& partner, const m2dPoolBallDatablock& config);
   bool respondToRail(m2dCollisionStatus& status, const m2dPoolBallDatablock& config);

   SimObjectPtr<m2dPoolBallDatablock> mConfig;
   TextureHandle mSkin;
   SimObjectPtr<AudioProfile> mRollProfile;

   F32 mRadius = 0.0f;
   F32 mGravity = 9.8f;
   F32 mMass = 10.0f;
   m2dVector mPreviousPosition;
   m2dVector mRenderPosition;
   m2dVector mStepDelta;
   m2dVector mStepStartVelocity;
   bool mPocketed = false;
   Point3F mSpin = {0.0f, 0.0f, 0.0f};
   Point3F mEnglish = {0.0f, 0.0f, 0.0f};
   F32 mRollScale = 0.7f;
   QuatF mOrientation;
   /// An orientation that the turn of a step without spin left as it was (turnOrientation).
   std::optional<QuatF> mSettledOrientation;
   QuatF mInitialOrientation;
   F32 mLightRadius = 0.0f;
   OverlayLayer mLayers[LayerCount];
   F32 mSlideFriction = 2.8f;
   F32 mRollFriction = 0.5f;
   F32 mBallRestitution = 1.0f;
   F32 mBumperRestitution = 1.0f;
   S32 mMotionState = Unclassified;
   bool mPocketing = false;
   S32 mPocketingPhase = NotPocketing;
   m2dVector mPocketCentre;
   m2dVector mPocketDirection;
   F32 mDropRadius = 0.0f;
   S32 mPocketId = 0;
   F32 mDrawScale = 1.0f;
   F32 mDrawScaleVelocity = 0.0f;
   /// The sphere's vertex colours of the last draw and what they were worked out from:
   /// a ball that has not turned is drawn again without working them out anew.
   struct SphereColours
   {
      Vector<ColorF> colours;
      MatrixF turn;
      F32 rampConstant = 0.0f;
      F32 blendAlpha = 0.0f;
      bool debugRamp = false;
   };
   SphereColours mSphereColours;
   /// The sphere's picture while the ball rests.
   m2dSphereCache mSphereCache;
   /// The texture the balls' overlays share, kept while any ball is drawn with it.
   std::shared_ptr<m2dImageMapAtlas> mOverlayAtlas;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DPB"), 1};
};
