// Per-address waits after failed passwords, and the login time limit.
#include "console/telnet/loginGuard.h"

#include "platform/platform.h"

#include <algorithm>

namespace
{
LoginGuard::Clock gClock = nullptr;
U32 gFirstDelay = LoginGuard::FirstDelayMs;

/// Whether time `at` has come, across the counter's wrap.
bool reached(U32 now, U32 at)
{
   return S32(now - at) >= 0;
}
}

void LoginGuard::setClock(Clock clock)
{
   gClock = clock;
}

void LoginGuard::setFirstDelay(U32 ms)
{
   gFirstDelay = ms;
}

U32 LoginGuard::now()
{
   return gClock ? gClock() : Platform::getRealMilliseconds();
}

bool LoginGuard::loginExpired(U32 since)
{
   return now() - since >= LoginTimeoutMs;
}

U32 LoginGuard::keyOf(const NetAddress& address)
{
   return U32(address.netNum[0]) << 24 | U32(address.netNum[1]) << 16 | U32(address.netNum[2]) << 8 |
          address.netNum[3];
}

void LoginGuard::failed(U32 address)
{
   const U32 time = now();
   // Addresses quiet for long enough start again; the table stays bounded.
   std::erase_if(mRecords, [time](const Record& r) { return time - r.lastFailure >= ForgetAfterMs; });
   auto record = std::find_if(mRecords.begin(), mRecords.end(), [address](const Record& r) { return r.address == address; });
   if (record == mRecords.end())
   {
      if (mRecords.size() >= TrackedAddresses)
         mRecords.erase(std::min_element(mRecords.begin(), mRecords.end(),
                                         [](const Record& a, const Record& b) { return a.lastFailure < b.lastFailure; }));
      mRecords.push_back({address, 0, time, time});
      record = mRecords.end() - 1;
   }
   record->failures++;
   record->lastFailure = time;
   // Doubling from the first delay up to MaxDelayMs / FirstDelayMs times it.
   const U32 doublings = std::min<U32>(record->failures - 1, 5);
   record->retryAt = time + (gFirstDelay << doublings);
}

bool LoginGuard::mayTry(U32 address) const
{
   const U32 time = now();
   for (const Record& r : mRecords)
      if (r.address == address)
         return reached(time, r.retryAt);
   return true;
}
