// The process heap's growth and trimming (glibc).
#include "platform/platform.h"

#include <malloc.h>

namespace Platform
{
void keepHeapMemory()
{
   // Memory above the heap's top is given back only past 64 MB, and the heap grows by
   // 16 MB more than it needs, so a frame's worth of driver buffers (over 7 MB) is
   // reused from frame to frame.
   ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
   ::mallopt(M_TOP_PAD, 16 << 20);
}
} // namespace Platform
