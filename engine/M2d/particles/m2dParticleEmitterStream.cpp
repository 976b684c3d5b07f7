// The particle emitter's stream record ("2DPE"): its graphs, its configuration, its
// image or animation and its live particles, oldest first.
#include "M2d/particles/m2dParticleEmitter.h"
#include "core/color.h"

#include <bit>
#include <cmath>

/// Reads and writes the emitter's level; a friend of m2dParticleEmitter.
struct m2dParticleEmitterStreamBody
{
   /// The floats of a particle record and its four colour bytes.
   static constexpr U32 MinimumParticleRecordBytes = 33 * 4 + 4;

   // Reads the fields in exactly the order save() writes them; a change to one needs the same
   // change in the other. Old particles are cleared first, and settings are filled in as the
   // record is read, so a false return can leave the emitter partly loaded.
   static bool load(m2dParticleEmitter& emitter, Stream& stream, m2dSceneGraph* graph,
                    Vector<m2dSceneObject*>& objects, bool copy)
   {
      emitter.clearParticles();
      if (!emitter.mGraphSet.loadGraphs(stream, graph, objects, copy))
         return false;

      m2dFieldReader read(stream);
      const char* name = "";
      read.name(name);
      for (m2dVector& corner : emitter.mLocalQuadCorners)
         read(corner);
      // The spawn count is converted from the remainder: one that is not a number
      // starts afresh instead of failing the record.
      U32 remainderBits = 0;
      // Both modes are read as unsigned locals and checked before they reach the emitter. A
      // negative mode in the record shows up as a huge number, so the single upper-bound test
      // below catches it too.
      U32 orientationMode = 0, emitterType = 0;
      bool pausedFirst = false;
      // The record holds the paused flag twice. This first copy is read only to keep the stream in
      // step; the one read into mPaused further down counts.
      read(remainderBits)(pausedFirst)(emitter.mFixedAspect)(emitter.mFixedForceDirection)(emitter.mFixedForceAngle);
      read(orientationMode)(emitter.mAlignAngleOffset)(emitter.mKeepAligned)(emitter.mRandomAngleOffset);
      read(emitter.mRandomArc)(emitter.mFixedAngleOffset)(emitterType)(emitter.mPivot);
      read(emitter.mUseEffectEmission)(emitter.mLinkEmissionRotation)(emitter.mIntenseParticles);
      read(emitter.mSingleParticle)(emitter.mAttachPosition)(emitter.mAttachRotation)(emitter.mFirstInFrontOrder);
      read(emitter.mPaused)(emitter.mUsingAnimation);
      if (!read.ok())
         return false;
      emitter.setEmitterName(name);
      const F32 remainder = std::bit_cast<F32>(remainderBits);
      emitter.mEmissionRemainder = std::isfinite(remainder) ? remainder : 0.0f;
      // Modes outside their tables would match no case of the emission.
      emitter.mOrientationMode =
         orientationMode <= m2dParticleEmitter::Random ? S32(orientationMode) : m2dParticleEmitter::Fixed;
      emitter.mEmitterType = emitterType <= m2dParticleEmitter::Area ? S32(emitterType) : m2dParticleEmitter::Point;

      if (emitter.mUsingAnimation)
      {
         // The controller reads its own data from the same stream, and the animation's name
         // follows it, as in save().
         if (!emitter.mAnimationController.loadStream(stream, graph, objects, copy) ||
             !read.name(emitter.mAnimationName).ok())
            return false;
      }
      else
      {
         char imageMap[256];
         U32 frame = 0;
         if (!read.text(imageMap)(frame).ok())
            return false;
         // A refused image map warns; the emitter loads without one.
         emitter.setImageMap(imageMap, frame);
      }

      U32 count = 0;
      // A particle record takes at least 33 floats of 4 bytes and 4 colour bytes, 136 in all; the
      // reader gets this figure along with the count.
      if (!read.count(count, MinimumParticleRecordBytes).ok())
         return false;
      // Each spawn links at the front, so the oldest read first ends up last. Past the
      // scene's particle bound a record is read and dropped.
      m2dParticleNode dropped;
      for (U32 i = 0; i < count; i++)
      {
         m2dParticleNode* particle = emitter.spawn();
         // Without a free particle the record still has to be read, or the next one would start at
         // the wrong place in the stream.
         if (!loadParticle(emitter, particle ? *particle : dropped, stream, graph, objects, copy))
            return false;
      }
      return true;
   }

   // Continues at the stream's current position with a reader of its own and must mirror
   // saveParticle() field by field.
   static bool loadParticle(m2dParticleEmitter& emitter, m2dParticleNode& p, Stream& stream, m2dSceneGraph* graph,
                            Vector<m2dSceneObject*>& objects, bool copy)
   {
      m2dFieldReader read(stream);
      read(p.life)(p.age)(p.position)(p.velocity)(p.angle);
      for (m2dVector& corner : p.corners)
         read(corner);
      read(p.matrix[0])(p.matrix[1])(p.matrix[2])(p.matrix[3])(p.lastSize)(p.size);
      read(p.speed)(p.spin)(p.fixedForce)(p.randomMotion);
      read(p.drawnSizeX)(p.drawnSizeY)(p.drawnSpeed)(p.drawnSpin)(p.drawnFixedForce)(p.drawnRandomMotion);
      ColorI colour;
      if (!read(colour).ok())
         return false;
      // The colour is stored as four bytes but drawn from floats, so it is converted back to
      // components from 0 to 1.
      const ColorF components = colour.toColorF();
      p.colour[0] = components.red;
      p.colour[1] = components.green;
      p.colour[2] = components.blue;
      p.colour[3] = components.alpha;
      // Animation data follows a particle only when the emitter uses an animation; load() has read
      // that flag before it comes to the particles.
      return !emitter.mUsingAnimation || p.animationController.loadStream(stream, graph, objects, copy);
   }

   // Writes graphs, settings, image or animation, then particles, and stops with false at the
   // first part that fails.
   static bool save(m2dParticleEmitter& emitter, Stream& stream, U32 serial, U32 index)
   {
      if (!emitter.mGraphSet.saveGraphs(stream, serial))
         return false;
      m2dFieldWriter write(stream);
      write.name(emitter.mEmitterName);
      for (const m2dVector& corner : emitter.mLocalQuadCorners)
         write(corner);
      // The remainder goes out as a float and comes back in load() as the same 32 bits in a U32.
      // mPaused is written here and again after the flags, which fills both places load() reads.
      write(emitter.mEmissionRemainder)(emitter.mPaused)(emitter.mFixedAspect)(emitter.mFixedForceDirection);
      write(emitter.mFixedForceAngle)(U32(emitter.mOrientationMode))(emitter.mAlignAngleOffset);
      write(emitter.mKeepAligned)(emitter.mRandomAngleOffset)(emitter.mRandomArc)(emitter.mFixedAngleOffset);
      write(U32(emitter.mEmitterType))(emitter.mPivot);
      write(emitter.mUseEffectEmission)(emitter.mLinkEmissionRotation)(emitter.mIntenseParticles);
      write(emitter.mSingleParticle)(emitter.mAttachPosition)(emitter.mAttachRotation)(emitter.mFirstInFrontOrder);
      write(emitter.mPaused)(emitter.mUsingAnimation);
      if (!write.ok())
         return false;
      if (emitter.mUsingAnimation)
      {
         if (!emitter.mAnimationController.saveStream(stream, serial, index) ||
             !write.name(emitter.mAnimationName).ok())
            return false;
      }
      else if (!write.name(emitter.mImageMapName)(emitter.mImageMapFrame).ok())
         return false;

      // load() reads exactly this many records, so mLiveCount must equal the number of nodes
      // linked in mLive.
      write(emitter.mLiveCount);
      // Starts at the oldest and ends on returning to mLive, the list's head, which is no particle
      // itself. With C, B, A from newest to oldest, the file holds A, B, C; load() links each at
      // the front and gets C, B, A again.
      for (m2dParticleNode* p = emitter.mLive.previous; p != &emitter.mLive && write.ok(); p = p->previous)
         if (!saveParticle(emitter, *p, stream, serial, index))
            return false;
      return write.ok();
   }

   static bool saveParticle(const m2dParticleEmitter& emitter, m2dParticleNode& p, Stream& stream, U32 serial,
                            U32 index)
   {
      m2dFieldWriter write(stream);
      write(p.life)(p.age)(p.position)(p.velocity)(p.angle);
      for (const m2dVector& corner : p.corners)
         write(corner);
      write(p.matrix[0])(p.matrix[1])(p.matrix[2])(p.matrix[3])(p.lastSize)(p.size);
      write(p.speed)(p.spin)(p.fixedForce)(p.randomMotion);
      write(p.drawnSizeX)(p.drawnSizeY)(p.drawnSpeed)(p.drawnSpin)(p.drawnFixedForce)(p.drawnRandomMotion);
      // Packing the colour into bytes rounds it, so a reloaded colour can differ slightly from the
      // one saved.
      write(ColorF(p.colour[0], p.colour[1], p.colour[2], p.colour[3]).toColorI());
      return write.ok() && (!emitter.mUsingAnimation || p.animationController.saveStream(stream, serial, index));
   }
};

namespace
{
// Pairs level 1 of the record with its load and save functions; both stream methods below go
// through this table.
const m2dStreamHandler<m2dParticleEmitter> EmitterStreamHandlers[] = {
   {1, false, m2dParticleEmitterStreamBody::load, m2dParticleEmitterStreamBody::save},
};
const m2dStreamTable<m2dParticleEmitter> EmitterStreamTable{"m2dParticleEmitter", EmitterStreamHandlers};
} // namespace

// saveEmitter() calls this after stopping the effect and commits its file only when the result is
// true.
bool m2dParticleEmitter::saveStream(Stream& stream, U32 serial, U32 index)
{
   return m2dSaveStreamOnce(EmitterStreamTable, mStreamLevel, *this, stream, serial, index);
}

// loadEmitter() comes here with an empty object list and copy set to true.
bool m2dParticleEmitter::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return m2dLoadStreamLevel(EmitterStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
