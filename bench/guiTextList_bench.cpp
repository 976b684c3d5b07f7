// A text list in a scroll view, filled, cleared, sorted and drawn at 1,000 and 10,000
// rows. Each benchmark times both sizes (or the engine and its reference) in the same
// run and reports their ratio:
//   growth_per_row   per-row cost at 10,000 rows over per-row cost at 1,000 (1 = linear)
//   ratio_to_std     the list's sort time over std::sort of the same texts
//   ratio_to_100     drawing one screenful of 10,000 rows over one of 100 rows
#include "guiBench.h"

#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiTextListCtrl.h"
#include "harness/recordingGL.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

/// Row texts with three columns: a word, a number and a tail.
const std::vector<std::string>& texts()
{
   static const std::vector<std::string> rows = [] {
      std::vector<std::string> out;
      U32 noise = 12345;
      for (U32 i = 0; i < 10000; ++i)
      {
         noise = noise * 1103515245u + 12345u;
         char text[64];
         std::snprintf(text, sizeof(text), "Player%05u\t%u.%u\tLobby %u", noise % 99991, noise % 5000,
                       (noise >> 8) % 100, i % 7);
         out.push_back(text);
      }
      return out;
   }();
   return rows;
}

/// A list awake in a 400 x 300 view (no canvas: root requests do nothing).
struct ListInView
{
   GuiScrollCtrl* view;
   GuiTextListCtrl* list;

   explicit ListInView(bool fitParentWidth)
   {
      morvel::bench::startGui();
      view = new GuiScrollCtrl;
      view->registerObject();
      list = new GuiTextListCtrl;
      list->registerObject();
      list->setStaticField("fitParentWidth", fitParentWidth ? "1" : "0");
      list->setStaticField("columns", "0 100 200");
      view->addObject(list);
      view->resize(Point2I(0, 0), Point2I(400, 300));
      view->awaken();
   }
   ~ListInView() { view->deleteObject(); }

   void fill(U32 rows)
   {
      for (U32 i = 0; i < rows; ++i)
         list->addEntry(S32(i), texts()[i].c_str());
   }
};

double seconds(Clock::time_point from, Clock::time_point to)
{
   return std::chrono::duration<double>(to - from).count();
}

void BM_FillAndClearGrowth(benchmark::State& state)
{
   ListInView subject(state.range(0) != 0);
   subject.fill(1000); // the font's glyphs are made on first use
   subject.list->clear();
   double fill1k = 0, fill10k = 0, clear1k = 0, clear10k = 0;
   for (auto _ : state)
   {
      for (U32 rows : {1000u, 10000u})
      {
         const Clock::time_point start = Clock::now();
         subject.fill(rows);
         const Clock::time_point filled = Clock::now();
         subject.list->clear();
         const Clock::time_point cleared = Clock::now();
         (rows == 1000 ? fill1k : fill10k) += seconds(start, filled) / rows;
         (rows == 1000 ? clear1k : clear10k) += seconds(filled, cleared) / rows;
      }
   }
   const double n = double(state.iterations());
   state.counters["fill_ns_per_row_1k"] = 1e9 * fill1k / n;
   state.counters["fill_ns_per_row_10k"] = 1e9 * fill10k / n;
   state.counters["fill_growth_per_row"] = fill10k / fill1k;
   state.counters["clear_growth_per_row"] = clear10k / clear1k;
}
BENCHMARK(BM_FillAndClearGrowth)->ArgName("fitParentWidth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SortAgainstStd(benchmark::State& state)
{
   const bool numeric = state.range(0) != 0;
   ListInView subject(true);
   double list = 0, reference = 0;
   for (auto _ : state)
   {
      subject.fill(10000);
      Clock::time_point start = Clock::now();
      if (numeric)
         subject.list->sortColumnNumerical(1, true);
      else
         subject.list->sortColumn(0, true);
      list += seconds(start, Clock::now());
      subject.list->clear();

      std::vector<std::string> copy = texts();
      start = Clock::now();
      if (numeric)
         std::sort(copy.begin(), copy.end(), [](const std::string& a, const std::string& b) {
            return std::atof(a.c_str() + a.find('\t') + 1) < std::atof(b.c_str() + b.find('\t') + 1);
         });
      else
         std::sort(copy.begin(), copy.end(), [](const std::string& a, const std::string& b) {
            return Platform::stricmp(a.c_str(), b.c_str()) < 0;
         });
      reference += seconds(start, Clock::now());
      benchmark::DoNotOptimize(copy.data());
   }
   state.counters["ratio_to_std"] = list / reference;
}
BENCHMARK(BM_SortAgainstStd)->ArgName("numeric")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DrawScreenful(benchmark::State& state)
{
   morvel::test::RecordingGL gl;
   ListInView small(true), large(true);
   small.fill(100);
   large.fill(10000);
   large.view->scrollToOffset(0, 100000); // somewhere in the middle
   const RectI screen(0, 0, 400, 300);
   double smallTime = 0, largeTime = 0;
   for (auto _ : state)
   {
      Clock::time_point start = Clock::now();
      small.list->onRender(small.list->getPosition(), screen);
      smallTime += seconds(start, Clock::now());
      start = Clock::now();
      large.list->onRender(large.list->getPosition(), screen);
      largeTime += seconds(start, Clock::now());
      gl.clear();
   }
   state.counters["ratio_to_100"] = largeTime / smallTime;
}
BENCHMARK(BM_DrawScreenful)->Unit(benchmark::kMicrosecond);
} // namespace
