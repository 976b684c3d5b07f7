#pragma once
// Fixture of the particle tests: the sprite fixture's image maps and scene, effects
// made with a number of emitters, and scene updates that step them.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"
#include "M2d/scene/m2dSceneStats.h"
#include "m2dSpriteTestSupport.h"

#include <vector>

class M2dParticleTest : public M2dSpriteTest
{
protected:
   /// An effect of that size at the origin in the scene, with that many emitters.
   m2dParticleEffect* makeEffect(U32 emitters, const m2dVector& size = m2dVector(10.0f, 10.0f))
   {
      m2dParticleEffect* effect = add<m2dParticleEffect>();
      effect->setSize(size);
      effect->setPosition(m2dVector(0.0f, 0.0f));
      effect->updateSpatialConfig(false);
      for (U32 i = 0; i < emitters; i++)
         effect->addEmitter();
      return effect;
   }

   static m2dParticleEmitter* emitterOf(m2dParticleEffect* effect, U32 index = 0)
   {
      return effect->getEmitter(index);
   }

   /// One scene update of dt seconds (deferred deletions first).
   void step(F32 dt) { graph->onUpdateScene(dt); }

   /// The emitter's particles, newest first.
   static std::vector<m2dParticleNode*> particlesOf(m2dParticleEmitter* emitter)
   {
      std::vector<m2dParticleNode*> found;
      for (m2dParticleNode* p = emitter->firstParticle(); p != emitter->liveEnd(); p = p->next)
         found.push_back(p);
      return found;
   }

   /// Runs script with the object's id in $P.
   std::string on(SimObject* object, const std::string& script)
   {
      Con::setVariable("$P", object->getIdString());
      return run(script);
   }
};
