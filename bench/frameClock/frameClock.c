// Preloaded into the program (LD_PRELOAD) to time its frames: each buffer swap ends a
// frame. At exit it prints, to $FRAME_CLOCK_OUT (else stderr), the frame count, the
// median and 99th-percentile frame interval, the frame rate those give (the 1st
// percentile of frames a second is the rate of the slowest 1 % of frames), the median
// processor time of the swapping thread per frame, and the seconds spent in slow
// episodes (runs of frames slower than 40 ms). The first frame's time since the process
// started (to 10 ms, the system's process clock) and the processor time spent by then
// come first.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { MaxFrames = 1 << 20 };
static double gIntervals[MaxFrames];
static double gThreadTimes[MaxFrames];
static int gCount = -1;
static double gLastWall, gLastThread;
static double gFirstFrameSinceStart = -1, gFirstFrameProcessor;

/// Seconds since the process started, from its start time in /proc (clock ticks).
static double sinceProcessStart(void)
{
   FILE* stat = fopen("/proc/self/stat", "r");
   if (!stat)
      return -1;
   char text[1024];
   const size_t length = fread(text, 1, sizeof(text) - 1, stat);
   fclose(stat);
   text[length] = 0;
   // Field 22, counted after the command name's closing parenthesis (field 2).
   const char* field = strrchr(text, ')');
   for (int i = 2; field && i < 22; i++)
      field = strchr(field + 1, ' ');
   if (!field)
      return -1;
   const double started = strtod(field + 1, NULL) / (double)sysconf(_SC_CLK_TCK);
   struct timespec now;
   clock_gettime(CLOCK_BOOTTIME, &now);
   return (double)now.tv_sec + (double)now.tv_nsec * 1e-9 - started;
}

static double seconds(clockid_t clock)
{
   struct timespec now;
   clock_gettime(clock, &now);
   return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

void SDL_GL_SwapWindow(void* window)
{
   static void (*real)(void*);
   if (!real)
      real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
   real(window);
   if (gFirstFrameSinceStart < 0)
   {
      gFirstFrameSinceStart = sinceProcessStart();
      gFirstFrameProcessor = seconds(CLOCK_PROCESS_CPUTIME_ID);
   }
   const double wall = seconds(CLOCK_MONOTONIC), thread = seconds(CLOCK_THREAD_CPUTIME_ID);
   if (gCount >= 0 && gCount < MaxFrames)
   {
      gIntervals[gCount] = wall - gLastWall;
      gThreadTimes[gCount] = thread - gLastThread;
   }
   if (gCount < MaxFrames)
      gCount++;
   gLastWall = wall;
   gLastThread = thread;
}

static int byValue(const void* a, const void* b)
{
   const double x = *(const double*)a, y = *(const double*)b;
   return x < y ? -1 : x > y;
}

static double at(double* values, int count, double fraction)
{
   return count ? values[(int)(fraction * (count - 1))] : 0;
}

__attribute__((destructor)) static void report(void)
{
   if (gCount <= 0)
      return;
   double slow = 0;
   for (int i = 0; i < gCount; i++)
      if (gIntervals[i] > 0.040)
         slow += gIntervals[i];
   qsort(gIntervals, gCount, sizeof(double), byValue);
   qsort(gThreadTimes, gCount, sizeof(double), byValue);
   const char* path = getenv("FRAME_CLOCK_OUT");
   FILE* out = path ? fopen(path, "w") : NULL;
   const double median = at(gIntervals, gCount, 0.5), slowest = at(gIntervals, gCount, 0.99);
   fprintf(out ? out : stderr, "first frame %.0f ms after the start, %.0f ms of processor time; ",
           gFirstFrameSinceStart * 1e3, gFirstFrameProcessor * 1e3);
   fprintf(out ? out : stderr,
           "frames %d median %.2f ms (%.1f fps) 99th percentile %.2f ms (1st percentile %.1f fps) "
           "main thread median %.2f ms, 90th percentile %.2f ms per frame; frames over 40 ms %.1f s\n",
           gCount, median * 1e3, median > 0 ? 1 / median : 0, slowest * 1e3, slowest > 0 ? 1 / slowest : 0,
           at(gThreadTimes, gCount, 0.5) * 1e3, at(gThreadTimes, gCount, 0.9) * 1e3, slow);
   if (out)
      fclose(out);
}
