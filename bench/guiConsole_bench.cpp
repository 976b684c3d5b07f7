// The console's log view in a scroll view that follows the newest line: the cost of a
// frame in which one line arrives (sizing the rows, following the end, drawing one
// screenful) with 10,000 lines in the log against the same frame with 100, in one run:
//   ratio_to_100   frame cost at 10,000 lines over frame cost at 100 (1 = independent of the log's length)
#include "guiBench.h"

#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiConsole.h"
#include "harness/recordingGL.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

/// Lines that arrive per timed stretch.
constexpr U32 FramesPerSize = 20;

/// The log view awake in a 600 x 400 view (no canvas: root requests do nothing).
struct ConsoleInView
{
   GuiScrollCtrl* view;
   GuiConsole* log;

   ConsoleInView()
   {
      morvel::bench::startGui();
      view = new GuiScrollCtrl;
      view->registerObject();
      log = new GuiConsole;
      log->registerObject();
      view->addObject(log);
      view->resize(Point2I(0, 0), Point2I(600, 400));
      view->awaken();
   }
   ~ConsoleInView() { view->deleteObject(); }

   void frame()
   {
      view->preRender();
      view->onRender(view->getPosition(), RectI(0, 0, 600, 400));
   }

   /// Seconds for FramesPerSize frames, each after one new line, with `lines` in the log.
   double timeFrames(U32 lines, morvel::test::RecordingGL& gl)
   {
      Con::clearLog();
      for (U32 i = 0; i < lines; ++i)
         Con::printf("log line %u: some words of a typical length", i);
      frame(); // the rows catch up with the whole log outside the timing
      double total = 0;
      for (U32 i = 0; i < FramesPerSize; ++i)
      {
         Con::warnf("new line %u", i);
         const Clock::time_point start = Clock::now();
         frame();
         total += std::chrono::duration<double>(Clock::now() - start).count();
         gl.clear();
      }
      return total;
   }
};

void BM_FrameWithNewLine(benchmark::State& state)
{
   morvel::test::RecordingGL gl;
   ConsoleInView subject;
   Con::setBoolVariable("$Con::logBufferEnabled", true);
   double small = 0, large = 0;
   for (auto _ : state)
   {
      small += subject.timeFrames(100, gl);
      large += subject.timeFrames(10000, gl);
   }
   Con::setBoolVariable("$Con::logBufferEnabled", false);
   Con::clearLog();
   state.counters["frame_us_100"] = 1e6 * small / (double(state.iterations()) * FramesPerSize);
   state.counters["frame_us_10000"] = 1e6 * large / (double(state.iterations()) * FramesPerSize);
   state.counters["ratio_to_100"] = large / small;
}
BENCHMARK(BM_FrameWithNewLine)->Unit(benchmark::kMillisecond);
} // namespace
