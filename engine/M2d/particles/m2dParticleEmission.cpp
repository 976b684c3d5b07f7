// The emitter's particles: the record pool, how many are born each update, how a
// newborn draws its properties from the curves, and how each one moves, turns, grows
// and fades over its life. All draws come from the scene generator, in a fixed order.
#include "M2d/scene/m2dMath.h"
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneStats.h"
#include "math/mRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
// Takes one draw and places it linearly between the ends: a draw of 0.25 over 10 to 20 gives 12.5.
// It draws even when both ends are equal, so the generator still advances.
F32 uniform(F32 low, F32 high)
{
   return low + gSceneRandom.randF() * (high - low);
}

/// A uniform point of the range with its ends ordered; equal ends need no draw.
F32 uniformInRange(F32 a, F32 b)
{
   if (a == b)
      return a;
   return a < b ? uniform(a, b) : uniform(b, a);
}

/// The unit vector of an angle: 0 up the screen, 90 to the right.
m2dVector headingOf(F32 degrees, F32 length)
{
   // Screen y grows downwards, hence the minus on the cosine: 0 degrees gives (0, -length) and 90
   // gives (length, 0).
   const F32 radians = m2dDegreesToRadians(degrees);
   return m2dVector(std::sin(radians) * length, -std::cos(radians) * length);
}

const m2dRotationMatrix IdentityMatrix{1.0f, 0.0f, 0.0f, 1.0f};
} // namespace

// Gives the pool's records back to the budget they are counted in, then frees them block by block.
// Live and free records alike lie inside the blocks, so neither list is walked and no record is
// deleted singly.
m2dParticleEmitter::~m2dParticleEmitter()
{
   if (mBudget)
      mBudget->records -= std::min(getAllocatedCount(), mBudget->records);
   for (m2dParticleNode* block : mPoolBlocks)
      delete[] block;
}

// Does nothing while the effect stays in the same scene. On a move, a pool of 48 records takes 48
// off the old budget and adds 48 to the new one; out of a scene it ends up counted nowhere.
void m2dParticleEmitter::chargeCurrentScene()
{
   m2dSceneGraph* graph = mEffect ? mEffect->getSceneGraph() : nullptr;
   std::shared_ptr<m2dParticleBudget> current = graph ? graph->getParticleBudget() : nullptr;
   if (current == mBudget)
      return;
   const U32 records = getAllocatedCount();
   // The count is unsigned, so the subtraction is limited to what the budget holds and cannot wrap
   // round.
   if (mBudget)
      mBudget->records -= std::min(records, mBudget->records);
   if (current)
      current->records += records;
   mBudget = std::move(current);
}

bool m2dParticleEmitter::growPool()
{
   // The records already held are moved to the present scene's budget first, so that scene is
   // asked for room with its full count.
   chargeCurrentScene();
   // Counted before the records are made: a scene's effects hold a bounded number.
   m2dSceneGraph* graph = mEffect ? mEffect->getSceneGraph() : nullptr;
   if (graph && !graph->takeParticleRecords(mBlockSize))
      return false;
   m2dParticleNode* block = new m2dParticleNode[mBlockSize];
   mPoolBlocks.push_back(block);
   // Chains the block in order, record 0 to 1 and so on, and hangs the old free list behind the
   // last one. mBlockSize must be at least 1 for the last record to exist.
   for (U32 i = 0; i + 1 < mBlockSize; i++)
      block[i].next = &block[i + 1];
   block[mBlockSize - 1].next = mFreeList;
   mFreeList = block;
   return true;
}

// The live list is a ring closed by the sentinel mLive, so both neighbours exist even for the only
// particle. The record must be live. Its next pointer then leads into the free list, so a caller
// walking the live list must read next beforehand.
void m2dParticleEmitter::retire(m2dParticleNode* particle)
{
   particle->previous->next = particle->next;
   particle->next->previous = particle->previous;
   particle->previous = nullptr;
   particle->next = mFreeList;
   mFreeList = particle;
   mLiveCount--;
}

// Takes the newest particle until the sentinel points to itself. The blocks stay allocated, so the
// budget does not change.
void m2dParticleEmitter::clearParticles()
{
   while (mLive.next != &mLive)
      retire(mLive.next);
}

void m2dParticleEmitter::resetForPlay(bool resetParticles)
{
   // Time saved up before the restart would otherwise come out as extra particles in the first
   // update.
   mEmissionRemainder = 0.0f;
   if (resetParticles)
      clearParticles();
   mPaused = false;
}

void m2dParticleEmitter::stopEmitting()
{
   // Ordinary particles live out their lives in later updates. A single particle never ages out,
   // so it has to be cleared here.
   mPaused = true;
   if (mSingleParticle)
      clearParticles();
}

// Existing particles are aged before new ones are made, so a newborn is not aged by the step that
// created it. Pausing stops only the emission; the motion goes on.
void m2dParticleEmitter::update(F32 elapsed, m2dSceneStats& stats)
{
   if (!mEffect)
      return;
   for (m2dParticleNode* particle = mLive.next; particle != &mLive;)
   {
      // Read before the particle is handled, because retire() points next into the free list.
      m2dParticleNode* next = particle->next;
      particle->age += elapsed;
      // A single particle never dies; its life curves stay at their end.
      if (!mSingleParticle && particle->age > particle->life)
         retire(particle);
      else
         updateParticle(*particle, particle->age / particle->life, elapsed);
      particle = next;
   }

   if (!mPaused)
   {
      if (mSingleParticle)
      {
         // Here the rate curves play no part: a new particle comes only after the last one was
         // cleared.
         if (mLiveCount == 0)
            spawn();
      }
      else
      {
         // Unspent time is carried over, so low rates work at any step length. At 10 a second with
         // steps of 0.016, six updates gather 0.096 and emit nothing; the seventh reaches 0.112,
         // emits one and keeps 0.012.
         mEmissionRemainder += elapsed;
         const F32 quantity = drawScaled(QuantityBase, QuantityVar, m2dParticleEffect::QuantityScale);
         // Kept in F64 until it has passed the limit below, since casting a value too large for
         // U32 is undefined.
         const F64 due = std::floor(F64(quantity) * F64(mEmissionRemainder));
         U32 count = 0;
         if (due > F64(MaxSpawnPerUpdate))
         {
            // A long pause at rate 0 would otherwise burst into millions of particles.
            count = MaxSpawnPerUpdate;
            mEmissionRemainder = 0.0f;
         }
         else if (due >= 1.0)
         {
            count = U32(due);
            // Takes off only the time the whole particles stand for. At least one being due means
            // the rate is not zero, so the division holds. Rounding can leave a tiny or negative
            // rest, which is set to 0.
            mEmissionRemainder -= F32(count) / quantity;
            if (mEmissionRemainder < 0.0f || !m2dIsNotZero(mEmissionRemainder))
               mEmissionRemainder = 0.0f;
         }
         // When no record can be had, the others due are dropped, not postponed: their time is
         // already spent.
         for (U32 i = 0; i < count; i++)
            if (!spawn())
               break;
      }
   }

   stats.freeParticles += getAllocatedCount();
   stats.usedParticles += mLiveCount;
}

// Reads all three graphs at the effect's age, so the age of a particle plays no part. The effect
// must be attached, which update() checks before it spawns. The scale is a plain U32 because the
// header only forward-declares the effect's class and cannot name its enum.
F32 m2dParticleEmitter::drawScaled(Graph base, Graph variation, U32 effectScale) const
{
   return m2dGraphSample::scaledBaseVariation(mGraphs[base], mGraphs[variation],
                                              mEffect->getGraph(m2dParticleEffect::Graph(effectScale)),
                                              mEffect->getAge(), false, 0.0f);
}

m2dVector m2dParticleEmitter::birthPosition() const
{
   // Attached particles keep positions relative to the effect, so their origin is zero.
   const m2dVector origin = mAttachPosition ? m2dVector::zero : mEffect->getPosition();
   if (mSingleParticle || mEmitterType == Point)
      return origin;

   // Corners 0 and 1 span the width, corners 0 and 3 the height. LineX runs across the middle:
   // heights of -2 and 4 put it at 1.
   const m2dVector* c = mEffect->getLocalCorners();
   m2dVector local;
   switch (mEmitterType)
   {
   case LineX:
      local.x = uniformInRange(c[0].x, c[1].x);
      local.y = (c[0].y + c[3].y) * 0.5f;
      break;
   case LineY:
      local.x = (c[0].x + c[1].x) * 0.5f;
      local.y = uniformInRange(c[0].y, c[3].y);
      break;
   default:
      // y is drawn before x. Swapping the two lines would give other positions for the same random
      // sequence.
      local.y = uniformInRange(c[0].y, c[3].y);
      local.x = uniformInRange(c[0].x, c[1].x);
      break;
   }
   // The effect's rotation is left out only when both position and rotation are attached. With the
   // position alone attached, the emitter's shape is still turned here.
   const m2dRotationMatrix& matrix = mAttachPosition && mAttachRotation
                                        ? IdentityMatrix
                                        : mEffect->getPhysics().getRotationMatrix();
   return m2dSceneObject::localToWorldPoint(matrix, local, origin);
}

// Sets the velocity and returns the angle it was given, which spawn() needs to orient aligned
// particles. Force, angle and arc are sampled in this order before the direction is drawn.
F32 m2dParticleEmitter::emitVelocity(m2dParticleNode& particle)
{
   const bool fromEffect = mUseEffectEmission;
   auto sample = [&](Graph base, Graph variation, m2dParticleEffect::Graph effectBase,
                     m2dParticleEffect::Graph effectVariation) {
      const F32 age = mEffect->getAge();
      return fromEffect ? m2dGraphSample::baseVariation(mEffect->getGraph(effectBase),
                                                        mEffect->getGraph(effectVariation), age, false, 0.0f)
                        : m2dGraphSample::baseVariation(mGraphs[base], mGraphs[variation], age, false, 0.0f);
   };
   const F32 force = sample(EmissionForceBase, EmissionForceVar, m2dParticleEffect::EmissionForceBase,
                            m2dParticleEffect::EmissionForceVar);
   F32 angle = sample(EmissionAngleBase, EmissionAngleVar, m2dParticleEffect::EmissionAngleBase,
                      m2dParticleEffect::EmissionAngleVar);
   // The arc is the full width, half of it to each side: angle 90 with arc 60 emits between 60 and
   // 120.
   const F32 halfArc = sample(EmissionArcBase, EmissionArcVar, m2dParticleEffect::EmissionArcBase,
                              m2dParticleEffect::EmissionArcVar) *
                       0.5f;
   if (mLinkEmissionRotation)
      angle -= mEffect->getPhysics().getRotation();
   // fmod keeps the sign, so the angle lies between -360 and 360: -370 becomes -10.
   const F32 emission = std::fmod(uniform(angle - halfArc, angle + halfArc), 360.0f);
   particle.velocity = headingOf(emission, force);
   return emission;
}

m2dParticleNode* m2dParticleEmitter::spawn()
{
   // Failure returns before any list is touched, so the emitter is unchanged.
   if (!mFreeList && !growPool())
      return nullptr;
   m2dParticleNode* particle = mFreeList;
   mFreeList = particle->next;
   // Linking right behind the sentinel keeps the list ordered from newest to oldest.
   particle->previous = &mLive;
   particle->next = mLive.next;
   mLive.next->previous = particle;
   mLive.next = particle;
   mLiveCount++;

   m2dParticleNode& p = *particle;
   // Records are reused, so each property is set afresh. The order of the calls below decides
   // which random number each property gets; moving one changes the look of a repeated sequence.
   p.position = birthPosition();
   p.age = 0.0f;
   p.life = drawScaled(ParticleLifeBase, ParticleLifeVar, m2dParticleEffect::ParticleLifeScale);
   p.drawnSizeX = drawScaled(SizeXBase, SizeXVar, m2dParticleEffect::SizeXScale);
   // With a fixed aspect the height copies the width and its curves are not sampled.
   p.drawnSizeY = mFixedAspect ? p.drawnSizeX : drawScaled(SizeYBase, SizeYVar, m2dParticleEffect::SizeYScale);
   p.size = m2dVector(-1.0f, -1.0f);
   // A single particle does not move by itself: it starts at rest, whatever the
   // record's last use left.
   p.drawnSpeed = 0.0f;
   p.drawnRandomMotion = 0.0f;
   p.velocity = m2dVector::zero;
   if (!mSingleParticle)
      p.drawnSpeed = drawScaled(SpeedBase, SpeedVar, m2dParticleEffect::SpeedScale);
   p.drawnSpin = drawScaled(SpinBase, SpinVar, m2dParticleEffect::SpinScale);
   p.drawnFixedForce = drawScaled(FixedForceBase, FixedForceVar, m2dParticleEffect::FixedForceScale);
   if (!mSingleParticle)
      p.drawnRandomMotion = drawScaled(RandomMotionBase, RandomMotionVar, m2dParticleEffect::RandomMotionScale);

   // A single particle has no emission direction; angle 0 leaves an aligned one at its offset
   // alone.
   const F32 emission = mSingleParticle ? 0.0f : emitVelocity(p);
   switch (mOrientationMode)
   {
   case Aligned:
      p.angle = std::fmod(emission + mAlignAngleOffset, 360.0f);
      break;
   case Random:
      // The arc is centred on the offset: offset 0 with arc 360 gives -180 to 180.
      p.angle = std::fmod(uniform(mRandomAngleOffset - mRandomArc * 0.5f, mRandomAngleOffset + mRandomArc * 0.5f),
                          360.0f);
      break;
   default:
      p.angle = std::fmod(mFixedAngleOffset, 360.0f);
      break;
   }
   particleColour(p, 0.0f);
   if (mUsingAnimation)
      p.animationController.playAnimation(mAnimationName, false);
   // No size curve result is expected to match this, so orientParticle() rebuilds the matrix
   // instead of keeping the one from the record's last use.
   p.lastSize = m2dVector(-1.0f, -1.0f);
   // A step of zero length works out size, colour and corners without moving the particle, so it
   // can be drawn at once. It still takes the random motion draws.
   updateParticle(p, 0.0f, 0.0f);
   return particle;
}

void m2dParticleEmitter::particleColour(m2dParticleNode& particle, F32 lifeFraction) const
{
   const Graph channels[3] = {RedLife, GreenLife, BlueLife};
   for (U32 i = 0; i < 3; i++)
      particle.colour[i] = mGraphs[channels[i]].clampValue(mGraphs[channels[i]].getGraphValue(lifeFraction));
   // The effect's visibility is read at the particle's life fraction, not the effect's age.
   const F32 alpha = mGraphs[VisibilityLife].getGraphValue(lifeFraction) *
                     mEffect->getGraph(m2dParticleEffect::VisibilityScale).getGraphValue(lifeFraction);
   // Both visibilities multiply, so 0.5 and 0.5 give 0.25; the product is held to the bounds of
   // the emitter's own curve.
   particle.colour[3] = mGraphs[VisibilityLife].clampValue(alpha);
}

void m2dParticleEmitter::updateParticle(m2dParticleNode& p, F32 t, F32 dt)
{
   // The value drawn at birth is multiplied by the life curve and held to the base graph's bounds:
   // a drawn size of 4 with the curve at 0.5 gives 2.
   auto scaled = [&](Graph life, Graph bounds, F32 drawn) {
      return mGraphs[bounds].clampValue(mGraphs[life].getGraphValue(t) * drawn);
   };
   p.size.x = scaled(SizeXLife, SizeXBase, p.drawnSizeX);
   p.size.y = mFixedAspect ? p.size.x : scaled(SizeYLife, SizeYBase, p.drawnSizeY);
   p.speed = scaled(SpeedLife, SpeedBase, p.drawnSpeed);
   const bool keepAligned = mOrientationMode == Aligned && mKeepAligned;
   // Spin is not clamped. A particle kept aligned takes its angle from its velocity, so its spin
   // is not needed.
   if (!keepAligned)
      p.spin = mGraphs[SpinLife].getGraphValue(t) * p.drawnSpin;
   p.fixedForce = scaled(FixedForceLife, FixedForceBase, p.drawnFixedForce);
   p.randomMotion = scaled(RandomMotionLife, RandomMotionBase, p.drawnRandomMotion);
   particleColour(p, t);
   if (mUsingAnimation)
      p.animationController.updateAnimation(dt);

   if (!mSingleParticle)
   {
      if (m2dIsNotZero(p.randomMotion))
      {
         // Half to each side lets the push go either way on each axis. It alters the velocity, so
         // its effect adds up over the updates.
         const F32 half = p.randomMotion * 0.5f;
         p.velocity.x += uniform(-half, half) * dt;
         p.velocity.y += uniform(-half, half) * dt;
      }
      if (m2dIsNotZero(p.fixedForce))
         p.velocity += mFixedForceDirection * (p.fixedForce * dt);
      // Speed multiplies the velocity and does not replace its length: a velocity of 5 at speed 10
      // covers 5 units in 0.1 seconds. The forces come first, so they count in this same step.
      p.position += p.velocity * (p.speed * dt);
   }
   orientParticle(p, dt);
}

void m2dParticleEmitter::orientParticle(m2dParticleNode& p, F32 dt)
{
   bool rebuild;
   if (mOrientationMode == Aligned && mKeepAligned)
   {
      // The reverse of headingOf(): velocity (1, 0) gives 90, and (-1, 0) gives -90, which becomes
      // 270.
      F32 heading = m2dRadiansToDegrees(std::atan2(p.velocity.x, -p.velocity.y));
      if (heading < 0.0f)
         heading += 360.0f;
      p.angle = heading + mAlignAngleOffset;
      rebuild = true;
   }
   else
   {
      const bool spinning = m2dIsNotZero(p.spin);
      if (spinning)
         p.angle = std::fmod(p.angle + p.spin * dt, 360.0f);
      // A particle that neither turns nor changes size keeps its matrix, which saves the sine and
      // cosine.
      rebuild = spinning || p.size != p.lastSize;
      p.lastSize = p.size;
   }
   if (rebuild)
   {
      const F32 radians = m2dDegreesToRadians(p.angle);
      const F32 c = std::cos(radians);
      const F32 s = std::sin(radians);
      // Rotation and size in one matrix, stored by rows: the first column carries the width, the
      // second the height. At 90 degrees the quad's right side points down the screen, a clockwise
      // turn.
      p.matrix[0] = c * p.size.x;
      p.matrix[1] = -s * p.size.y;
      p.matrix[2] = s * p.size.x;
      p.matrix[3] = c * p.size.y;
   }
   // Done even without a rebuild, because the position may have changed. Corners are in the same
   // space as the position, so they are relative to the effect while that is attached.
   for (U32 i = 0; i < 4; i++)
   {
      const m2dVector& q = mLocalQuadCorners[i];
      p.corners[i] =
         p.position + m2dVector(p.matrix[0] * q.x + p.matrix[1] * q.y, p.matrix[2] * q.x + p.matrix[3] * q.y);
   }
}
