// The ban list through its script functions, on a clock the test sets: ports left out of
// "ip:" addresses, bans that run out, one entry per id, and the exported script that
// rebuilds the list.
#include "core/resManager.h"
#include "game/net/banList.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

namespace
{
S32 gNow = 1000000;
S32 testClock() { return gNow; }

struct Ban
{
   S32 id;
   std::string address;
   // A time on the test's clock; 0 is a ban without end, which is what adding with -1 gives.
   S32 until;
   bool operator==(const Ban&) const = default;
};

std::vector<Ban> bans()
{
   std::vector<Ban> list;
   for (const BanInfo& info : gBanList.getList())
      list.push_back({info.uniqueId, info.transportAddress, info.bannedUntil});
   return list;
}

void PrintTo(const Ban& ban, std::ostream* out)
{
   *out << "{" << ban.id << ", \"" << ban.address << "\", " << ban.until << "}";
}
} // namespace

class BanListTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      // madeManager makes TearDown destroy the manager only when this fixture made it.
      if (!gResourceManager)
      {
         ResourceManager::create();
         madeManager = true;
      }
      gNow = 1000000;
      BanList::setClock(testClock);
      clearList();
   }
   void TearDown() override
   {
      clearList();
      BanList::setClock(nullptr);
      if (madeManager)
         ResourceManager::destroy();
   }
   // Removes the front entry until none is left, fetching the list again on each pass because
   // removeBan changes it.
   static void clearList()
   {
      while (!gBanList.getList().empty())
         gBanList.removeBan(gBanList.getList().front().uniqueId);
   }
   // A query can also change the list: bans that have run out are dropped as the walk passes them.
   static bool isBanned(S32 id) { return Con::evaluatef("return BanList::isBanned(%d, \"x\");", id)[0] == '1'; }

   bool madeManager = false;
};

TEST_F(BanListTest, AddingKeepsOneEntryPerIdWithoutThePortOfIpAddresses)
{
   // The second call for 5 moves its end to 2000000 but keeps the first address. A duration of 60
   // becomes 1000000 + 60, and -1 becomes 0. The cut is at the first colon after the prefix, so
   // "ip:host:1:2" gives "ip:host:*".
   Con::evaluate("BanList::add(5, \"IP:10.0.0.5:28000\", -1);"
                 "BanList::add(6, \"10.0.0.5\", 60);"
                 "BanList::addAbsolute(5, \"IP:10.9.9.9:1\", 2000000);"
                 "BanList::addAbsolute(7, \"ip:1.2.3.4\", 999999);" // already over
                 "BanList::add(8, \"ip:host:1:2\", -1);");
   EXPECT_EQ(bans(), (std::vector<Ban>{{5, "IP:10.0.0.5:*", 2000000}, {6, "10.0.0.5", 1000060}, {8, "ip:host:*", 0}}));
   EXPECT_TRUE(isBanned(5));

   // Addresses are cut to 127 characters.
   gBanList.addAbsolute(9, std::string(200, 'a').c_str(), 0);
   EXPECT_EQ(bans().back().address, std::string(127, 'a'));
}

TEST_F(BanListTest, BansRunOutAndCanBeLifted)
{
   Con::evaluate("BanList::add(5, \"IP:10.0.0.5:28000\", -1);"
                 "BanList::add(6, \"a\", 60);"
                 "BanList::add(7, \"b\", 30);");
   EXPECT_TRUE(isBanned(6));
   gNow += 61;
   // The walk stops at the match: the run-out ban of 7 behind it stays until a later walk.
   EXPECT_TRUE(isBanned(5));
   EXPECT_EQ(bans().size(), 3u);
   // The clock stands at 1000061, past the ends of both 6 (1000060) and 7 (1000030). With no valid
   // match to stop at, this walk reaches the end and drops both.
   EXPECT_FALSE(isBanned(6));
   EXPECT_EQ(bans(), (std::vector<Ban>{{5, "IP:10.0.0.5:*", 0}}));

   // The id alone picks the entry: the address given for 5 is not the stored one, and the unknown
   // id 42 changes nothing.
   Con::evaluate("BanList::removeBan(5, \"anything\"); BanList::removeBan(42, \"\");");
   EXPECT_FALSE(isBanned(5));
   EXPECT_TRUE(bans().empty());
}

TEST_F(BanListTest, ExportedListRebuildsItselfAndQuotesAddressesSafely)
{
   Con::evaluate("BanList::export(\"prefs/bans.cs\");");
   EXPECT_EQ(tempDir.readFile("prefs/bans.cs"), "");

   Con::evaluate(R"(BanList::add(5, "IP:10.0.0.5:28000", -1);)"
                 R"(BanList::add(6, "x\"); echo(\"owned\"); //\\", 60);)");
   Con::evaluate("BanList::export(\"prefs/bans.cs\");");
   // Quotes and backslashes come out escaped, so exec reads the address back as one string and the
   // echo inside it does not run. Ends are written as absolute times, so a reload does not
   // lengthen a ban.
   EXPECT_EQ(tempDir.readFile("prefs/bans.cs"),
             "BanList::addAbsolute(5, \"IP:10.0.0.5:*\", 0);\r\n"
             "BanList::addAbsolute(6, \"x\\\"); echo(\\\"owned\\\"); //\\\\\", 1000060);\r\n");
   const std::vector<Ban> exported = bans();

   clearList();
   capture.clear();
   Con::evaluate("exec(\"prefs/bans.cs\");");
   EXPECT_EQ(bans(), exported);
   EXPECT_FALSE(capture.contains("owned"));

   // Outside the game's folders nothing is written.
   capture.clear();
   Con::evaluate("BanList::export(\"../bans.cs\");");
   EXPECT_TRUE(capture.contains("bans.cs"));
}
