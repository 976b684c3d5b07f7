// The online table list over the program's own online manager, against the lobby server
// program: the script's manager logs on while Bob waits alone at one table and Cid and
// Dee play at another; the list shows the first row and both tables, a button only in
// Bob's free seat, and pressing it calls the script with Bob's table.
#include "M2d/scene/m2dOnlinePump.h"
#include "online/client/childProcess.h"
#include "game/onlineGameServices.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "pool/gui/guiPoolTableListCtrl.h"
#include "gui/harness/guiTest.h"
#include "online/ruxNetManager.h"
#include "online/ruxGameLink.h"
#include "pool/online/ruxPoolLinks.h"

#include <functional>
#include <memory>
#include <string>

using namespace morvel::test;

namespace
{
// Runs several clients against a real lobby server process and compares the list control's rows
// with what the script's own client has received. SetUp starts the server before installing the
// online services and pool links. Each network wait goes through pollUntil, which steps the
// script's manager and the other players together, because a state change at one client shows at
// another only after both have been polled. TearDown closes the clients before it stops the
// server, then clears the global links.
class PoolTableListLobbyTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      ASSERT_TRUE(server.startWithAccounts(
         {{"Ann", "ann-token"}, {"Bob", "bob-token"}, {"Cid", "cid-token"}, {"Dee", "dee-token"}}));
      GameServices::installOnline();
      RuxPoolLinks::install();
   }
   void TearDown() override
   {
      RuxNet::destroyManager();
      for (std::unique_ptr<AsyncClient>& player : players)
         player.reset();
      // The server's exit code is checked after the manager and the three players are gone, so it
      // shuts down with no client of this test left connected.
      EXPECT_EQ(server.stop(), 0);
      RuxNet::resetGameLink();
      m2dOnlinePump::install(nullptr);
      GuiTest::TearDown();
   }

   /// Polls the script's manager and the other players until `done` holds.
   bool pollUntil(const std::function<bool()>& done)
   {
      // The manager is null until the script runs ruxCreateNet, and a player is null until logOn
      // fills its place, so both are checked on every pass.
      return server.pumpUntil(done, [this] {
         if (gRuxNetManager)
            gRuxNetManager->advanceTime(16);
         for (std::unique_ptr<AsyncClient>& player : players)
            if (player)
               player->Poll();
      });
   }
   /// Another player, logged on and in the lobby.
   AsyncClient& logOn(U32 seat, const char* token)
   {
      // The seat is an index into players, so it must be 0 to 2; the returned reference stays
      // valid until that entry is replaced or reset.
      players[seat] = AsyncClient::create("pool", 1400, 0);
      AsyncClient& player = *players[seat];
      player.BeginLobbyConnect("127.0.0.1", server.port("lobby"), token);
      EXPECT_TRUE(pollUntil([&] { return player.GetLobbyState() == LobbyStateInLobby; }));
      return player;
   }
   /// The id of the table where `name` sits in seat 0, as the script's client sees it.
   static S32 tableOf(const std::string& name)
   {
      // Reads the global manager unchecked, so call it only after ruxCreateNet. It gives -1 when
      // nobody of that name sits in seat 0, which the waits below use as not yet there.
      AsyncClient* client = gRuxNetManager->getClient();
      for (S32 index = 0; index < client->GetTableCount(); ++index)
         if (client->GetTableName0(index) == name)
            return client->GetTableId(index);
      return -1;
   }

   LobbyServerProcess server;
   std::unique_ptr<AsyncClient> players[3];
};

TEST_F(PoolTableListLobbyTest, TheLobbysTablesWithAButtonInTheFreeSeat)
{
   logOn(0, "bob-token").JoinTable(0, -3);
   AsyncClient& cid = logOn(1, "cid-token");
   cid.JoinTable(0, -3);
   AsyncClient& dee = logOn(2, "dee-token");
   // Dee must see both tables, with Cid's at index 1, before the next line reads that table's id
   // from her own list.
   ASSERT_TRUE(pollUntil([&] { return dee.GetTableCount() == 2 && dee.GetTableName0(1) == "Cid"; }));
   dee.JoinTable(dee.GetTableId(1), -3);

   script("ruxCreateNet(); ruxLogOn(\"ann-token\", \"127.0.0.1\", " + std::to_string(server.port("lobby")) + ");");
   ASSERT_NE(gRuxNetManager, nullptr);
   // Being in the lobby is not enough: the wait also needs both tables and a name in the second
   // seat at index 1, so that Dee's arrival has reached this client before the list is built.
   ASSERT_TRUE(pollUntil([] {
      return gRuxNetManager->isInLobby() && gRuxNetManager->getClient()->GetTableCount() == 2 && tableOf("Cid") >= 0 &&
             !gRuxNetManager->getClient()->GetTableName1(1).empty();
   }));
   const S32 bobsTable = tableOf("Bob");
   const S32 cidsTable = tableOf("Cid");
   ASSERT_GE(bobsTable, 0);

   makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12; modal = true;");
   makeProfile("ListProfile", "fontType = Fixture; fontSize = 12;");
   makeProfile("ButtonProfile", "fontType = Fixture; fontSize = 12;");
   GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
   canvas->setContentControl(root);
   GuiScrollCtrl* view = makeControl<GuiScrollCtrl>(root, nullptr, "extent = \"400 300\";");
   GuiPoolTableListCtrl* list =
      makeControl<GuiPoolTableListCtrl>(view, "List", "profile = ListProfile; btnProfile = ButtonProfile;");

   const std::vector<GuiPoolTableListCtrl::Row>& rows = list->getRows();
   ASSERT_EQ(rows.size(), 3u);
   EXPECT_EQ(rows[0].tableId, -1);
   EXPECT_TRUE(rows[0].buttons[0] && rows[0].buttons[1]);
   // The order of the two tables is not assumed. Bob's row is 1 or 2, and 3 minus it gives the
   // other one; a wrong pick fails at the id check below.
   const U32 bobsRow = rows[1].tableId == bobsTable ? 1 : 2;
   const GuiPoolTableListCtrl::Row& bobs = rows[bobsRow];
   const GuiPoolTableListCtrl::Row& full = rows[3 - bobsRow];
   EXPECT_EQ(bobs.tableId, bobsTable);
   EXPECT_EQ(bobs.names[0], "Bob");
   EXPECT_FALSE(bobs.buttons[0]);
   ASSERT_TRUE(bobs.buttons[1]);
   EXPECT_EQ(std::string(bobs.buttons[1]->getCommand()), "thisIsCalledFromCodeToo(" + std::to_string(bobsTable) + ");");
   EXPECT_EQ(full.tableId, cidsTable);
   EXPECT_EQ(full.names[0], "Cid");
   EXPECT_EQ(full.names[1], "Dee");
   EXPECT_FALSE(full.buttons[0] || full.buttons[1]);
   // Two buttons in the first row, one beside Bob and none at the full table make three.
   EXPECT_EQ(list->size(), 3u) << "three buttons in all";

   // The brackets make a call without an argument visible: for a table id of 7 the two clicks
   // leave <7><>.
   script("$called = \"\"; function thisIsCalledFromCodeToo(%id) { $called = $called @ \"<\" @ %id @ \">\"; }");
   canvas->renderFrame(false, false);
   for (const GuiButtonCtrl* button : {bobs.buttons[1].getObject(), rows[0].buttons[1].getObject()})
   {
      const Point2I at = button->localToGlobalCoord(Point2I(60, 15));
      moveTo(at.x, at.y);
      click();
   }
   EXPECT_EQ(Con::getVariable("$called"), "<" + std::to_string(bobsTable) + "><>");
}
} // namespace
