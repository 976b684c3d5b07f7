#pragma once
// A fixed random generator for benchmarks: every run measures the same scenes.
#include "platform/types.h"

class BenchRandom
{
public:
   explicit BenchRandom(U64 seed = 99) : mState(seed) {}
   /// Uniform in [low, high).
   F32 range(F32 low, F32 high)
   {
      mState = mState * 6364136223846793005ull + 1442695040888963407ull;
      return low + (high - low) * (F32(U32(mState >> 40)) * (1.0f / 16777216.0f));
   }

private:
   U64 mState;
};
