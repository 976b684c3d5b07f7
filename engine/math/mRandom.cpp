// Random-number generators. The 32-bit signed arithmetic of the generators is
// done in unsigned arithmetic with the same wrap-around.
#include "math/mRandom.h"

#include "platform/gameInterface.h"

namespace
{
// Steps for every generator made without a seed.
U32 sSeedCounter = 29377;
// The last seed given to the global generator.
S32 sRandomSeed = 29377;

/// The seed a replayable run uses: the recorded one during playback (the given
/// one when the journal has run dry, rather than a stuck generator at 0), and
/// the given one, recorded, while recording.
S32 journalSeed(S32 seed)
{
   if (!Game)
      return seed;
   if (Game->isJournalReading())
   {
      U32 recorded;
      return Game->journalRead(&recorded) ? S32(recorded) : seed;
   }
   if (Game->isJournalWriting())
      Game->journalWrite(U32(seed));
   return seed;
}
}

constinit MRandomLCG gRandGen(29377);
// The platform's own generator, the first one seeded from the shared counter.
MRandomLCG gPlatformRandom;
// The scene engine's generator, the second one seeded from the shared counter.
MRandomLCG gSceneRandom;

namespace Platform
{
F32 getRandomFloat()
{
   return gPlatformRandom.randF();
}
}

F32 MRandomGenerator::randF()
{
   return F32(U32(randI())) * 0x1p-31f;
}

MRandomLCG::MRandomLCG()
{
   sSeedCounter = ((sSeedCounter * 22695477u + 1u) >> 16) & 0x7FFFu;
   mState = S32(sSeedCounter);
}

S32 MRandomLCG::step(S32 s)
{
   // Schrage's decomposition of 2147483647 = 16807 * 127773 + 2836.
   if (s > 127773)
   {
      S32 r = (s % 127773) * 16807 - (s / 127773) * 2836;
      if (r <= 0)
         r += 2147483647;
      return r;
   }
   return S32(U32(s) * 16807u) % 2147483647;
}

S32 MRandomLCG::randI()
{
   mState = step(mState);
   return mState;
}

void MRandomR250::setSeed(S32 seed)
{
   mSeed = seed;
   mIndex = 0;
   S32 x = seed;
   for (U32 k = 0; k < 250; k++)
   {
      x = MRandomLCG::step(x);
      mWords[k] = U32(x);
   }
   for (U32 k = 0; k < 250; k++)
   {
      x = MRandomLCG::step(x);
      if (U32(x) > 0x40000000u)
         mWords[k] |= 0x80000000u;
   }
   // A diagonal of set bits keeps the words linearly independent.
   for (U32 k = 0; k < 32; k++)
   {
      U32& word = mWords[3 + 7 * k];
      word = (word & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);
   }
}

S32 MRandomR250::randI()
{
   const S32 i = mIndex;
   const S32 j = i < 147 ? i + 103 : i - 147;
   mWords[i] ^= mWords[j];
   mIndex = i == 249 ? 0 : i + 1;
   return S32(mWords[i] >> 1);
}

namespace Math
{
void setRandomSeed(S32 seed)
{
   sRandomSeed = journalSeed(seed);
   gRandGen.setSeed(sRandomSeed);
}

S32 randomInRange(S32 first, S32 last)
{
   const U32 range = U32(last) - U32(first) + 1u;
   const U32 draw = U32(gRandGen.randI());
   return S32(U32(first) + (range == 0 ? draw : draw % range));
}
}
