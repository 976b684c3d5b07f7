// Preloaded into the program (LD_PRELOAD) to count the GL calls that draw, frame by
// frame: each buffer swap ends a frame. The program binds GL by looking its entry points
// up in the library, so the lookup hands out counting stand-ins for the calls below. At
// exit it prints, to $GL_CALLS_OUT (else stderr), the median count a frame of each kind of
// draw and of all together. With $GL_CALLS_TRACE_FRAME set to a frame number, every
// call below made in that frame is written, with its arguments, to $GL_CALLS_TRACE.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef double GLdouble;

// KindCount has two roles: it sizes the tables, and in the call list it marks calls that are
// traced but not counted. The order must match KindNames, which is indexed by these values.
enum Kind { Begin, Arrays, Elements, Rect, CallList, Clear, KindCount };
static const char* const KindNames[KindCount] = {"glBegin", "glDrawArrays", "glDrawElements", "glRect",
                                                 "glCallList", "glClear"};
// Room for 262144 frames, about 73 minutes at 60 frames a second. Later frames still run and can
// be traced but are no longer counted.
enum { MaxFrames = 1 << 18 };
static unsigned short gCounts[KindCount][MaxFrames];
// Index of the frame being drawn. Frame 0 holds everything before the first swap ends, and
// $GL_CALLS_TRACE_FRAME uses the same numbering.
static int gFrame;
// -1 never equals gFrame, which starts at 0 and only grows, so nothing is traced unless a frame is
// asked for.
static int gTraceFrame = -1;
static FILE* gTrace;

static void count(enum Kind kind)
{
   if (gFrame < MaxFrames)
      gCounts[kind][gFrame]++;
}

static void trace(const char* format, ...)
{
   if (gFrame != gTraceFrame)
      return;
   // Opened at the first traced call, so a run that never reaches the chosen frame leaves no trace
   // file behind.
   if (!gTrace)
   {
      const char* path = getenv("GL_CALLS_TRACE");
      gTrace = fopen(path ? path : "/dev/stderr", "w");
      if (!gTrace)
         return;
   }
   va_list args;
   va_start(args, format);
   vfprintf(gTrace, format, args);
   va_end(args);
   fputc('\n', gTrace);
}

// Each stand-in: its real function, then its body. X(name, result, (params), (args), kind, format)
#define GL_CALLS(X)                                                                                           \
   X(glBegin, void, (GLenum m), (m), Begin, "glBegin %#x", m)                                                  \
   X(glDrawArrays, void, (GLenum m, GLint f, GLsizei n), (m, f, n), Arrays, "glDrawArrays %#x %d %d", m, f, n) \
   X(glDrawElements, void, (GLenum m, GLsizei n, GLenum t, const void* i), (m, n, t, i), Elements,             \
     "glDrawElements %#x %d", m, n)                                                                            \
   X(glRecti, void, (GLint a, GLint b, GLint c, GLint d), (a, b, c, d), Rect, "glRecti %d %d %d %d", a, b, c, d) \
   X(glRectf, void, (GLfloat a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d), Rect, "glRectf %g %g %g %g", a, \
     b, c, d)                                                                                                  \
   X(glCallList, void, (GLuint l), (l), CallList, "glCallList %u", l)                                          \
   X(glClear, void, (GLuint m), (m), Clear, "glClear %#x", m)                                                  \
   X(glEnd, void, (void), (), KindCount, "glEnd")                                                              \
   X(glEnable, void, (GLenum c), (c), KindCount, "glEnable %#x", c)                                            \
   X(glDisable, void, (GLenum c), (c), KindCount, "glDisable %#x", c)                                          \
   X(glBindTexture, void, (GLenum t, GLuint n), (t, n), KindCount, "glBindTexture %u", n)                      \
   X(glBlendFunc, void, (GLenum s, GLenum d), (s, d), KindCount, "glBlendFunc %#x %#x", s, d)                  \
   X(glViewport, void, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d), KindCount,                      \
     "glViewport %d %d %d %d", a, b, c, d)                                                                     \
   X(glScissor, void, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d), KindCount, "glScissor %d %d %d %d", \
     a, b, c, d)                                                                                               \
   X(glMatrixMode, void, (GLenum m), (m), KindCount, "glMatrixMode %#x", m)                                    \
   X(glLoadIdentity, void, (void), (), KindCount, "glLoadIdentity")                                            \
   X(glPushMatrix, void, (void), (), KindCount, "glPushMatrix")                                                \
   X(glPopMatrix, void, (void), (), KindCount, "glPopMatrix")                                                  \
   X(glOrtho, void, (GLdouble a, GLdouble b, GLdouble c, GLdouble d, GLdouble e, GLdouble f), (a, b, c, d, e, f), \
     KindCount, "glOrtho %g %g %g %g %g %g", a, b, c, d, e, f)                                                 \
   X(glTranslatef, void, (GLfloat a, GLfloat b, GLfloat c), (a, b, c), KindCount, "glTranslatef %g %g %g", a, b, c) \
   X(glScalef, void, (GLfloat a, GLfloat b, GLfloat c), (a, b, c), KindCount, "glScalef %g %g %g", a, b, c)    \
   X(glColor4f, void, (GLfloat a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d), KindCount,                   \
     "glColor4f %g %g %g %g", a, b, c, d)                                                                      \
   X(glColor4ub, void, (GLubyte a, GLubyte b, GLubyte c, GLubyte d), (a, b, c, d), KindCount,                  \
     "glColor4ub %u %u %u %u", a, b, c, d)                                                                     \
   X(glTexEnvi, void, (GLenum a, GLenum b, GLint c), (a, b, c), KindCount, "glTexEnvi %#x %#x %#x", a, b, c)   \
   X(glTexParameteri, void, (GLenum a, GLenum b, GLint c), (a, b, c), KindCount, "glTexParameteri %#x %#x %#x", \
     a, b, c)                                                                                                  \
   X(glAlphaFunc, void, (GLenum a, GLfloat b), (a, b), KindCount, "glAlphaFunc %#x %g", a, b)

// The kind test keeps KindCount out of count(), where it would index one row past the end of
// gCounts. The trace arguments use the parameter names given in the list. The trace line is
// written before the real call, so a call that crashes is still the last one issued to the stream.
#define GL_STAND_IN(name, result, params, args, kind, ...) \
   static result(*real_##name) params;                     \
   static result counted_##name params                     \
   {                                                       \
      if (kind != KindCount)                               \
         count(kind);                                      \
      trace(__VA_ARGS__);                                  \
      return real_##name args;                             \
   }
GL_CALLS(GL_STAND_IN)

static void* (*realDlsym)(void*, const char*);

// Finds the C library's own dlsym. A plain call to dlsym here would reach the replacement below,
// so the lookup goes through dlvsym, which needs a symbol version: glibc 2.34 moved dlsym into
// libc under a new version, and the second name serves older x86-64 systems. Both interposed
// functions run this before anything else, so the trace setting is also read before the first
// trace.
static void findRealDlsym(void)
{
   realDlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
   if (!realDlsym)
      realDlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
   const char* frame = getenv("GL_CALLS_TRACE_FRAME");
   if (frame)
      gTraceFrame = atoi(frame);
}

void SDL_GL_SwapWindow(void* window)
{
   static void (*real)(void*);
   if (!real)
   {
      if (!realDlsym)
         findRealDlsym();
      // RTLD_NEXT searches the libraries after this one, which keeps the lookup from finding this
      // very function and recursing.
      real = (void (*)(void*))realDlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
   }
   real(window);
   // Written before the index moves on, so the swap closes the trace of the frame it ends.
   trace("swap");
   // Flushed at once, so the traced frame is kept even if the program is later killed and the exit
   // report never runs.
   if (gFrame == gTraceFrame && gTrace)
      fflush(gTrace);
   gFrame++;
}

void* dlsym(void* handle, const char* symbol)
{
   if (!realDlsym)
      findRealDlsym();
   void* found = realDlsym(handle, symbol);
   // A missing symbol stays null, so the program can still tell that the entry point does not
   // exist.
   if (!found)
      return found;
#define GL_HAND_OUT(name, ...)                          \
   if (strcmp(#name, symbol) == 0)                      \
   {                                                    \
      *(void**)&real_##name = found;                    \
      return (void*)counted_##name;                     \
   }
   GL_CALLS(GL_HAND_OUT)
#undef GL_HAND_OUT
   return found;
}

static int byValue(const void* a, const void* b)
{
   // Both values widen to int, so the difference cannot overflow.
   return (int)*(const unsigned short*)a - (int)*(const unsigned short*)b;
}

__attribute__((destructor)) static void report(void)
{
   // The last frame is unfinished; the first is the start's.
   const int frames = (gFrame < MaxFrames ? gFrame : MaxFrames) - 1;
   // Three swaps are the least that give a report: they make frames 2, which covers frames 1 and
   // 2.
   if (frames <= 1)
      return;
   const char* path = getenv("GL_CALLS_OUT");
   FILE* out = path ? fopen(path, "w") : NULL;
   // Static because half a megabyte is a lot to put on the stack.
   static unsigned short all[MaxFrames];
   for (int f = 1; f <= frames; f++)
   {
      // The sums must be taken before the sorting below, which reorders each kind's row on its
      // own, after which one index no longer means one frame. Clears are left out of the sum but
      // still get their own median.
      all[f] = 0;
      for (int k = 0; k < KindCount; k++)
         if (k != Clear)
            all[f] += gCounts[k][f];
   }
   fprintf(out ? out : stderr, "frames %d; median draws a frame:", frames);
   for (int k = 0; k < KindCount; k++)
   {
      qsort(gCounts[k] + 1, frames, sizeof(unsigned short), byValue);
      // Values sit at 1 to frames, so this is the middle one: index 3 of 5. With an even count it
      // is the upper of the two middle values, index 3 of 4.
      fprintf(out ? out : stderr, " %s %u", KindNames[k], gCounts[k][1 + frames / 2]);
   }
   // Sorted separately because the median of the sums is generally not the sum of the medians.
   qsort(all + 1, frames, sizeof(unsigned short), byValue);
   fprintf(out ? out : stderr, "; all draws %u\n", all[1 + frames / 2]);
   if (out)
      fclose(out);
   if (gTrace)
      fclose(gTrace);
}
