/*
 * Turns each datagram into zero, one or two delays drawn from the seeded generator, so the same
 * seed and settings repeat the same pattern.
 */
#include "harness/impairmentFilter.h"

namespace morvel::test
{
uint32_t ImpairmentFilter::delayOfOneCopy()
{
   return mImpairment.delayMs + (chance(mImpairment.holdBack) ? mImpairment.holdBackMs : 0);
}

std::vector<uint32_t> ImpairmentFilter::delaysForNext()
{
   std::vector<uint32_t> delays;
   if (chance(mImpairment.drop))
      return delays;
   delays.push_back(delayOfOneCopy());
   // The second copy draws its own hold-back, so it may arrive before the first.
   if (chance(mImpairment.duplicate))
      delays.push_back(delayOfOneCopy());
   return delays;
}
} // namespace morvel::test
