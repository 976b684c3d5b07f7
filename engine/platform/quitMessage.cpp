// The posted quit request that the message loop turns into a quit event. A signal
// handler on any thread may post it: atomics.
#include "platform/platform.h"

#include <atomic>

namespace
{
std::atomic<bool> gQuitPosted{false};
std::atomic<S32> gQuitCode{0};
}

namespace Platform
{
void postQuitMessage(S32 exitCode)
{
   gQuitCode.store(exitCode, std::memory_order_relaxed);
   gQuitPosted.store(true, std::memory_order_release);
}

bool takeQuitMessage(S32* exitCode)
{
   if (!gQuitPosted.exchange(false, std::memory_order_acquire))
      return false;
   if (exitCode)
      *exitCode = gQuitCode.load(std::memory_order_relaxed);
   return true;
}
} // namespace Platform
