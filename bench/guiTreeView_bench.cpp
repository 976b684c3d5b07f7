// A tree view in a scroll view at 1,000 and 10,000 items. Each benchmark times both
// sizes in the same run and reports the per-item cost at each and their ratio
// (growth_per_item: per-item cost at 10,000 over per-item cost at 1,000; 1 = linear):
//   insert      inserting script items as top-level items, each listed at once
//   frame       the rebuild before a frame of a fully expanded script tree
//   inspector   the rebuild before a frame of an expanded set of groups (per member)
#include "guiBench.h"

#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiTreeViewCtrl.h"
#include "harness/recordingGL.h"
#include "harness/scratchDir.h"
#include "platform/platform.h"
#include "vgx/gTexManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

/// The GUI start-up plus textures and the tree's profile, made once. The texture
/// uploads go to a recording GL table that lives as long as the program. Textures load
/// from inside the working folder only: the profile's cells are copied into a scratch
/// folder, the working folder from then on.
void startTreeBench()
{
   static bool started = false;
   if (started)
      return;
   started = true;
   static morvel::test::RecordingGL gl;
   static ScratchDir dir;
   std::ifstream cells(MORVEL_SOURCE_DIR "/tests/fixtures/gui/scrollBars37.png", std::ios::binary);
   dir.writeFile("treeCells.png", std::string(std::istreambuf_iterator<char>(cells), {}));
   dir.enter();
   morvel::bench::startGui();
   TextureManager::create();
   Con::evaluate("new GuiControlProfile(TreeBenchProfile) { fontType = Fixture; fontSize = 12;"
                 "bitmap = \"treeCells\"; };"
                 "function TreeBench::onDefineIcons(%this) { return true; }",
                 false);
   gl.clear();
}

/// A tree awake in a 400 x 300 view (no canvas: root requests do nothing).
struct TreeInView
{
   GuiScrollCtrl* view;
   GuiTreeViewCtrl* tree;

   TreeInView()
   {
      startTreeBench();
      view = new GuiScrollCtrl;
      view->registerObject();
      tree = new GuiTreeViewCtrl;
      tree->registerObject("TreeBench");
      tree->setStaticField("profile", "TreeBenchProfile");
      view->addObject(tree);
      view->resize(Point2I(0, 0), Point2I(400, 300));
      // A tree that cannot wake deletes itself: nothing would be measured.
      SimObjectPtr<GuiTreeViewCtrl> awake(tree);
      view->awaken();
      if (!awake || !awake->isAwake())
      {
         std::fprintf(stderr, "The benchmark's tree view did not wake (its profile's cells?)\n");
         std::exit(1);
      }
   }
   ~TreeInView() { view->deleteObject(); }

   /// Top-level items of ten children each, every parent expanded.
   void fillExpanded(U32 items)
   {
      S32 parent = 0;
      for (U32 i = 0; i < items; ++i)
      {
         char text[32];
         std::snprintf(text, sizeof(text), "item %u", i);
         if (i % 10 == 0)
         {
            parent = tree->insertItem(0, text, "", "", 0, 1);
            tree->setItemExpanded(parent, true);
         }
         else
            tree->insertItem(parent, text, "", "", 0, 1);
      }
   }
};

double seconds(Clock::time_point from, Clock::time_point to)
{
   return std::chrono::duration<double>(to - from).count();
}

void report(benchmark::State& state, double perItem1k, double perItem10k)
{
   const double n = double(state.iterations());
   state.counters["ns_per_item_1k"] = 1e9 * perItem1k / n;
   state.counters["ns_per_item_10k"] = 1e9 * perItem10k / n;
   state.counters["growth_per_item"] = perItem10k / perItem1k;
}

void BM_InsertScriptItems(benchmark::State& state)
{
   TreeInView subject;
   double perItem[2] = {0, 0};
   for (auto _ : state)
      for (U32 size : {1000u, 10000u})
      {
         subject.tree->destroyTree();
         const Clock::time_point start = Clock::now();
         for (U32 i = 0; i < size; ++i)
            subject.tree->insertItem(0, "a script item", "", "", 0, 1);
         perItem[size == 10000] += seconds(start, Clock::now()) / size;
      }
   report(state, perItem[0], perItem[1]);
}
BENCHMARK(BM_InsertScriptItems)->Unit(benchmark::kMillisecond);

void BM_FrameOfExpandedTree(benchmark::State& state)
{
   TreeInView small, large;
   small.fillExpanded(1000);
   large.fillExpanded(10000);
   double perItem[2] = {0, 0};
   for (auto _ : state)
   {
      Clock::time_point start = Clock::now();
      small.tree->onPreRender();
      perItem[0] += seconds(start, Clock::now()) / 1000;
      start = Clock::now();
      large.tree->onPreRender();
      perItem[1] += seconds(start, Clock::now()) / 10000;
   }
   report(state, perItem[0], perItem[1]);
}
BENCHMARK(BM_FrameOfExpandedTree)->Unit(benchmark::kMillisecond);

/// A set of groups of ten members each, every group expanded, shown in a tree.
struct InspectedSet
{
   TreeInView subject;
   SimGroup* root;

   explicit InspectedSet(U32 members)
   {
      root = new SimGroup;
      root->registerObject();
      root->setExpanded(true);
      SimGroup* group = nullptr;
      for (U32 i = 0; i < members; ++i)
      {
         if (i % 10 == 0)
         {
            group = new SimGroup;
            group->registerObject();
            group->setExpanded(true);
            root->addObject(group);
         }
         SimObject* member = new SimObject;
         member->registerObject();
         group->addObject(member);
      }
      subject.tree->inspectObject(root, true);
      subject.tree->onPreRender(); // the items are made at the first frame
   }
   ~InspectedSet() { root->deleteObject(); }
};

void BM_FrameOfInspectedSet(benchmark::State& state)
{
   InspectedSet small(1000), large(10000);
   double perMember[2] = {0, 0};
   for (auto _ : state)
   {
      Clock::time_point start = Clock::now();
      small.subject.tree->onPreRender();
      perMember[0] += seconds(start, Clock::now()) / 1000;
      start = Clock::now();
      large.subject.tree->onPreRender();
      perMember[1] += seconds(start, Clock::now()) / 10000;
   }
   report(state, perMember[0], perMember[1]);
}
BENCHMARK(BM_FrameOfInspectedSet)->Unit(benchmark::kMillisecond);
} // namespace
