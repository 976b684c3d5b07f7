#pragma once
// What the scene fuzz targets do with a scene they read: step it for a while, cast every
// object's collision, and hold it to the bounds a hostile file must not break: no scene
// holds more particle records than its bound, no tile layer offers more collision shapes
// than one walk visits.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "console/console.h"

#include <initializer_list>

namespace m2dSceneRun
{
/// Low, so that inputs that reach the bound are common.
constexpr U32 ParticleBound = 2000;

inline void setParticleBound()
{
   Con::setIntVariable("$pref::M2D::maxSceneParticles", S32(ParticleBound));
}

inline Vector<m2dSceneObject*> objectsOf(const m2dSceneGraph& graph)
{
   Vector<m2dSceneObject*> objects;
   graph.getProcessList(objects);
   return objects;
}

inline void checkBounds(const m2dSceneGraph& graph)
{
   U32 records = 0;
   for (m2dSceneObject* object : objectsOf(graph))
   {
      if (auto* effect = dynamic_cast<m2dParticleEffect*>(object))
         for (U32 i = 0; i < effect->getEmitterCount(); ++i)
            records += effect->getEmitter(i)->getAllocatedCount();
      if (auto* layer = dynamic_cast<m2dTileLayer*>(object))
      {
         const RectF area(layer->getWorldMinX(), layer->getWorldMinY(), layer->getWorldMaxX() - layer->getWorldMinX(),
                          layer->getWorldMaxY() - layer->getWorldMinY());
         if (layer->getCollisionPhysicsList(area).size() > m2dMaxTileVisits)
            __builtin_trap();
      }
   }
   if (records > ParticleBound)
      __builtin_trap();
}

/// Updates of the given lengths, the bounds checked after each, then a collision cast of
/// every object over a tenth of a second.
inline void run(m2dSceneGraph& graph, std::initializer_list<F32> updates)
{
   for (F32 elapsed : updates)
   {
      graph.onUpdateScene(elapsed);
      checkBounds(graph);
   }
   for (m2dSceneObject* object : objectsOf(graph))
   {
      m2dCollisionStatus status;
      object->castCollision(0.1f, status);
   }
}
} // namespace m2dSceneRun
