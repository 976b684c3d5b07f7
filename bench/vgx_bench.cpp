// Drawing 10,000 textured quads a frame through vgxDrawBitmapStretchSR against a plain
// GL loop that draws the same quads with the same texture in the same run. Needs a
// display (the test script's virtual one will do). The counter ratio_to_plain_gl is the
// helpers' frames per second over the plain loop's (1 = as fast).
#include "benchWindow.h"
#include "core/frameAllocator.h"
#include "harness/consoleStartup.h"
#include "platformSDL/glBinding.h"
#include "vgx/gBitmap.h"
#include "vgx/vgx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
constexpr U32 QuadCount = 10000;
using benchWindow::Height;
using benchWindow::Width;

// The modulo bounds keep each quad wholly inside the window: x is at most Width - 17, so the right
// edge is at most Width - 1. The position depends on i alone, so both loops cover the same pixels.
RectI quadAt(U32 i)
{
   return RectI(Point2I(S32(i * 37 % (Width - 16)), S32(i * 53 % (Height - 16))), Point2I(16, 16));
}

void drawWithHelpers(const TextureHandle& texture)
{
   // The whole 32 by 32 bitmap, matching the 0 to 1 texture coordinates of the plain loop.
   const RectI source(Point2I(0, 0), Point2I(32, 32));
   for (U32 i = 0; i < QuadCount; i++)
      vgxDrawBitmapStretchSR(texture, quadAt(i), source);
   // Waits until GL has drawn everything, so the caller's clock covers the drawing and not just
   // the queueing of commands.
   glFinish();
}

void drawWithPlainGL(GLuint name)
{
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, name);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glColor4ub(255, 255, 255, 255);
   for (U32 i = 0; i < QuadCount; i++)
   {
      const RectI d = quadAt(i);
      glBegin(GL_TRIANGLE_FAN);
      glTexCoord2f(0, 0);
      glVertex2f(F32(d.point.x), F32(d.point.y));
      glTexCoord2f(1, 0);
      glVertex2f(F32(d.point.x + d.extent.x), F32(d.point.y));
      glTexCoord2f(1, 1);
      glVertex2f(F32(d.point.x + d.extent.x), F32(d.point.y + d.extent.y));
      glTexCoord2f(0, 1);
      glVertex2f(F32(d.point.x), F32(d.point.y + d.extent.y));
      glEnd();
   }
   // Leaves blending and texturing off, so this loop's state does not carry over into the helpers
   // timed next.
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
   glFinish();
}

void BM_TexturedQuads(benchmark::State& state)
{
   if (!std::getenv("DISPLAY"))
   {
      state.SkipWithError("no display");
      return;
   }
   morvel::test::startConsole();
   // These outlive one run of the benchmark, so a repeated run must not create them again.
   if (!FrameAllocator::isInitialized())
      FrameAllocator::init();
   if (!TextureManager::isCreated())
      TextureManager::create();
   if (!benchWindow::open("Morvel drawing benchmark"))
   {
      state.SkipWithError("no window");
      return;
   }
   GBitmap* bitmap = new GBitmap(32, 32, false, GBitmap::RGBA);
   TextureHandle texture(TextureManager::registerTexture(nullptr, bitmap, BitmapTexture, false));
   vgxSetClipRect(RectI(Point2I(0, 0), Point2I(Width, Height)));

   double plainTime = 0, helperTime = 0;
   for (auto _ : state)
   {
      auto t0 = std::chrono::steady_clock::now();
      // Each loop ends in glFinish, so no unfinished plain drawing is charged to the helpers after
      // t1.
      drawWithPlainGL(texture.getGLName());
      auto t1 = std::chrono::steady_clock::now();
      drawWithHelpers(texture);
      auto t2 = std::chrono::steady_clock::now();
      plainTime += benchWindow::seconds(t0, t1);
      helperTime += benchWindow::seconds(t1, t2);
      // Only the helpers' time is the reported time; the plain loop counts in the ratio alone.
      state.SetIterationTime(benchWindow::seconds(t1, t2));
   }
   benchWindow::reportAgainstPlainGL(state, helperTime, plainTime);
   // Done by hand because the handle's destructor runs only after the window is closed.
   texture.unlock();
   benchWindow::close();
}
} // namespace

BENCHMARK(BM_TexturedQuads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
