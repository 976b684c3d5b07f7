// The deferred switches: each one's state as the driver has it (when known) and as the
// callers last asked; the difference goes to the driver before anything that depends
// on it. A context made current, a display list called or attributes popped leave the
// driver's state unknown, so the next draw sets every switch asked for again.
#include "platformSDL/glStateCache.h"

#include "platformSDL/glBinding.h"

#include <type_traits>

namespace
{
/// The switches kept back. Each affects only what draws and what reads the state;
/// none affects clearing or the current raster position, so those need no flush.
constexpr GLenum Switches[] = {GL_BLEND, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_CULL_FACE};
constexpr U32 SwitchCount = sizeof(Switches) / sizeof(Switches[0]);

/// Calls that draw, query or save state: the switches asked for reach the driver first.
#define MORVEL_GL_FLUSH_POINTS(X)                                                                        \
   X(glBegin) X(glDrawArrays) X(glDrawElements) X(glRectd) X(glRectdv) X(glRectf) X(glRectfv) X(glRecti) \
   X(glRectiv) X(glRects) X(glRectsv) X(glBitmap) X(glDrawPixels) X(glCopyPixels) X(glEvalMesh1)         \
   X(glEvalMesh2) X(glEvalPoint1) X(glEvalPoint2) X(glIsEnabled) X(glGetBooleanv) X(glGetIntegerv)       \
   X(glGetFloatv) X(glGetDoublev) X(glPushAttrib)
/// Calls after which the driver's switches are not known any more (they are also flush
/// points, so what was asked before them is in place when they run).
#define MORVEL_GL_FORGETTING_POINTS(X) X(glPopAttrib) X(glCallList) X(glCallLists)
/// A new or newly current context starts from its own state.
#define MORVEL_GL_CONTEXT_POINTS(X) X(wglCreateContext) X(wglMakeCurrent)


struct Driver
{
#define MORVEL_GL_DRIVER_SLOT(name) decltype(GLTable::name) name = nullptr;
   MORVEL_GL_DRIVER_SLOT(glEnable)
   MORVEL_GL_DRIVER_SLOT(glDisable)
   MORVEL_GL_DRIVER_SLOT(glNewList)
   MORVEL_GL_DRIVER_SLOT(glEndList)
   MORVEL_GL_FLUSH_POINTS(MORVEL_GL_DRIVER_SLOT)
   MORVEL_GL_FORGETTING_POINTS(MORVEL_GL_DRIVER_SLOT)
   MORVEL_GL_CONTEXT_POINTS(MORVEL_GL_DRIVER_SLOT)
#undef MORVEL_GL_DRIVER_SLOT
};
Driver gDriver;
bool gInstalled = false;
U32 gContextCount = 0;

struct SwitchState
{
   bool known = false;
   bool driverOn = false;
   bool wantedOn = false;
};
SwitchState gSwitches[SwitchCount];
/// Bit n: switch n was asked for since the last flush.
U32 gPending = 0;
/// While a display list is compiled, switches go straight to the driver to be recorded.
bool gCompiling = false;

S32 switchIndex(GLenum cap)
{
   for (U32 i = 0; i < SwitchCount; ++i)
      if (Switches[i] == cap)
         return S32(i);
   return -1;
}

void forgetDriverState()
{
   for (SwitchState& state : gSwitches)
      state.known = false;
}

void flushSwitches()
{
   for (U32 i = 0; gPending; ++i, gPending >>= 1)
   {
      SwitchState& state = gSwitches[i];
      if (!(gPending & 1) || (state.known && state.driverOn == state.wantedOn))
         continue;
      (state.wantedOn ? gDriver.glEnable : gDriver.glDisable)(Switches[i]);
      state.known = true;
      state.driverOn = state.wantedOn;
   }
}

void askFor(GLenum cap, bool on)
{
   const S32 index = gCompiling ? -1 : switchIndex(cap);
   if (index < 0)
   {
      (on ? gDriver.glEnable : gDriver.glDisable)(cap);
      if (S32 compiled = switchIndex(cap); compiled >= 0)
         gSwitches[compiled].known = false;
      return;
   }
   gSwitches[index].wantedOn = on;
   gPending |= 1u << index;
}

void cachedEnable(GLenum cap)
{
   askFor(cap, true);
}

void cachedDisable(GLenum cap)
{
   askFor(cap, false);
}

void cachedNewList(GLuint list, GLenum mode)
{
   flushSwitches();
   gCompiling = true;
   gDriver.glNewList(list, mode);
}

void cachedEndList()
{
   gDriver.glEndList();
   gCompiling = false;
}

/// The stand-in for one bound function: `Before` runs, then the driver's function,
/// then `After`.
template <class Pointer>
struct Wrap;
template <class R, class... A>
struct Wrap<R (*)(A...)>
{
   template <R (*Driver::*Slot)(A...), void (*Before)(), void (*After)()>
   static R call(A... args)
   {
      Before();
      if constexpr (std::is_void_v<R>)
      {
         (gDriver.*Slot)(args...);
         After();
      }
      else
      {
         R result = (gDriver.*Slot)(args...);
         After();
         return result;
      }
   }
};

void nothing() {}
void dropPendingAndForget()
{
   gPending = 0;
   gCompiling = false;
   forgetDriverState();
}
void startContext()
{
   ++gContextCount;
   dropPendingAndForget();
}
} // namespace

namespace GLStateCache
{
void install()
{
   if (gInstalled || GLBinding::isStub("glEnable") || GLBinding::isStub("glDisable") || GLBinding::isStub("glBegin"))
      return;
   gDriver = Driver();
#define MORVEL_GL_TAKE(name) gDriver.name = GLTable::name;
   MORVEL_GL_TAKE(glEnable)
   MORVEL_GL_TAKE(glDisable)
   MORVEL_GL_TAKE(glNewList)
   MORVEL_GL_TAKE(glEndList)
   MORVEL_GL_FLUSH_POINTS(MORVEL_GL_TAKE)
   MORVEL_GL_FORGETTING_POINTS(MORVEL_GL_TAKE)
   MORVEL_GL_CONTEXT_POINTS(MORVEL_GL_TAKE)
#undef MORVEL_GL_TAKE
   GLTable::glEnable = cachedEnable;
   GLTable::glDisable = cachedDisable;
   GLTable::glNewList = cachedNewList;
   GLTable::glEndList = cachedEndList;
#define MORVEL_GL_STAND_IN(name, before, after) \
   GLTable::name = Wrap<decltype(GLTable::name)>::call<&Driver::name, before, after>;
#define MORVEL_GL_FLUSHING(name) MORVEL_GL_STAND_IN(name, flushSwitches, nothing)
#define MORVEL_GL_FORGETTING(name) MORVEL_GL_STAND_IN(name, flushSwitches, forgetDriverState)
   MORVEL_GL_FLUSH_POINTS(MORVEL_GL_FLUSHING)
   MORVEL_GL_FORGETTING_POINTS(MORVEL_GL_FORGETTING)
   MORVEL_GL_STAND_IN(wglCreateContext, nothing, startContext)
   MORVEL_GL_STAND_IN(wglMakeCurrent, nothing, dropPendingAndForget)
#undef MORVEL_GL_FORGETTING
#undef MORVEL_GL_FLUSHING
#undef MORVEL_GL_STAND_IN
   dropPendingAndForget();
   gInstalled = true;
}

void uninstall()
{
   gDriver = Driver();
   dropPendingAndForget();
   gInstalled = false;
}

bool isInstalled()
{
   return gInstalled;
}

U32 contextCount()
{
   return gContextCount;
}
} // namespace GLStateCache
