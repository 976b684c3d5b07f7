// The online table list rebuilt from a lobby of 500 tables (a third of them with a free
// seat, so with a "Play Here" button), against filling a text list in the same kind of
// scroll view with the same 500 rows in the same run:
//   ratio_to_text_list   the text list's time over the table list's (1 = as fast)
#include "guiBench.h"
#include "sameRunRatio.h"

#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiTextListCtrl.h"
#include "pool/gui/guiPoolTableListCtrl.h"
#include "online/standInClient.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr S32 TableCount = 500;

using Table = StandInClient::Table;

const std::vector<Table>& lobbyTables()
{
   static const std::vector<Table> tables = [] {
      std::vector<Table> out;
      U32 noise = 12345;
      for (S32 i = 0; i < TableCount; ++i)
      {
         noise = noise * 1103515245u + 12345u;
         const std::string host = "Player" + std::to_string(noise % 99991);
         const std::string guest = i % 3 == 0 ? "?" : "Guest" + std::to_string((noise >> 8) % 99991);
         out.push_back({i + 1, host, guest});
      }
      return out;
   }();
   return tables;
}

/// A list awake in a 400 x 300 view (no canvas: root requests do nothing).
template <class List>
struct InView
{
   GuiScrollCtrl* view;
   List* list;

   InView()
   {
      morvel::bench::startGui();
      view = new GuiScrollCtrl;
      view->registerObject();
      list = new List;
      list->registerObject();
      view->addObject(list);
      view->resize(Point2I(0, 0), Point2I(400, 300));
      view->awaken();
   }
   ~InView() { view->deleteObject(); }
};

void BM_RefreshAgainstTextList(benchmark::State& state)
{
   InView<GuiTextListCtrl> text;
   InView<GuiPoolTableListCtrl> tables;
   makeStandInManager().tables = lobbyTables();
   std::vector<std::string> rows;
   for (const Table& table : lobbyTables())
      rows.push_back(table.name0 + "\t" + table.name1);
   timeAgainstReference(
      state, "ratio_to_text_list", TableCount,
      [&] {
         text.list->clear();
         for (S32 i = 0; i < TableCount; ++i)
            text.list->addEntry(lobbyTables()[i].id, rows[i].c_str());
      },
      [&] { tables.list->refreshList(); });
   RuxNet::destroyManager();
}
BENCHMARK(BM_RefreshAgainstTextList)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
