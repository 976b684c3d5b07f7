// The online table list over the online manager with a stand-in client: its defaults,
// when it reads the lobby, the rows and the buttons of free seats with their commands,
// its size and drawing inside and outside a scroll view, scripts that delete it from a
// button, and names that are long or full of control bytes.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "pool/gui/guiPoolTableListCtrl.h"
#include "gui/harness/guiTest.h"
#include "online/standInClient.h"
#include "vgx/vgx.h"

#include <algorithm>

using namespace morvel::test;

namespace
{
/// The lobby the list reads: the online manager over a stand-in client in the lobby.
StandInClient* gLobby = nullptr;

void installFakeLobby()
{
   RuxNet::destroyManager();
   gLobby = &makeStandInManager();
}

using Ids = std::vector<S32>;
using Lines = std::vector<std::string>;

class PoolTableList : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      installFakeLobby();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12; modal = true;");
      makeProfile("ViewProfile");
      makeProfile("ListProfile", "fontType = Fixture; fontSize = 12; fontColor = \"10 20 30 255\";");
      makeProfile("ButtonProfile", "fontType = Fixture; fontSize = 12; fillColor = \"200 200 200 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   void TearDown() override
   {
      RuxNet::destroyManager();
      GuiTest::TearDown();
   }

   /// A list named List in a scroll view of the given size at the canvas's corner.
   GuiPoolTableListCtrl* listInView(S32 height = 300)
   {
      view = makeControl<GuiScrollCtrl>(root, nullptr,
                                        "profile = ViewProfile; hScrollBar = alwaysOff; vScrollBar = alwaysOff;"
                                        "extent = \"400 " + std::to_string(height) + "\";");
      return makeControl<GuiPoolTableListCtrl>(view, "List", "profile = ListProfile; btnProfile = ButtonProfile;");
   }

   static Ids rowIds(const GuiPoolTableListCtrl* list)
   {
      Ids ids;
      for (const GuiPoolTableListCtrl::Row& row : list->getRows())
         ids.push_back(row.tableId);
      return ids;
   }

   /// The command of a seat's button, or "-" when the seat has none.
   static std::string command(const GuiPoolTableListCtrl* list, U32 row, U32 seat)
   {
      const GuiButtonCtrl* button = list->getRows().at(row).buttons[seat];
      return button ? button->getCommand() : "-";
   }

   Lines render(GuiPoolTableListCtrl* list)
   {
      draw.clear();
      // Drawn from the canvas's corner, where the expected places are easy to read.
      const RectI update(Point2I(0, 0), view->getContentExtent());
      vgxSetClipRect(update);
      list->onRender(update.point, update);
      return draw.ops();
   }

   GuiControl* root = nullptr;
   GuiScrollCtrl* view = nullptr;
};
} // namespace

TEST_F(PoolTableList, NewListAndARefreshWithoutAManager)
{
   GuiPoolTableListCtrl* list = makeControl<GuiPoolTableListCtrl>(nullptr);
   EXPECT_EQ(list->getDividerWidth(), 30);
   EXPECT_EQ(list->getCellHeight(), 24);
   EXPECT_EQ(list->getRowColor(0), ColorI(0, 0, 0, 255));
   EXPECT_EQ(list->getRowColor(1), ColorI(255, 255, 255, 255));
   EXPECT_TRUE(list->isActive());
   list->deleteObject();

   RuxNet::destroyManager();
   list = listInView();
   script("List.refreshList();");
   EXPECT_TRUE(list->getRows().empty());
   EXPECT_EQ(list->size(), 0u);
}

TEST_F(PoolTableList, RefreshNeedsTheManagerInTheLobby)
{
   struct Case
   {
      const char* what;
      void (*leaveLobby)();
   };
   const Case cases[] = {
      {"no manager",
       [] {
          RuxNet::destroyManager();
          gLobby = nullptr;
       }},
      {"manager outside the lobby", [] { gLobby->lobbyState = LobbyStateOffline; }},
   };
   for (const Case& each : cases)
   {
      installFakeLobby();
      gLobby->tables = {{4, "Ann", "?"}};
      GuiPoolTableListCtrl* list = listInView();
      ASSERT_EQ(rowIds(list), (Ids{-1, 4})) << each.what;
      each.leaveLobby();
      if (gLobby)
         gLobby->tables = {{5, "Bob", "Cy"}, {6, "Dee", "Eve"}};
      script("List.refreshList();");
      EXPECT_EQ(rowIds(list), (Ids{-1, 4})) << each.what;
      EXPECT_EQ(list->size(), 3u) << each.what;
      view->deleteObject();
   }
}

TEST_F(PoolTableList, RowsGetPlayButtonsInFreeSeats)
{
   GuiPoolTableListCtrl* list = listInView();
   // An empty lobby: the first row alone, with two buttons that carry no table id.
   ASSERT_EQ(rowIds(list), (Ids{-1}));
   EXPECT_EQ(command(list, 0, 0), "thisIsCalledFromCodeToo();");
   EXPECT_EQ(command(list, 0, 1), "thisIsCalledFromCodeToo();");
   const GuiButtonCtrl* first = list->getRows()[0].buttons[0];
   EXPECT_STREQ(first->getText(), "Play Here");
   EXPECT_STREQ(first->getControlProfile()->getName(), "ButtonProfile");

   gLobby->tables = {{7, "Ann", "?"}, {9, "Bob", "Cy"}, {12, "", "Dee"}};
   script("List.refreshList(); List.refreshList();");
   ASSERT_EQ(rowIds(list), (Ids{-1, 7, 9, 12}));
   EXPECT_EQ(command(list, 1, 0), "-");
   EXPECT_EQ(command(list, 1, 1), "thisIsCalledFromCodeToo(7);");
   EXPECT_EQ(command(list, 2, 0), "-");
   EXPECT_EQ(command(list, 2, 1), "-");
   EXPECT_EQ(command(list, 3, 0), "thisIsCalledFromCodeToo(12);");
   EXPECT_EQ(command(list, 3, 1), "-");
   EXPECT_EQ(list->getRows()[2].names[0], "Bob");
   EXPECT_EQ(list->getRows()[2].names[1], "Cy");
   EXPECT_EQ(list->size(), 4u) << "the buttons of the first refresh are gone";

   // Each button sits on its seat: 125 x 30, towards the divider, centred on the row.
   const S32 half = list->getExtent().x / 2 - 15;
   EXPECT_EQ(list->getRows()[1].buttons[1]->getBounds(), RectI(half + 30, 24 - 3, 125, 30));
   EXPECT_EQ(list->getRows()[3].buttons[0]->getBounds(), RectI(half - 125, 3 * 24 - 3, 125, 30));

   // The button profile deleted by script stays alive for the list's new buttons.
   script("ButtonProfile.delete(); List.refreshList();");
   ASSERT_EQ(rowIds(list), (Ids{-1, 7, 9, 12}));
   EXPECT_EQ(list->getRows()[1].buttons[1]->getControlProfile()->mFillColor, ColorI(200, 200, 200, 255));

   // Asleep, the list keeps neither rows nor buttons.
   root->removeObject(view);
   EXPECT_TRUE(list->getRows().empty());
   EXPECT_EQ(list->size(), 0u);
   view->deleteObject();
}

TEST_F(PoolTableList, SizeFollowsTheRowsAndTheScrollView)
{
   gLobby->tables = {{1, "Ann", "Bob"}, {2, "Cy", "?"}};
   // Outside a scroll view: its own width, the rows' height, and nothing drawn.
   GuiPoolTableListCtrl* plain =
      makeControl<GuiPoolTableListCtrl>(root, nullptr, "profile = ListProfile; extent = \"200 10\";");
   EXPECT_EQ(plain->getExtent(), Point2I(200, 3 * 24));
   draw.clear();
   plain->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
   EXPECT_TRUE(draw.ops().empty());

   // In a view taller than the rows: the view's content, as wide and as high.
   GuiPoolTableListCtrl* list = listInView(300);
   EXPECT_EQ(list->getExtent(), view->getContentExtent());
   gLobby->tables.resize(20, {3, "Dee", "Eve"});
   script("List.refreshList();");
   EXPECT_EQ(list->getExtent(), Point2I(view->getContentExtent().x, 21 * 24));
}

TEST_F(PoolTableList, DrawsNamesBesideTheDividerAndFillerBandsBelow)
{
   gLobby->tables = {{1, "Ann", "Bob"}};
   GuiPoolTableListCtrl* list = listInView(120);
   script("List.rowColor[0] = \"1 2 3 255\"; List.rowColor[1] = \"4 5 6 255\";");
   const S32 width = list->getExtent().x;
   const S32 half = width / 2 - 15;
   const std::string seatWidth = std::to_string(half);
   const std::string seat1X = std::to_string(half + 30);
   const Lines ops = render(list);
   Lines fills, texts;
   for (const std::string& op : ops)
   {
      const bool rowColour = op.ends_with(" 1 2 3 255") || op.ends_with(" 4 5 6 255");
      if (op.rfind("fill", 0) == 0 && rowColour)
         fills.push_back(op);
      if (op.rfind("text", 0) == 0)
         texts.push_back(op);
   }
   const std::string filler = std::to_string(width - 1) + "x24 ";
   EXPECT_EQ(fills, (Lines{
                       "fill 0,0 " + seatWidth + "x24 1 2 3 255",      // first row: a button in each seat
                       "fill " + seatWidth + ",0 30x24 1 2 3 255",     // the divider
                       "fill " + seat1X + ",0 " + seatWidth + "x24 1 2 3 255",
                       "fill 0,24 " + seatWidth + "x24 4 5 6 255",     // Ann | Bob
                       "fill " + seatWidth + ",24 30x24 4 5 6 255",
                       "fill " + seat1X + ",24 " + seatWidth + "x24 4 5 6 255",
                       "fill 0,48 " + filler + "1 2 3 255",             // filler bands to the bottom
                       "fill 0,72 " + filler + "4 5 6 255",
                       "fill 0,96 " + filler + "1 2 3 255",
                    }))
      << ::testing::PrintToString(ops);
   // Buttons draw in the first row (their caption among the texts); names right and left
   // of the centred divider, 7 pixels a letter.
   ASSERT_EQ(texts.size(), 6u) << ::testing::PrintToString(ops);
   const std::string nameY = texts[3].substr(texts[3].find(','));
   EXPECT_EQ(texts[3], "text " + std::to_string(half - 21) + nameY) << "Ann, right-justified";
   EXPECT_EQ(texts[4], "text " + std::to_string(half + (30 - 7) / 2) + nameY.substr(0, nameY.find(' ')) + " glyphs=1")
      << "the divider, centred";
   EXPECT_EQ(texts[5], "text " + seat1X + nameY) << "Bob, left-justified";
   EXPECT_EQ(list->getControlProfile()->mAlignment, GuiControlProfile::LeftJustify) << "the last written";
}

TEST_F(PoolTableList, ButtonScriptsThatDeleteTheListOrItsButtons)
{
   gLobby->tables = {{7, "Ann", "?"}};
   GuiPoolTableListCtrl* list = listInView();
   const SimObjectId listId = list->getId();
   canvas->renderFrame(false, false);
   const auto clickSeat = [&](U32 row, U32 seat) {
      const GuiButtonCtrl* button = list->getRows().at(row).buttons[seat];
      const Point2I at = button->localToGlobalCoord(Point2I(60, 15));
      moveTo(at.x, at.y);
      click();
   };

   // The clicked button is deleted by the refresh it runs.
   script("function thisIsCalledFromCodeToo(%id) { $called = \"<\" @ %id @ \">\"; List.refreshList(); }");
   clickSeat(1, 1);
   EXPECT_EQ(Con::getVariable("$called"), std::string("<7>"));
   EXPECT_EQ(list->size(), 3u);
   canvas->renderFrame(false, false);
   clickSeat(0, 0);
   EXPECT_EQ(Con::getVariable("$called"), std::string("<>"));

   // The list itself.
   script("function thisIsCalledFromCodeToo(%id) { $called = %id; List.delete(); }");
   canvas->renderFrame(false, false);
   clickSeat(1, 1);
   EXPECT_EQ(Con::getVariable("$called"), std::string("7"));
   EXPECT_EQ(Sim::findObject(listId), nullptr);
   canvas->renderFrame(false, false);
}

TEST_F(PoolTableList, HostileNamesDrawAsPlainTextInTheirCell)
{
   std::string name = "\x01\x0e\x0f\x10\x11" "$evaluated = 1; <font:Arial:40>";
   while (name.size() < 300)
      name += "W\x02";
   gLobby->tables = {{3, name, "Bob"}};
   GuiPoolTableListCtrl* list = listInView();
   script("List.rowColor[1] = \"4 5 6 255\";");
   const std::string& kept = list->getRows()[1].names[0];
   EXPECT_EQ(kept.find_first_of(std::string("\x01\x02\x0e\x0f\x10\x11", 6)), std::string::npos);
   EXPECT_EQ(kept.rfind("$evaluated = 1; <font:Arial:40>W", 0), 0u);

   const Lines ops = render(list);
   const S32 half = list->getExtent().x / 2 - 15;
   // The name, far wider than its cell, is drawn under the cell's clip.
   const std::string cell = "clip 0,24 " + std::to_string(half) + "x24";
   const auto clipped = std::find(ops.begin(), ops.end(), cell);
   ASSERT_NE(clipped, ops.end()) << ::testing::PrintToString(ops);
   ASSERT_NE(clipped + 2, ops.end());
   EXPECT_EQ(clipped[1], cell.substr(5).insert(0, "fill ") + " 4 5 6 255");
   EXPECT_EQ(clipped[2].rfind("text ", 0), 0u) << clipped[2];
   EXPECT_EQ(Con::getVariable("$evaluated"), std::string(""));
}
