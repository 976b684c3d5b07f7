#pragma once
// m2dParticleEmitter: one source of particles inside a particle effect. A plain script
// object that its effect creates, registers, attaches and deletes. It owns the curves
// that give every particle property a base value, a random variation and a course over
// the particle's life; the emitter's shape, the particles' orientation, image and
// blending; and the pool of particle records. Configuration lives in
// m2dParticleEmitter.cpp, emission and the particles' motion in
// m2dParticleEmission.cpp, drawing in m2dParticleEmitterRender.cpp.
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/scene/m2dDatablockLock.h"
#include "M2d/particles/m2dGraphSet.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/particles/m2dParticleNode.h"
#include "console/objects/simObject.h"
#include "math/mRect.h"

#include <memory>

struct m2dParticleBudget;

class m2dParticleEffect;
struct m2dSceneStats;

class m2dParticleEmitter : public SimObject
{
   typedef SimObject Parent;

public:
   /// The emitter's graphs, in list order.
   enum Graph : U32
   {
      ParticleLifeBase,
      ParticleLifeVar,
      QuantityBase,
      QuantityVar,
      SizeXBase,
      SizeXVar,
      SizeXLife,
      SizeYBase,
      SizeYVar,
      SizeYLife,
      SpeedBase,
      SpeedVar,
      SpeedLife,
      SpinBase,
      SpinVar,
      SpinLife,
      FixedForceBase,
      FixedForceVar,
      FixedForceLife,
      RandomMotionBase,
      RandomMotionVar,
      RandomMotionLife,
      EmissionForceBase,
      EmissionForceVar,
      EmissionAngleBase,
      EmissionAngleVar,
      EmissionArcBase,
      EmissionArcVar,
      RedLife,
      GreenLife,
      BlueLife,
      VisibilityLife,
      GraphCount,
   };

   enum OrientationMode : S32
   {
      Aligned = 0,
      Fixed = 1,
      Random = 2,
   };

   enum EmitterType : S32
   {
      Point = 0,
      LineX = 1,
      LineY = 2,
      Area = 3,
   };

   /// Particles no single update emits beyond; the rest are dropped.
   static constexpr U32 MaxSpawnPerUpdate = 10000;

   m2dParticleEmitter();
   ~m2dParticleEmitter() override;
   /// Leaves its effect's list when deleted on its own.
   void onRemove() override;

   // ---- Attachment to the effect -----------------------------------------------------
   /// Stores the effect, builds the graph list and sets every default.
   void attach(m2dParticleEffect* effect);
   /// The effect lets the emitter go (it is about to be deleted).
   void detach() { mEffect = nullptr; }
   m2dParticleEffect* getEffect() const { return mEffect; }

   m2dGraphSet& getGraphSet() { return mGraphSet; }
   const m2dGraphField& getGraph(Graph graph) const { return mGraphs[graph]; }
   m2dGraphField& getGraph(Graph graph) { return mGraphs[graph]; }

   // ---- Configuration ------------------------------------------------------------------
   /// Hiding also clears the particles.
   void setVisible(bool visible);
   bool getVisible() const { return mVisible; }
   void setEmitterName(const char* name);
   const char* getEmitterName() const { return mEmitterName; }
   void setFixedAspect(bool fixedAspect) { mFixedAspect = fixedAspect; }
   bool getFixedAspect() const { return mFixedAspect; }
   /// Degrees, 0 up the screen; the direction follows.
   void setFixedForceAngle(F32 degrees);
   F32 getFixedForceAngle() const { return mFixedForceAngle; }
   const m2dVector& getFixedForceDirection() const { return mFixedForceDirection; }
   void setOrientationMode(S32 mode) { mOrientationMode = mode; }
   S32 getOrientationMode() const { return mOrientationMode; }
   void setAlignAngleOffset(F32 degrees) { mAlignAngleOffset = degrees; }
   F32 getAlignAngleOffset() const { return mAlignAngleOffset; }
   void setKeepAligned(bool keepAligned) { mKeepAligned = keepAligned; }
   bool getKeepAligned() const { return mKeepAligned; }
   void setRandomAngleOffset(F32 degrees) { mRandomAngleOffset = degrees; }
   F32 getRandomAngleOffset() const { return mRandomAngleOffset; }
   void setRandomArc(F32 degrees) { mRandomArc = degrees; }
   F32 getRandomArc() const { return mRandomArc; }
   void setFixedAngleOffset(F32 degrees) { mFixedAngleOffset = degrees; }
   F32 getFixedAngleOffset() const { return mFixedAngleOffset; }
   void setEmitterType(S32 type) { mEmitterType = type; }
   S32 getEmitterType() const { return mEmitterType; }
   /// A valid image map and one of its frames, else a warning and false.
   bool setImageMap(const char* name, U32 frame);
   m2dImageMapDatablock* getImageMap() const { return mImageMap.get(); }
   const char* getImageMapName() const { return mImageMapName; }
   U32 getImageMapFrame() const { return mImageMapFrame; }
   /// Plays the animation on the emitter's controller to check it; false when it cannot.
   bool setAnimationName(const char* name);
   const char* getAnimationName() const { return mAnimationName; }
   bool getUsingAnimation() const { return mUsingAnimation; }
   const m2dAnimationController& getAnimationController() const { return mAnimationController; }
   /// The point of the particle quad on the particle's position, in unit quad
   /// coordinates; the quad's corners follow.
   void setPivotPoint(const m2dVector& pivot);
   const m2dVector& getPivotPoint() const { return mPivot; }
   const m2dVector* getLocalQuadCorners() const { return mLocalQuadCorners; }
   void setUseEffectEmission(bool on) { mUseEffectEmission = on; }
   bool getUseEffectEmission() const { return mUseEffectEmission; }
   void setLinkEmissionRotation(bool on) { mLinkEmissionRotation = on; }
   bool getLinkEmissionRotation() const { return mLinkEmissionRotation; }
   void setIntenseParticles(bool on) { mIntenseParticles = on; }
   bool getIntenseParticles() const { return mIntenseParticles; }
   /// Clears the particles whatever the value.
   void setSingleParticle(bool on);
   bool getSingleParticle() const { return mSingleParticle; }
   /// Converts the live particles' positions between world and effect-relative.
   void setAttachPositionToEmitter(bool on);
   bool getAttachPositionToEmitter() const { return mAttachPosition; }
   void setAttachRotationToEmitter(bool on) { mAttachRotation = on; }
   bool getAttachRotationToEmitter() const { return mAttachRotation; }
   void setFirstInFrontOrder(bool on) { mFirstInFrontOrder = on; }
   bool getFirstInFrontOrder() const { return mFirstInFrontOrder; }
   /// Prints every graph's keys.
   void dumpGraph() const;

   static const char* orientationModeName(S32 mode);
   /// Unknown names select FIXED.
   static S32 orientationModeFromName(const char* name);
   static const char* emitterTypeName(S32 type);
   /// Unknown names select POINT.
   static S32 emitterTypeFromName(const char* name);

   // ---- Emission and particles (m2dParticleEmission.cpp) -------------------------------
   /// Ages, moves and retires the particles, then emits the new ones.
   void update(F32 elapsed, m2dSceneStats& stats);
   /// Every live particle goes back to the pool.
   void clearParticles();
   void resetForPlay(bool resetParticles);
   /// No new particles; a single particle goes at once.
   void stopEmitting();
   bool isPaused() const { return mPaused; }
   void setPaused(bool paused) { mPaused = paused; }
   F32 getEmissionRemainder() const { return mEmissionRemainder; }
   void setEmissionRemainder(F32 remainder) { mEmissionRemainder = remainder; }
   U32 getLiveCount() const { return mLiveCount; }
   U32 getAllocatedCount() const { return mPoolBlocks.size() * mBlockSize; }
   /// Moves the count of the pool's records to the budget of the scene the effect is in
   /// now (none out of a scene).
   void chargeCurrentScene();
   /// Newest first; the sentinel ends the walk.
   m2dParticleNode* firstParticle() { return mLive.next; }
   const m2dParticleNode* liveEnd() const { return &mLive; }

   // ---- Drawing (m2dParticleEmitterRender.cpp) -----------------------------------------
   void render(const RectF& view, const RectF& clip);

   // ---- Streams and files (m2dParticleEmitterStream.cpp, m2dParticleFiles.cpp) ----------
   /// The "2DPE" record: graphs, configuration, image and the live particles.
   virtual bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   virtual bool saveStream(Stream& stream, U32 serial, U32 index);
   bool loadEmitter(const char* fileName);
   bool saveEmitter(const char* fileName);

   DECLARE_CONOBJECT(m2dParticleEmitter);

private:
   friend struct m2dParticleEmitterStreamBody;

   /// Takes a record from the pool, links it as the newest and gives it its birth; null
   /// when the pool is empty and the scene has no room for more records.
   m2dParticleNode* spawn();
   /// Adds a block of records to the free list, once the effect's scene (if any) gave room
   /// for them; false when it did not.
   bool growPool();

   void retire(m2dParticleNode* particle);
   /// Where a new particle is born, as the emitter's type says.
   m2dVector birthPosition() const;
   /// The emission angle (degrees) and the velocity of a new particle.
   F32 emitVelocity(m2dParticleNode& particle);
   void updateParticle(m2dParticleNode& particle, F32 lifeFraction, F32 elapsed);
   void orientParticle(m2dParticleNode& particle, F32 elapsed);
   void particleColour(m2dParticleNode& particle, F32 lifeFraction) const;
   /// SBV of the named emitter graphs, scaled by the effect graph, at the effect's age.
   F32 drawScaled(Graph base, Graph variation, U32 effectScale) const;

   m2dParticleEffect* mEffect = nullptr;
   const char* mEmitterName;
   m2dVector mLocalQuadCorners[4];
   F32 mEmissionRemainder = 0.0f;
   bool mPaused = false;
   bool mVisible = true;
   m2dGraphSet mGraphSet{"m2dParticleEmitter"};
   U32 mBlockSize = 16;
   Vector<m2dParticleNode*> mPoolBlocks;
   /// The budget the pool's records are counted in.
   std::shared_ptr<m2dParticleBudget> mBudget;
   m2dParticleNode* mFreeList = nullptr;
   m2dParticleNode mLive;
   U32 mLiveCount = 0;
   m2dGraphField mGraphs[GraphCount];
   bool mFixedAspect = true;
   m2dVector mFixedForceDirection{0.0f, -1.0f};
   F32 mFixedForceAngle = 0.0f;
   S32 mOrientationMode = Fixed;
   F32 mAlignAngleOffset = 0.0f;
   bool mKeepAligned = false;
   F32 mRandomAngleOffset = 0.0f;
   F32 mRandomArc = 360.0f;
   F32 mFixedAngleOffset = 0.0f;
   S32 mEmitterType = Point;
   m2dAnimationController mAnimationController;
   m2dDatablockLock<m2dImageMapDatablock> mImageMap;
   U32 mImageMapFrame = 0;
   const char* mImageMapName;
   const char* mAnimationName;
   bool mUsingAnimation = false;
   m2dVector mPivot{0.5f, 0.5f};
   bool mUseEffectEmission = true;
   bool mLinkEmissionRotation = false;
   bool mIntenseParticles = false;
   bool mSingleParticle = false;
   bool mAttachPosition = false;
   bool mAttachRotation = false;
   bool mFirstInFrontOrder = false;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DPE"), 1};
};
