// The particle emitter's configuration: attaching to its effect with every default,
// the setters that do more than store, the mode names and the graph dump.
#include "M2d/particles/m2dParticleEmitter.h"
#include "M2d/scene/m2dMath.h"
#include "M2d/scene/m2dModeNames.h"
#include "M2d/particles/m2dParticleEffect.h"
#include "console/objects/simBase.h"
#include "core/stringTable.h"

#include <cmath>

// Holds an emitter's settings and keeps the values derived from them in step. The constructor
// leaves a usable empty emitter; attach() then ties it to an effect, builds the graphs and sets
// the defaults, and must come before emission, which reads both. Setters with derived data refresh
// it at once: a direction for the fixed force, quad corners for the pivot, positions for the
// attachment. Setters that can fail check first and store afterwards.
IMPLEMENT_CONOBJECT(m2dParticleEmitter);

namespace
{
// Rows must stand in the order of the Graph enum, because mGraphs is indexed by it. A row out of
// place would give a curve another one's name and limits, and a left-out row would compile as an
// empty entry at the end.
const m2dGraphSpec EmitterGraphs[m2dParticleEmitter::GraphCount] = {
   {"particlelife_base", 1000.0f, 0.0f, 1000.0f, 2.0f},
   {"particlelife_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"quantity_base", 1000.0f, 0.0f, 1000.0f, 10.0f},
   {"quantity_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"sizex_base", 1000.0f, 0.0f, 1000.0f, 2.0f},
   {"sizex_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"sizex_life", 1.0f, -100.0f, 100.0f, 1.0f},
   {"sizey_base", 1000.0f, 0.0f, 1000.0f, 2.0f},
   {"sizey_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"sizey_life", 1.0f, -100.0f, 100.0f, 1.0f},
   {"speed_base", 1000.0f, 0.0f, 1000.0f, 10.0f},
   {"speed_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"speed_life", 1.0f, -100.0f, 100.0f, 1.0f},
   {"spin_base", 1000.0f, -3600.0f, 3600.0f, 0.0f},
   {"spin_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"spin_life", 1.0f, -100.0f, 100.0f, 1.0f},
   {"fixedforce_base", 1000.0f, -1000.0f, 1000.0f, 0.0f},
   {"fixedforce_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"fixedforce_life", 1.0f, -100.0f, 100.0f, 1.0f},
   {"randommotion_base", 1000.0f, 0.0f, 1000.0f, 0.0f},
   {"randommotion_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"randommotion_life", 1.0f, -100.0f, 100.0f, 1.0f},
   {"emissionforce_base", 1000.0f, -1000.0f, 1000.0f, 5.0f},
   {"emissionforce_var", 1000.0f, 0.0f, 2000.0f, 0.0f},
   {"emissionangle_base", 1000.0f, -3600.0f, 3600.0f, 0.0f},
   {"emissionangle_var", 1000.0f, 0.0f, 720.0f, 0.0f},
   {"emissionarc_base", 1000.0f, 0.0f, 360.0f, 360.0f},
   {"emissionarc_var", 1000.0f, 0.0f, 720.0f, 0.0f},
   {"red_life", 1.0f, 0.0f, 1.0f, 1.0f},
   {"green_life", 1.0f, 0.0f, 1.0f, 1.0f},
   {"blue_life", 1.0f, 0.0f, 1.0f, 1.0f},
   {"visibility_life", 1.0f, 0.0f, 1.0f, 1.0f},
};

// The position in each table is the enum value, so ALIGNED is 0 and RANDOM is 2. Reordering either
// table changes what a stored mode means.
const char* const OrientationModeNames[] = {"ALIGNED", "FIXED", "RANDOM"};
const char* const EmitterTypeNames[] = {"POINT", "LINEX", "LINEY", "AREA"};

} // namespace

m2dParticleEmitter::m2dParticleEmitter()
   : mEmitterName(StringTable->insert("")), mImageMapName(StringTable->insert("")),
     mAnimationName(StringTable->insert(""))
{
   // The sentinel pointing to itself is the empty live list; the walks and retire() rely on this
   // ring and do not test for null.
   mLive.previous = mLive.next = &mLive;
   setPivotPoint(mPivot);
}

void m2dParticleEmitter::onRemove()
{
   // The effect drops its pointer before the object goes. After detach() there is no effect left
   // to tell, so this step is skipped.
   if (mEffect)
   {
      mEffect->forgetEmitter(this);
      mEffect = nullptr;
   }
   Parent::onRemove();
}

// Calling this again puts the settings below back to their defaults. The name, the visibility, the
// pause and the live particles are not touched.
void m2dParticleEmitter::attach(m2dParticleEffect* effect)
{
   mEffect = effect;
   mGraphSet.build(EmitterGraphs, mGraphs);
   mFixedAspect = true;
   // Goes through the setter so that the cached direction matches the angle; the pivot below does
   // the same for the quad corners.
   setFixedForceAngle(0.0f);
   mOrientationMode = Fixed;
   mAlignAngleOffset = 0.0f;
   mKeepAligned = false;
   mRandomAngleOffset = 0.0f;
   mRandomArc = 360.0f;
   mFixedAngleOffset = 0.0f;
   mEmitterType = Point;
   setPivotPoint(m2dVector(0.5f, 0.5f));
   mUsingAnimation = false;
   mImageMap.release();
   mUseEffectEmission = true;
   mLinkEmissionRotation = false;
   mIntenseParticles = false;
   mSingleParticle = false;
   mAttachPosition = false;
   mAttachRotation = false;
   mFirstInFrontOrder = false;
}

void m2dParticleEmitter::setVisible(bool visible)
{
   mVisible = visible;
   // Showing the emitter again does not bring the cleared particles back.
   if (!visible)
      clearParticles();
}

void m2dParticleEmitter::setEmitterName(const char* name)
{
   // The string table keeps its own copy, so the pointer stays good after the caller's text is
   // gone and is not freed here.
   mEmitterName = StringTable->insert(name);
}

void m2dParticleEmitter::setFixedForceAngle(F32 degrees)
{
   mFixedForceAngle = degrees;
   const F32 radians = m2dDegreesToRadians(degrees);
   // Same convention as for emission: 0 gives (0, -1) and 90 gives (1, 0). Kept ready so that
   // updateParticle() needs no sine or cosine for each particle.
   mFixedForceDirection = m2dVector(std::sin(radians), -std::cos(radians));
}

bool m2dParticleEmitter::setImageMap(const char* name, U32 frame)
{
   m2dImageMapDatablock* imageMap = m2dUsableDatablock<m2dImageMapDatablock>(Sim::findObject(name));
   if (!imageMap)
   {
      Con::warnf("m2dParticleEmitter::setImageMap() - m2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // Frames count from 0, so a map of 4 frames takes 0 to 3. Both checks come before any change; a
   // refused call leaves the former image in use.
   if (frame >= imageMap->getImageMapFrameCount())
   {
      Con::warnf("m2dParticleEmitter::setImageMap() - Invalid Frame #%d for m2dImageMapDatablock Datablock! (%s)",
                 S32(frame), name);
      return false;
   }
   // Image and animation exclude each other, and the latest successful setter decides which is
   // used.
   mUsingAnimation = false;
   mImageMapName = StringTable->insert(name);
   mImageMap.hold(imageMap);
   mImageMapFrame = frame;
   return true;
}

bool m2dParticleEmitter::setAnimationName(const char* name)
{
   // Success here lets spawn() start the same animation on each new particle's own controller. On
   // failure the stored name and the flag stay as they were.
   if (!mAnimationController.playAnimation(name, false))
      return false;
   mUsingAnimation = true;
   mAnimationName = StringTable->insert(name);
   return true;
}

// Shifts the unit quad so that the pivot falls on the particle's position: (0.5, 0.5) centres it,
// (0, 0) puts its top left corner there. The corners run clockwise from the top left. Live
// particles take them up at their next update.
void m2dParticleEmitter::setPivotPoint(const m2dVector& pivot)
{
   mPivot = pivot;
   mLocalQuadCorners[0] = m2dVector(-pivot.x, -pivot.y);
   mLocalQuadCorners[1] = m2dVector(1.0f - pivot.x, -pivot.y);
   mLocalQuadCorners[2] = m2dVector(1.0f - pivot.x, 1.0f - pivot.y);
   mLocalQuadCorners[3] = m2dVector(-pivot.x, 1.0f - pivot.y);
}

void m2dParticleEmitter::setSingleParticle(bool on)
{
   mSingleParticle = on;
   // The two kinds do not mix: a single particle starts at rest and never expires, while the
   // others move and age.
   clearParticles();
}

void m2dParticleEmitter::setAttachPositionToEmitter(bool on)
{
   // Corners and rotation follow at the next update.
   if (on != mAttachPosition && mEffect)
   {
      // With the effect at (100, 50), a particle at (110, 50) becomes (10, 0) on attaching and
      // returns to (110, 50) on detaching if the effect has not moved. Repeating the current
      // setting must not shift anything, hence the test above.
      const m2dVector offset = on ? -mEffect->getPosition() : mEffect->getPosition();
      for (m2dParticleNode* particle = mLive.next; particle != &mLive; particle = particle->next)
         particle->position += offset;
   }
   mAttachPosition = on;
}

void m2dParticleEmitter::dumpGraph() const
{
   Con::printf("Dumping Emitter (%s) Graph\n==========================================", mEmitterName);
   // Goes through the graph set's records, not mGraphs, because the records carry the names.
   for (const m2dGraphSet::Record& record : mGraphSet.getRecords())
   {
      Con::printf("%s", record.name);
      for (U32 i = 0; i < record.graph->getDataKeyCount(); i++)
      {
         const m2dGraphField::DataKey key = record.graph->getDataKeyNode(i);
         Con::printf("Node (%d) - Time (%f) - Value (%f)", S32(i), key.time, key.value);
      }
   }
}

const char* m2dParticleEmitter::orientationModeName(S32 mode)
{
   return m2dModeName(OrientationModeNames, mode);
}

S32 m2dParticleEmitter::orientationModeFromName(const char* name)
{
   // FIXED is not the first entry of its table, so the fallback is named explicitly.
   return m2dModeFromName(OrientationModeNames, name, Fixed);
}

const char* m2dParticleEmitter::emitterTypeName(S32 type)
{
   return m2dModeName(EmitterTypeNames, type);
}

// The result is a value birthPosition() has a case for. setEmitterType() itself checks nothing,
// and a number outside the table would be treated there as an area.
S32 m2dParticleEmitter::emitterTypeFromName(const char* name)
{
   return m2dModeFromName(EmitterTypeNames, name, Point);
}
