// The particle effect: its emitter list, playing and stopping, the life modes and the
// per-frame update and drawing of its emitters.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/scene/m2dModeNames.h"
#include "M2d/particles/m2dParticleEmitter.h"
#include "core/stringTable.h"

#include <algorithm>

#include <cstdio>

IMPLEMENT_CONOBJECT(m2dParticleEffect);

namespace
{
// Each row gives the name, maximum time, minimum, maximum and default. Rows must follow the Graph
// enum, since getGraph indexes by it while script and streams look up by name. A missing row would
// still compile and leave a null name at the end. Renaming a row makes loadGraphs fail on records
// saved with the old name. The scale curves default to 1, which leaves a multiplied value
// unchanged.
const m2dGraphSpec EffectGraphs[m2dParticleEffect::GraphCount] = {
   {"particlelife_scale", 1000.0f, 0.0f, 100.0f, 1.0f},
   {"quantity_scale", 1000.0f, 0.0f, 100.0f, 1.0f},
   {"sizex_scale", 1000.0f, 0.0f, 100.0f, 1.0f},
   {"sizey_scale", 1000.0f, 0.0f, 100.0f, 1.0f},
   {"speed_scale", 1000.0f, 0.0f, 100.0f, 1.0f},
   {"spin_scale", 1000.0f, -100.0f, 100.0f, 1.0f},
   {"fixedforce_scale", 1000.0f, -100.0f, 100.0f, 1.0f},
   {"randommotion_scale", 1000.0f, 0.0f, 100.0f, 1.0f},
   {"visibility_scale", 1000.0f, 0.0f, 100.0f, 1.0f},
   {"emissionforce_base", 1000.0f, -1000.0f, 1000.0f, 5.0f},
   {"emissionforce_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"emissionangle_base", 1000.0f, -3600.0f, 3600.0f, 0.0f},
   {"emissionangle_var", 1000.0f, 0.0f, 720.0f, 0.0f},
   {"emissionarc_base", 1000.0f, 0.0f, 360.0f, 360.0f},
   {"emissionarc_var", 1000.0f, 0.0f, 720.0f, 0.0f},
};

// Ordered by the LifeMode values, so Cycle, which is 1, finds "CYCLE".
const char* const LifeModeNames[] = {"INFINITE", "CYCLE", "KILL", "STOP"};
} // namespace

// The set keeps pointers into mGraphs, which lives in the same object; both members are already
// constructed when this body runs.
m2dParticleEffect::m2dParticleEffect()
{
   mGraphSet.build(EffectGraphs, mGraphs);
}

m2dParticleEffect::~m2dParticleEffect()
{
   // An effect that never joined the object model still owns what it made.
   deleteEmitters();
}

void m2dParticleEffect::onRemove()
{
   // The result is ignored because removal is already under way and the emitters must go whatever
   // the callback did.
   halt();
   deleteEmitters();
   Parent::onRemove();
}

//------------------------------------------------------------------------------
// Emitters

S32 m2dParticleEffect::addEmitter()
{
   // False means the stop callback deleted this effect, so no member may be touched afterwards.
   if (!halt())
      return 0;
   m2dParticleEmitter* emitter = new m2dParticleEmitter;
   if (!emitter->registerObject())
   {
      // An emitter that failed to register is freed directly; registered ones go through
      // deleteObject.
      delete emitter;
      return 0;
   }
   emitter->attach(this);
   char name[32];
   // The counter does not go back on removal: after Emitter_1 and Emitter_2, removing the second
   // still makes the next one Emitter_3.
   std::snprintf(name, sizeof(name), "Emitter_%d", mNextEmitterNumber++);
   emitter->setEmitterName(name);
   mEmitters.push_back(emitter);
   return S32(emitter->getId());
}

bool m2dParticleEffect::removeEmitter(S32 id)
{
   auto matches = [id](const m2dParticleEmitter* emitter) { return S32(emitter->getId()) == id; };
   // The id is checked before the halt, so a wrong id leaves a playing effect running.
   if (std::find_if(mEmitters.begin(), mEmitters.end(), matches) == mEmitters.end())
   {
      Con::warnf("m2dParticleEffect::removeEmitter() - Invalid Emitter Id! (%d)", id);
      return false;
   }
   // The effect itself was deleted by the callback, so the list is not touched again and the
   // removal counts as done.
   if (!halt())
      return true;
   // The callback of the halt may have deleted the emitter already.
   auto found = std::find_if(mEmitters.begin(), mEmitters.end(), matches);
   if (found != mEmitters.end())
   {
      m2dParticleEmitter* emitter = *found;
      mEmitters.erase(found);
      emitter->detach();
      emitter->deleteObject();
   }
   return true;
}

void m2dParticleEffect::clearEmitters()
{
   if (halt())
      deleteEmitters();
}

void m2dParticleEffect::deleteEmitters()
{
   while (!mEmitters.empty())
   {
      m2dParticleEmitter* emitter = mEmitters.last();
      // Each emitter leaves the list before it is deleted, so a forgetEmitter call for it finds
      // nothing and cannot disturb this loop.
      mEmitters.pop_back();
      emitter->detach();
      emitter->deleteObject();
   }
}

void m2dParticleEffect::forgetEmitter(m2dParticleEmitter* emitter)
{
   auto found = std::find(mEmitters.begin(), mEmitters.end(), emitter);
   if (found != mEmitters.end())
      mEmitters.erase(found);
}

S32 m2dParticleEffect::findEmitterObject(const char* name) const
{
   // The pointer comparison needs emitter names that come from the same string table. With
   // duplicate names the first emitter in the list is returned.
   const char* interned = StringTable->insert(name);
   for (const m2dParticleEmitter* emitter : mEmitters)
      if (emitter->getEmitterName() == interned)
         return S32(emitter->getId());
   return -1;
}

S32 m2dParticleEffect::getEmitterObject(S32 index) const
{
   if (index < 0 || index >= S32(mEmitters.size()))
   {
      Con::warnf("m2dParticleEffect::getEmitterId() - Invalid Emitter Index (%d)", index);
      return 0;
   }
   return S32(mEmitters[index]->getId());
}

void m2dParticleEffect::moveEmitter(S32 from, S32 to)
{
   const S32 count = S32(mEmitters.size());
   if (from < 0 || from >= count)
   {
      Con::warnf("m2dParticleEffect::moveEmitter() - Invalid From-Emitter-Index (%d)", from);
      return;
   }
   if (to < 0 || to >= count)
   {
      Con::warnf("m2dParticleEffect::moveEmitter() - Invalid To-Emitter-Index (%d)", to);
      return;
   }
   m2dParticleEmitter* emitter = mEmitters[from];
   // The target index counts in the list after the removal: moving 0 to 2 in A B C D gives B C D,
   // then B C A D. As the target is below the old count, it is at most the shortened list's size,
   // which appends.
   mEmitters.erase(U32(from));
   mEmitters.insert(U32(to), emitter);
}

//------------------------------------------------------------------------------
// Playing and stopping

bool m2dParticleEffect::playEffect(bool resetParticles)
{
   // Both checks come before any change, so a refused play leaves the current state as it was.
   if (mEmitters.empty())
   {
      Con::warnf("m2dParticleEffect::playEffect() - Cannot Play; no emitters!");
      return false;
   }
   if (!getSceneGraph())
   {
      Con::warnf("m2dParticleEffect::playEffect() - Cannot Play; not in a scene!");
      return false;
   }
   mAge = 0.0f;
   for (m2dParticleEmitter* emitter : mEmitters)
      emitter->resetForPlay(resetParticles);
   // Playing again also cancels a stop in progress and its pending kill.
   mStopping = false;
   mKillOnStop = false;
   setDeleteReady(false);
   mPlaying = true;
   return true;
}

void m2dParticleEffect::beginStopping(bool killOnStop)
{
   for (m2dParticleEmitter* emitter : mEmitters)
      emitter->stopEmitting();
   // mPlaying stays true, so updateObject keeps moving the remaining particles until none are
   // left. The kill flag is only ever raised here: a later plain stop does not cancel a kill
   // already asked for.
   mStopping = true;
   if (killOnStop)
      mKillOnStop = true;
}

bool m2dParticleEffect::fullStop()
{
   for (m2dParticleEmitter* emitter : mEmitters)
      emitter->clearParticles();
   // The play state is cleared before the callback, so a script that calls playEffect from
   // onStopEffect starts cleanly and its new state is not overwritten.
   mAge = 0.0f;
   mKillOnStop = false;
   mStopping = false;
   mPlaying = false;
   setDeleteReady(true);
   // The guarded pointer becomes null if the effect is freed during the callback, so it must be
   // tested before isRemoved reads a member.
   SimObjectPtr<m2dParticleEffect> self(this);
   // Outside a step the callback runs now and may delete the effect.
   postStepCallback("onStopEffect", {});
   return !self.isNull() && !isRemoved();
}

bool m2dParticleEffect::halt()
{
   // An effect that is not playing gives true without any callback.
   return !mPlaying || fullStop();
}

void m2dParticleEffect::stopEffect(bool waitForParticles, bool killEffect)
{
   if (!mPlaying && !killEffect)
      return;
   if (waitForParticles)
   {
      beginStopping(killEffect);
      return;
   }
   // fullStop has cleared mPlaying, so safeDelete normally deletes at once. If the callback
   // started the effect again in a scene, safeDelete waits for the new particles instead.
   if (fullStop() && killEffect)
      safeDelete();
}

void m2dParticleEffect::safeDelete()
{
   // A playing effect in a scene deletes itself once its particles have died. Outside
   // a scene nothing would update it again, and a stopped one whose kill flag was set
   // by stopEffect(true, true) would never act on it: both go at once.
   if (mPlaying && getSceneGraph())
   {
      // With a kill already pending the emitters have been told to stop, so repeated calls change
      // nothing.
      if (!mKillOnStop)
         beginStopping(true);
      return;
   }
   if (halt())
      Parent::safeDelete();
}

void m2dParticleEffect::setLifeMode(S32 mode, F32 lifeTime)
{
   mLifeMode = mode;
   // Infinite drops the given time. The age test in updateObject then passes at once, but its
   // switch has no case for Infinite and nothing happens.
   mLifeTime = mode == Infinite ? 0.0f : lifeTime;
}

const char* m2dParticleEffect::lifeModeName(S32 mode)
{
   return m2dModeName(LifeModeNames, mode);
}

S32 m2dParticleEffect::lifeModeFromName(const char* name)
{
   return m2dModeFromName(LifeModeNames, name, Infinite);
}

//------------------------------------------------------------------------------
// Frame

void m2dParticleEffect::onSceneGraphChanged()
{
   for (m2dParticleEmitter* emitter : mEmitters)
      emitter->chargeCurrentScene();
}

void m2dParticleEffect::updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats)
{
   Parent::updateObject(sceneTime, elapsed, stats);
   if (!mPlaying)
      return;

   mAge += elapsed;
   U32 live = 0;
   for (m2dParticleEmitter* emitter : mEmitters)
   {
      // A hidden emitter is neither updated nor counted, so its particles stand still and do not
      // hold up a stop.
      if (!emitter->getVisible())
         continue;
      emitter->update(elapsed, stats);
      live += emitter->getLiveCount();
   }

   // Stopping shuts this test off, so Kill and Stop act once per play. Cycle restarts the age at 0
   // and drops the excess: with a life time of 2, reaching 2.3 begins the next round at 0, not
   // 0.3. The stop that follows may delete the effect, so it has to remain the last step of the
   // update.
   if (!mStopping && mAge >= mLifeTime)
   {
      switch (mLifeMode)
      {
      case Cycle:
         playEffect(true);
         break;
      case Kill:
         beginStopping(true);
         break;
      case Stop:
         beginStopping(false);
         break;
      default:
         break;
      }
   }
   // The count is this update's, so an effect without particles stops in the update
   // in which it starts stopping.
   if (mStopping && live == 0)
      stopEffect(false, mKillOnStop);
}

void m2dParticleEffect::renderObject(const RectF& view, const RectF& clip)
{
   if (!mPlaying)
      return;
   // From the last emitter to the first, so the first is drawn on top.
   for (U32 i = mEmitters.size(); i-- > 0;)
      if (mEmitters[i]->getVisible())
         mEmitters[i]->render(view, clip);
   Parent::renderObject(view, clip);
}
