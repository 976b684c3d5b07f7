#pragma once
// A seeded stand-in for a bad network path, shared by the tests' virtual network and the
// UDP relay between two programs: each datagram is dropped, or passed on after a delay,
// perhaps held back longer (so later datagrams overtake it), perhaps twice.
#include <cstdint>
#include <random>
#include <vector>

namespace morvel::test
{
struct Impairment
{
   double drop = 0;           ///< share of datagrams lost
   double holdBack = 0;       ///< share held back by holdBackMs more, overtaken by later ones
   double duplicate = 0;      ///< share delivered twice
   uint32_t delayMs = 0;      ///< every datagram's delay
   uint32_t holdBackMs = 40;  ///< the extra delay of one held back
};

class ImpairmentFilter
{
public:
   ImpairmentFilter(const Impairment& impairment, uint32_t seed) : mImpairment(impairment), mRandom(seed) {}

   /// The delays after which copies of the next datagram arrive: none when it is lost,
   /// two when it is duplicated.
   std::vector<uint32_t> delaysForNext();

private:
   bool chance(double share) { return share > 0 && mUniform(mRandom) < share; }
   uint32_t delayOfOneCopy();

   Impairment mImpairment;
   std::mt19937 mRandom;
   std::uniform_real_distribution<double> mUniform{0.0, 1.0};
};
} // namespace morvel::test
