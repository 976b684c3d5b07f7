#pragma once
// m2dParticleEffect: the scene object that shows particles. It owns an ordered list of
// emitters, a clock (its age), fifteen effect-wide curves that scale the emitters'
// own over the effect's life, and a life mode that decides what happens once the
// effect has run for its life time. Its position, rotation and area are where the
// emitters emit. Script is called back with onStopEffect whenever it comes to a full
// stop; that callback may delete the effect or its emitters.
#include "M2d/particles/m2dGraphSet.h"
#include "M2d/scene/m2dSceneObject.h"

class m2dParticleEmitter;

class m2dParticleEffect : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   /// The effect's graphs, in list order.
   enum Graph : U32
   {
      ParticleLifeScale,
      QuantityScale,
      SizeXScale,
      SizeYScale,
      SpeedScale,
      SpinScale,
      FixedForceScale,
      RandomMotionScale,
      VisibilityScale,
      EmissionForceBase,
      EmissionForceVar,
      EmissionAngleBase,
      EmissionAngleVar,
      EmissionArcBase,
      EmissionArcVar,
      GraphCount,
   };

   enum LifeMode : S32
   {
      Infinite = 0,
      Cycle = 1,
      Kill = 2,
      Stop = 3,
   };

   m2dParticleEffect();
   ~m2dParticleEffect() override;
   /// A playing effect halts (calling onStopEffect) while still registered, then lets
   /// its emitters go.
   void onRemove() override;
   /// A playing effect in a scene waits for its particles to die (once); any other is
   /// halted and deleted as the base deletes.
   void safeDelete() override;
   void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats) override;
   /// The emitters' particle records count in the scene the effect is in now.
   void onSceneGraphChanged() override;
   void renderObject(const RectF& view, const RectF& clip) override;

   // ---- Emitters -----------------------------------------------------------------------
   /// Halts a playing effect; the new emitter's id, or 0 when it could not register.
   S32 addEmitter();
   /// False, with a warning, for an id not in the list.
   bool removeEmitter(S32 id);
   void clearEmitters();
   U32 getEmitterCount() const { return mEmitters.size(); }
   m2dParticleEmitter* getEmitter(U32 index) const { return mEmitters[index]; }
   /// -1 when no emitter has that name.
   S32 findEmitterObject(const char* name) const;
   /// 0, with a warning, for an index outside the list.
   S32 getEmitterObject(S32 index) const;
   void moveEmitter(S32 from, S32 to);
   /// An emitter deleted on its own leaves the list.
   void forgetEmitter(m2dParticleEmitter* emitter);

   // ---- Playing ----------------------------------------------------------------------
   bool playEffect(bool resetParticles);
   void stopEffect(bool waitForParticles, bool killEffect);
   /// The full stop of a playing effect, with onStopEffect; false when the callback
   /// deleted the effect.
   bool halt();
   bool isPlaying() const { return mPlaying; }
   bool isStopping() const { return mStopping; }
   bool getKillOnStop() const { return mKillOnStop; }
   F32 getAge() const { return mAge; }
   void setLifeMode(S32 mode, F32 lifeTime);
   S32 getLifeMode() const { return mLifeMode; }
   F32 getLifeTime() const { return mLifeTime; }
   static const char* lifeModeName(S32 mode);
   /// Unknown names select INFINITE.
   static S32 lifeModeFromName(const char* name);

   m2dGraphSet& getGraphSet() { return mGraphSet; }
   const m2dGraphField& getGraph(Graph graph) const { return mGraphs[graph]; }
   m2dGraphField& getGraph(Graph graph) { return mGraphs[graph]; }

   // ---- Streams and files (m2dParticleEffectStream.cpp, m2dParticleFiles.cpp) ----------
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;
   bool loadEffect(const char* fileName);
   bool saveEffect(const char* fileName);

   DECLARE_CONOBJECT(m2dParticleEffect);

private:
   friend struct m2dParticleEffectStreamBody;

   /// Every emitter stops emitting and the effect waits for the last particle.
   void beginStopping(bool killOnStop);
   /// Clears the particles and the play state, then calls onStopEffect; false when the
   /// callback deleted the effect.
   bool fullStop();
   /// Deletes every emitter and empties the list (no halt).
   void deleteEmitters();

   Vector<m2dParticleEmitter*> mEmitters;
   bool mPlaying = false;
   F32 mAge = 0.0f;
   F32 mLifeTime = 0.0f;
   bool mStopping = false;
   bool mKillOnStop = false;
   S32 mNextEmitterNumber = 1;
   m2dGraphSet mGraphSet{"m2dParticleEffect"};
   m2dGraphField mGraphs[GraphCount];
   S32 mLifeMode = Infinite;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DPF"), 1};
};
