// Preloaded into the program (LD_PRELOAD) run under callgrind with --instr-atstart=no:
// each buffer swap ends a frame, and callgrind counts exactly the frames from
// $FRAME_COLLECT_FIRST to $FRAME_COLLECT_LAST (both counted from 1), every thread, so
// that start-up, shader compiles of the first frames and shutdown stay out of the
// figures. The dump is named after the frames it holds.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <valgrind/callgrind.h>

static long frameSetting(const char* name, long otherwise)
{
   const char* value = getenv(name);
   return value ? strtol(value, NULL, 10) : otherwise;
}

void SDL_GL_SwapWindow(void* window)
{
   static void (*real)(void*);
   static long frame, first = -1, last;
   if (!real)
   {
      real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
      first = frameSetting("FRAME_COLLECT_FIRST", 1);
      last = frameSetting("FRAME_COLLECT_LAST", first);
   }
   // Frame n's work lies between swaps n - 1 and n; its swap belongs to it.
   real(window);
   frame++;
   if (frame == first - 1)
   {
      CALLGRIND_START_INSTRUMENTATION;
      CALLGRIND_ZERO_STATS;
   }
   else if (frame == last)
   {
      char name[64];
      snprintf(name, sizeof(name), "frames %ld-%ld", first, last);
      CALLGRIND_DUMP_STATS_AT(name);
      CALLGRIND_STOP_INSTRUMENTATION;
   }
}
