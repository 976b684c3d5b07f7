// The particle effect's level of the object stream ("2DPF"): its graphs, its emitters'
// records and its play state, after the scene-object part.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"

#include <cstdio>

/// Reads and writes the effect's level; a friend of m2dParticleEffect.
struct m2dParticleEffectStreamBody
{
   /// The smallest emitter record: header, empty graph list, empty name, the fixed
   /// fields, an empty image map name and no particles.
   static constexpr U32 MinimumEmitterRecordBytes = 111;

   static bool load(m2dParticleEffect& effect, Stream& stream, m2dSceneGraph* graph,
                    Vector<m2dSceneObject*>& objects, bool copy)
   {
      // onStopEffect of the halt may delete the effect.
      if (!effect.halt())
         return false;
      effect.deleteEmitters();
      if (!effect.mGraphSet.loadGraphs(stream, graph, objects, copy))
         return false;

      m2dFieldReader read(stream);
      U32 count = 0;
      if (!read.count(count, MinimumEmitterRecordBytes).ok())
         return false;
      for (U32 i = 0; i < count; i++)
      {
         if (!effect.addEmitter())
            return false;
         m2dParticleEmitter* emitter = effect.mEmitters.last();
         if (!emitter->loadStream(stream, graph, objects, copy))
            return false;
         if (!*emitter->getEmitterName())
         {
            char name[32];
            std::snprintf(name, sizeof(name), "Emitter_%u", i);
            emitter->setEmitterName(name);
         }
      }

      bool playing = false, stopping = false, killOnStop = false;
      F32 age = 0.0f, lifeTime = 0.0f;
      U32 lifeMode = 0;
      if (!read(playing)(age)(stopping)(killOnStop)(lifeMode)(lifeTime).ok())
         return false;
      effect.mPlaying = playing;
      effect.mAge = age;
      effect.mStopping = stopping;
      effect.mKillOnStop = killOnStop;
      // A mode outside the table would match no case of the update.
      effect.mLifeMode = lifeMode <= m2dParticleEffect::Stop ? S32(lifeMode) : m2dParticleEffect::Infinite;
      effect.mLifeTime = lifeTime;
      effect.setDeleteReady(!playing);
      return true;
   }

   static bool save(m2dParticleEffect& effect, Stream& stream, U32 serial, U32)
   {
      if (!effect.mGraphSet.saveGraphs(stream, serial))
         return false;
      m2dFieldWriter write(stream);
      write(U32(effect.mEmitters.size()));
      for (U32 i = 0; i < effect.mEmitters.size() && write.ok(); i++)
         if (!effect.mEmitters[i]->saveStream(stream, serial, i))
            return false;
      write(effect.mPlaying)(effect.mAge)(effect.mStopping)(effect.mKillOnStop)(U32(effect.mLifeMode))(
         effect.mLifeTime);
      return write.ok();
   }
};

namespace
{
const m2dStreamHandler<m2dParticleEffect> EffectStreamHandlers[] = {
   {1, false, m2dParticleEffectStreamBody::load, m2dParticleEffectStreamBody::save},
};
const m2dStreamTable<m2dParticleEffect> EffectStreamTable{"m2dParticleEffect", EffectStreamHandlers};
} // namespace

bool m2dParticleEffect::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(EffectStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dParticleEffect::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(EffectStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
