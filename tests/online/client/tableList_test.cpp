/*
 * Feeds hand-made "refr" packets to a TableList and checks the records it then holds, and checks
 * separately how an avatar field splits into avatar and flags. A block is a flat list: the number
 * of columns, that many keys, then the values row by row. "upd" rows add or replace a table and
 * "del" rows remove one, so successive Update calls work on the same list.
 */
#include "online/client/avatarField.h"
#include "online/client/tableList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
AsyncPacket refr(const std::vector<std::string>& args)
{
   return AsyncPacket::Build(LobbyConnectionNumber, true, "refr", args);
}

/// A "refr" block with the ten columns in the given order and one row per table.
AsyncPacket refrInOrder(const std::vector<std::string>& keys, const std::vector<std::vector<std::string>>& rows)
{
   // Rows are written in this fixed order whatever order `keys` has: for each key, its position
   // here picks the value, so "tid" takes row[1]. A key that is not listed here must not be
   // passed.
   static const std::vector<std::string> Keys = {"vrb", "tid", "tn", "nw", "nm0", "av0", "rk0", "nm1", "av1", "rk1"};
   std::vector<std::string> args = {std::to_string(keys.size())};
   args.insert(args.end(), keys.begin(), keys.end());
   for (const std::vector<std::string>& row : rows)
      for (const std::string& key : keys)
         args.push_back(row[size_t(std::find(Keys.begin(), Keys.end(), key) - Keys.begin())]);
   return refr(args);
}

void expectTable7(const TableRecord& table)
{
   EXPECT_EQ(table.tableId, 7);
   EXPECT_EQ(table.tableNumber, 12);
   EXPECT_EQ(table.spectators, 3);
   EXPECT_EQ(table.name0, "ann");
   EXPECT_EQ(table.avatar0, "12");
   EXPECT_EQ(table.avatarFlags0, 3);
   EXPECT_EQ(table.rank0, 1500);
   EXPECT_EQ(table.name1, "bo");
   EXPECT_EQ(table.avatar1, "plain");
   EXPECT_EQ(table.avatarFlags1, 0);
   EXPECT_EQ(table.rank1, -4);
}

const std::vector<std::string> Table7 = {"upd", "7", "12", "3", "ann", "A:12 F:3", "1500", "bo", "plain", "-4"};

TEST(TableList, TheColumnsMayComeInAnyOrder)
{
   std::vector<std::string> keys = {"vrb", "tid", "tn", "nw", "nm0", "av0", "rk0", "nm1", "av1", "rk1"};
   for (int order = 0; order < 3; ++order)
   {
      TableList tables;
      tables.Update(refrInOrder(keys, {Table7}));
      ASSERT_EQ(tables.GetCount(), 1);
      expectTable7(tables.GetAt(0));
      // The second pass runs rk0, av0, nm0, nw, tn, tid, vrb, rk1, av1, nm1, so the verb and the
      // id arrive after values that depend on them.
      std::reverse(keys.begin(), keys.end());
      std::rotate(keys.begin(), keys.begin() + 3, keys.end());
   }
}

TEST(TableList, RowsUpdateAndDeleteTables)
{
   const std::vector<std::string> keys = {"vrb", "tid", "tn", "nw", "nm0", "av0", "rk0", "nm1", "av1", "rk1"};
   TableList tables;
   std::vector<std::string> first = Table7;
   first[4] = "someone";
   std::vector<std::string> table2 = Table7;
   table2[1] = "2";
   // Ids 7, 2 and 7 leave two tables, and table 2 stands first although a 7 came before it.
   tables.Update(refrInOrder(keys, {first, table2, Table7}));
   ASSERT_EQ(tables.GetCount(), 2);
   EXPECT_EQ(tables.GetAt(0).tableId, 2);
   expectTable7(tables.GetAt(1)); // the second "upd" replaced every field

   // With "tid" first, the rows are (99, del), (7, del) and (7, frob): deleting an unknown id
   // changes nothing, and an unknown verb doesn't bring table 7 back.
   tables.Update(refr({"2", "tid", "vrb", "99", "del", "7", "del", "7", "frob"}));
   ASSERT_EQ(tables.GetCount(), 1);
   EXPECT_EQ(tables.GetAt(0).tableId, 2);

   // An index equal to the count is already outside, and like -1 it gives a placeholder record
   // instead of failing.
   const TableRecord outside = tables.GetAt(tables.GetCount());
   EXPECT_EQ(outside.tableId, -1);
   EXPECT_EQ(outside.name0, "?");
   EXPECT_EQ(outside.name1, "?");
   EXPECT_EQ(tables.GetAt(-1).tableNumber, -1);
}

TEST(TableList, MissingColumnsGiveDefaultsAndTheLaterOfTwoKeysCounts)
{
   TableList tables;
   // The four keys name "tid" twice, so the row holds both 1 and 9 for it, and 9 wins.
   tables.Update(refr({"4", "tid", "vrb", "nm0", "tid", "1", "upd", "ann", "9"}));
   ASSERT_EQ(tables.GetCount(), 1);
   const TableRecord table = tables.GetAt(0);
   EXPECT_EQ(table.tableId, 9);
   EXPECT_EQ(table.name0, "ann");
   EXPECT_EQ(table.tableNumber, -1);
   EXPECT_EQ(table.avatar1, "?");
   EXPECT_EQ(table.rank1, 0);
}

TEST(TableList, OddBlocksEndCleanly)
{
   TableList tables;
   // All blocks go into one list, and just the third leaves a table. The count 2147483647 is the
   // largest 32-bit int, so adding one to it to find the first row would overflow.
   for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"0", "upd", "1"},
           {"-3", "vrb", "tid", "upd", "1"},
           {"2", "vrb", "tid", "upd", "1", "upd"}, // a short last row is skipped
           {"2147483647", "vrb", "tid"},
           {"2", "vrb"},
           {}})
      tables.Update(refr(args));
   ASSERT_EQ(tables.GetCount(), 1);
   EXPECT_EQ(tables.GetAt(0).tableId, 1);
}

TEST(AvatarField, IsPlainOrCarriesFlags)
{
   // Both marks are needed, in either order: "A:12" alone stays whole with flags 0, while "A:7
   // F:x" does split and its unreadable flags become 0.
   const std::pair<const char*, AvatarField> cases[] = {
      {"A:12 F:3", {"12", 3}},  {"F:3 A:12", {"12", 3}},    {"A:12", {"A:12", 0}},
      {"x A:5", {"x A:5", 0}},  {"A:7 F:x", {"7", 0}},      {"plain", {"plain", 0}},
      {"", {"", 0}},            {"A: F:", {"", 0}},
   };
   for (const auto& [text, expected] : cases)
   {
      const AvatarField parsed = ParseAvatarField(text);
      EXPECT_EQ(parsed.avatar, expected.avatar) << text;
      EXPECT_EQ(parsed.flags, expected.flags) << text;
   }
}
}
