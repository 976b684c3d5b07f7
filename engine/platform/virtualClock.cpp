// The virtual clock: game time in milliseconds, advanced only by time events.
#include "platform/platform.h"

namespace
{
U32 gVirtualMilliseconds = 0;
}

namespace Platform
{
U32 getVirtualMilliseconds()
{
   return gVirtualMilliseconds;
}

void advanceTime(U32 ms)
{
   gVirtualMilliseconds += ms;
}
} // namespace Platform
