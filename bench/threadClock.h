#pragma once
// Processor time of the calling thread (the kernel's share included): on a busy machine
// wall-clock time mostly measures waiting for a processor.
#include <time.h>

inline double threadSeconds()
{
   timespec now;
   clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
   return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
