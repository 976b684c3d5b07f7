#pragma once
// Slows password guessing on the network services and bounds connections that never
// log in: after a failed password its address is not heard again for a while (one
// second, doubling per failure, capped), a connection must log in within a time limit,
// and only a few connections may be waiting to log in at once.
#include "platform/platformNet.h"
#include "platform/types.h"

#include <vector>

class LoginGuard
{
public:
   enum : U32
   {
      FirstDelayMs = 1000,
      MaxDelayMs = 32000,
      LoginTimeoutMs = 30000,
      MaxPendingLogins = 8,
      TrackedAddresses = 256,
      ForgetAfterMs = 10 * 60 * 1000,
   };

   /// A millisecond counter.
   typedef U32 (*Clock)();
   /// Tests: another clock (null: the platform's real time).
   static void setClock(Clock clock);
   /// Tests: the first delay after a failure (0 turns waiting off); doubles up to 32 times it.
   static void setFirstDelay(U32 ms);
   static U32 now();
   /// Whether a connection made at `since` has used up its time to log in.
   static bool loginExpired(U32 since);
   /// The key of an address: its four IP bytes.
   static U32 keyOf(const NetAddress& address);

   /// Records a failed password from the address.
   void failed(U32 address);
   /// Whether a password from the address may be heard now.
   bool mayTry(U32 address) const;

private:
   struct Record
   {
      U32 address;
      U32 failures;
      U32 lastFailure;
      U32 retryAt;
   };
   std::vector<Record> mRecords;
};
