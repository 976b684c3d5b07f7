// Filling the GUI's growing lists at 1,000 and 10,000 entries: lines pushed onto the
// back of a message vector whose view is attached and wraps them, and items added to a
// list box. Each benchmark times both sizes in the same run and reports the per-entry
// cost at each and their ratio:
//   growth_per_line / growth_per_item   cost per entry at 10,000 over cost at 1,000 (1 = linear)
#include "guiBench.h"

#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "gui/utility/guiMessageVectorCtrl.h"
#include "gui/utility/messageVector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

/// Chat lines of 40 to 120 characters, some with a web link, that wrap in a 300 wide view.
const std::vector<std::string>& chatLines()
{
   static const std::vector<std::string> lines = [] {
      std::vector<std::string> out;
      U32 noise = 12345;
      for (U32 i = 0; i < 10000; ++i)
      {
         noise = noise * 1103515245u + 12345u;
         std::string line = "Player" + std::to_string(noise % 9973) + ": ";
         const U32 words = 5 + (noise >> 8) % 15;
         for (U32 w = 0; w < words; ++w)
            line += (w == 3 && i % 4 == 0) ? "http://example.org/table/" + std::to_string(i) + " " : "word ";
         out.push_back(line);
      }
      return out;
   }();
   return lines;
}

/// List rows as game lists hold them: short, distinct texts.
const std::vector<std::string>& listItems()
{
   static const std::vector<std::string> items = [] {
      std::vector<std::string> out;
      for (U32 i = 0; i < 10000; ++i)
      {
         char text[64];
         std::snprintf(text, sizeof(text), "Table %u - Player%05u", i % 97, (i * 7919u) % 99991u);
         out.push_back(text);
      }
      return out;
   }();
   return items;
}

double seconds(Clock::time_point from, Clock::time_point to)
{
   return std::chrono::duration<double>(to - from).count();
}

/// A control in a 400 x 300 scroll view, awake (no canvas: root requests do nothing).
template <class Control>
struct InScrollView
{
   GuiScrollCtrl* view;
   Control* control;

   InScrollView()
   {
      morvel::bench::startGui();
      view = new GuiScrollCtrl;
      view->registerObject();
      control = new Control;
      control->registerObject();
      view->addObject(control);
      view->resize(Point2I(0, 0), Point2I(400, 300));
      view->awaken();
   }
   ~InScrollView() { view->deleteObject(); }
};

void BM_PushBackIntoAttachedView(benchmark::State& state)
{
   InScrollView<GuiMessageVectorCtrl> subject;
   subject.control->setModStaticFields(true);
   subject.control->setDataField("allowedMatches", "0", "http");
   subject.control->resize(Point2I(0, 0), Point2I(300, 12));
   MessageVector* vector = new MessageVector;
   vector->registerObject();
   subject.control->attach(vector);
   double perLine1k = 0, perLine10k = 0;
   for (auto _ : state)
   {
      for (U32 lines : {1000u, 10000u})
      {
         const Clock::time_point start = Clock::now();
         for (U32 i = 0; i < lines; ++i)
            vector->insertLine(vector->getNumLines(), chatLines()[i].c_str(), 0);
         (lines == 1000 ? perLine1k : perLine10k) += seconds(start, Clock::now()) / lines;
         while (vector->getNumLines() > 0)
            vector->deleteLine(vector->getNumLines() - 1);
      }
   }
   subject.control->detach();
   vector->deleteObject();
   const double n = double(state.iterations());
   state.counters["ns_per_line_1k"] = 1e9 * perLine1k / n;
   state.counters["ns_per_line_10k"] = 1e9 * perLine10k / n;
   state.counters["growth_per_line"] = perLine10k / perLine1k;
}
BENCHMARK(BM_PushBackIntoAttachedView)->Unit(benchmark::kMillisecond);

void BM_ListBoxAddItem(benchmark::State& state)
{
   InScrollView<GuiListBoxCtrl> subject;
   subject.control->setModStaticFields(true);
   subject.control->setDataField("FitParentWidth", nullptr, state.range(0) ? "1" : "0");
   double perItem1k = 0, perItem10k = 0;
   for (auto _ : state)
   {
      for (U32 items : {1000u, 10000u})
      {
         const Clock::time_point start = Clock::now();
         for (U32 i = 0; i < items; ++i)
            subject.control->insertItem(listItems()[i].c_str(), subject.control->getItemCount());
         (items == 1000 ? perItem1k : perItem10k) += seconds(start, Clock::now()) / items;
         subject.control->clearItems();
      }
   }
   const double n = double(state.iterations());
   state.counters["ns_per_item_1k"] = 1e9 * perItem1k / n;
   state.counters["ns_per_item_10k"] = 1e9 * perItem10k / n;
   state.counters["growth_per_item"] = perItem10k / perItem1k;
}
BENCHMARK(BM_ListBoxAddItem)->ArgName("fitParentWidth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace
