#pragma once
// Random-number generators and the script's global generator.
#include "platform/types.h"

class MRandomGenerator
{
public:
   virtual ~MRandomGenerator() = default;
   virtual void setSeed(S32 seed) = 0;
   virtual S32 randI() = 0;
   /// randI taken as unsigned, times 2^-31.
   virtual F32 randF();
};

/// The minimal standard linear congruential generator (multiplier 16807,
/// modulus 2^31 - 1).
class MRandomLCG : public MRandomGenerator
{
public:
   /// Seeded from the process-wide seed counter, which steps on every use.
   MRandomLCG();
   constexpr explicit MRandomLCG(S32 seed) : mState(seed) {}

   void setSeed(S32 seed) override { mState = seed; }
   S32 randI() override;
   S32 getState() const { return mState; }

   /// One step of the generator from `state`.
   static S32 step(S32 state);

private:
   S32 mState;
};

/// The R250 shift-register generator: 31 random bits per draw.
class MRandomR250 : public MRandomGenerator
{
public:
   explicit MRandomR250(S32 seed) { setSeed(seed); }

   void setSeed(S32 seed) override;
   S32 randI() override;

private:
   S32 mSeed = 0;
   U32 mWords[250] = {};
   S32 mIndex = 0;
};

/// The global generator of the script functions and Math::randomInRange; its
/// state is 29377 when the program starts.
extern MRandomLCG gRandGen;
/// The scene engine's own generator (apart from the script's), seeded from the shared
/// counter at start-up: scene effects, the computer opponent and camera shakes draw
/// from it.
extern MRandomLCG gSceneRandom;
/// The platform's own generator, behind Platform::getRandomFloat; a test that needs a
/// repeatable simulated packet loss seeds it.
extern MRandomLCG gPlatformRandom;

namespace Math
{
/// Seeds the global generator. During journal playback the recorded seed is
/// used instead of `seed`; while recording, the seed is written to the journal.
void setRandomSeed(S32 seed);
/// first + randI mod (last - first + 1), unsigned; the whole 32-bit range
/// (a modulus of 0) gives first + randI.
S32 randomInRange(S32 first, S32 last);
}

namespace Platform
{
/// A number in [0, 1) from the platform's own generator (simulated packet loss).
F32 getRandomFloat();
}
