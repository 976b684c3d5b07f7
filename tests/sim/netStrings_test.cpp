// Tagged strings: the table's two reference counts and id reuse, the script functions
// (bad ids included), expansion, tagged literals, and a connection's string map with its
// least-recently-used slots and the events that tell the peer.
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"
#include "harness/testNetConnection.h"
#include "sim/connectionStringMap.h"
#include "sim/netStringTable.h"

#include <gtest/gtest.h>

#include <string>

using morvel::test::LocalConnectionPair;

namespace
{
const std::string Marker(1, NetStringTable::TagMarker);

// The argument count given to executef includes the function name, hence 2 for one argument.
// Returning a std::string makes the tests compare contents, not pointers.
std::string call(const char* function, const char* argument)
{
   return Con::executef(2, function, argument);
}

std::string tagOf(U32 id)
{
   return Marker + std::to_string(id);
}

class NetStringsTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override { Sim::init(); }
   void TearDown() override { Sim::shutdown(); }

   static bool known(U32 id) { return gNetStringTable->lookupString(id) != nullptr; }
   // The size covers the terminating zero as well, so a buffer of 12 can return at most 11
   // characters. The default of 256 leaves ample room for the other expansions here.
   std::string expand(U32 id, std::initializer_list<const char*> arguments, U32 size = 256)
   {
      std::vector<const char*> argv(arguments);
      std::vector<char> buffer(size);
      gNetStringTable->expandString(id, buffer.data(), size, U32(argv.size()), argv.data());
      return buffer.data();
   }
};

// Walks one string through both counts. Two adds give two network references and
// incStringRefScript gives one script reference. Two plain removals bring the network count to 0,
// yet the text stays until removeString with true drops the script reference. The next new text
// then gets the freed id.
TEST_F(NetStringsTest, EachKindOfReferenceNeedsItsOwnReleaseAndAFreedIdIsReusedFirst)
{
   NetStringTable table;
   const U32 id = table.addString("same");
   EXPECT_EQ(table.addString("same"), id);
   EXPECT_NE(table.addString("Same"), id) << "texts are compared exactly";
   table.incStringRefScript(id);

   table.removeString(id);
   table.removeString(id);
   ASSERT_STREQ(table.lookupString(id), "same") << "the script reference keeps it";
   table.removeString(id, true);
   EXPECT_EQ(table.lookupString(id), nullptr);
   EXPECT_EQ(table.addString("next"), id);

   // More texts than the first array holds: it grows and every text stays where it is.
   std::vector<U32> ids;
   for (int i = 0; i < 40; i++)
      ids.push_back(table.addString(("text " + std::to_string(i)).c_str()));
   // Reading back starts only after all 40 adds, so texts stored before the array grew are looked
   // up after it has moved on.
   for (int i = 0; i < 40; i++)
      EXPECT_EQ(std::string(table.lookupString(ids[size_t(i)])), "text " + std::to_string(i));
   EXPECT_EQ(table.addString("text 7"), ids[7]);
}

TEST_F(NetStringsTest, AddAndRemoveTaggedStringFromScript)
{
   const std::string tag = call("addTaggedString", "only script holds me");
   ASSERT_EQ(tag[0], NetStringTable::TagMarker);
   const U32 id = NetStringTable::idAfterFirstCharacter(tag.c_str());
   EXPECT_EQ(call("getTaggedString", tag.c_str()), "only script holds me");
   // The lookup takes a bare number as well as a number behind the marker.
   EXPECT_EQ(call("getTaggedString", std::to_string(id).c_str()), "only script holds me");

   call("removeTaggedString", tag.c_str());
   EXPECT_FALSE(known(id));
   // Releasing an id that is already free does nothing and logs nothing. The failure text below
   // may call front() because it is evaluated only when there is a message.
   call("removeTaggedString", tag.c_str());
   EXPECT_TRUE(capture.messages().empty()) << capture.texts().front();
   EXPECT_EQ(call("addTaggedString", "taken next"), tag);
   call("removeTaggedString", tag.c_str());

   // An id that only the network holds is not script's to release.
   const U32 netId = gNetStringTable->addString("held by the network");
   // The string exists but its script count is 0, so the call logs a message and leaves the
   // network reference alone. Contrast the silent release of a free id above.
   call("removeTaggedString", tagOf(netId).c_str());
   EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                 "removeTaggedString failed!  Ref count is already 0 for string: held by the network"});
   EXPECT_TRUE(known(netId));
   gNetStringTable->removeString(netId);
   EXPECT_FALSE(known(netId));
}

TEST_F(NetStringsTest, IdsThatAreNoNumberOrOutOfRangeAreUnknown)
{
   const U32 held = gNetStringTable->addString("still here");
   // The marker and the digits are separate literals because a hex escape swallows every hex digit
   // after it. The last number is too large for 32 bits.
   for (const char* bad : {"0", "-1", "1000000000", "abc", "", "\x01", "\x01-3", "\x01" "99999999999"})
   {
      SCOPED_TRACE(bad);
      EXPECT_EQ(call("getTaggedString", bad), "");
      EXPECT_EQ(call("buildTaggedString", bad), "");
   }
   // removeTaggedString reads the number after the first character, whatever it is.
   for (const char* bad : {"", "\x01", "x1000000000", "\x01-3", "\x01" "99999999999", "abc"})
      call("removeTaggedString", bad);
   EXPECT_TRUE(capture.messages().empty());
   // None of the bad ids may end up releasing a real string. That is also why "-1" is absent from
   // the second list: without its first character it would read as id 1.
   EXPECT_STREQ(gNetStringTable->lookupString(held), "still here");
   gNetStringTable->removeString(held);
}

TEST_F(NetStringsTest, BuildTaggedStringPutsInItsArgumentsUntilOneIsMissingOrDoesNotFit)
{
   const std::string format = call("addTaggedString", "a %1 b %3");
   // With one argument, %1 becomes x and the copy goes on to %3, which has no argument, so the
   // result ends after " b ". With three arguments %3 takes z, and y is simply not used.
   EXPECT_EQ(Con::executef(3, "buildTaggedString", format.c_str(), "x"), std::string("a x b "));
   EXPECT_EQ(Con::executef(5, "buildTaggedString", format.c_str(), "x", "y", "z"), std::string("a x b z"));

   // Only %1 is replaced here: %0 and the doubled percent are copied as they stand, whereas
   // expandString turns a doubled percent into one.
   const std::string percent = call("addTaggedString", "100%% %0 %1");
   EXPECT_EQ(Con::executef(3, "buildTaggedString", percent.c_str(), "x"), std::string("100%% %0 x"));

   const std::string big(600, 'q');
   // The result with this argument is 2 + 505 + 3 = 510 characters. The 600 character argument is
   // left out whole rather than cut, and the text after it is dropped too.
   const std::string fits(505, 'q');
   EXPECT_EQ(Con::executef(3, "buildTaggedString", format.c_str(), big.c_str()), std::string("a "));
   EXPECT_EQ(Con::executef(3, "buildTaggedString", format.c_str(), fits.c_str()), "a " + fits + " b ");
}

TEST_F(NetStringsTest, ExpandStringReplacesPercentDigitsAndTakesTheTextOfTaggedArguments)
{
   const U32 id = gNetStringTable->addString("%1 said %2");
   // The output begins with the string's own tag and a space. The first argument is itself tagged,
   // so its marker, number and space are skipped and only "Bob" goes in.
   EXPECT_EQ(expand(id, {"\x01" "7 Bob", "hi"}), tagOf(id) + " Bob said hi");
   // A missing argument expands to nothing and the rest of the text is still processed, unlike in
   // buildTaggedString, which stops there.
   EXPECT_EQ(expand(id, {"Ann"}), tagOf(id) + " Ann said ");
   EXPECT_EQ(expand(id, {"Ann", "hello there"}, 12), (tagOf(id) + " Ann said hello there").substr(0, 11));

   const U32 odd = gNetStringTable->addString("50%% off %x%");
   // A doubled percent gives one, a percent before a character that is no digit is dropped and the
   // character kept, and a percent at the very end vanishes.
   EXPECT_EQ(expand(odd, {}), tagOf(odd) + " 50% off x");
   EXPECT_EQ(expand(0, {"x"}), Marker + "0 <NULL>");
   EXPECT_EQ(expand(999999, {}), Marker + "999999 <NULL>");
   gNetStringTable->removeString(id);
   gNetStringTable->removeString(odd);
}

TEST_F(NetStringsTest, ATaggedLiteralAndAddTaggedStringOfTheSameTextShareTheId)
{
   const std::string literal = Con::evaluate("return 'greeting from a literal';");
   EXPECT_EQ(call("addTaggedString", "greeting from a literal"), literal);
   EXPECT_EQ(call("getTaggedString", literal.c_str()), "greeting from a literal");
}

TEST_F(NetStringsTest, TheThirtyThirdTextTakesTheLeastRecentlyUsedSlotAndTellsThePeer)
{
   LocalConnectionPair pair;
   ConnectionStringMap* map = pair.client->getStringMap();
   ASSERT_NE(map, nullptr);
   std::vector<U32> ids;
   // All 33 texts enter the table, but only the first 32 enter the map, filling slots 0 to 31 in
   // order. The last waits until the slots have been acknowledged.
   for (int i = 0; i < 33; i++)
   {
      ids.push_back(gNetStringTable->addString(("slot text " + std::to_string(i)).c_str()));
      if (i < 32)
      {
         // Starts as true so that the check below proves checkString wrote false: the peer has not
         // acknowledged the slot yet.
         bool confirmed = true;
         EXPECT_EQ(map->checkString(ids.back(), &confirmed), U32(i));
         EXPECT_FALSE(confirmed);
      }
   }
   // The 32 events take more than one packet.
   const auto exchange = [&pair] {
      for (int i = 0; i < 4; i++)
         pair.exchange();
   };
   exchange();
   EXPECT_TRUE(capture.contains("Mapping string: slot text 31 to index: 31"));
   // Both ends run in one process and share the string table, so the peer's id for the text equals
   // the local one.
   EXPECT_EQ(pair.server->getStringMap()->translateRemote(31), ids[31]);
   bool confirmed = false;
   // This lookup also counts as a use of slot 0, which was the oldest until now. Without it the
   // 33rd text would take slot 0 instead of slot 1.
   EXPECT_EQ(map->checkString(ids[0], &confirmed), 0u);
   EXPECT_TRUE(confirmed) << "the peer acknowledged it";

   // Slot 1 is now the least recently used; only the map and the peer hold its text.
   for (int i = 0; i < 32; i++)
      gNetStringTable->removeString(ids[size_t(i)]);
   capture.clear();
   EXPECT_EQ(map->checkString(ids[32]), 1u);
   gNetStringTable->removeString(ids[32]);
   // Slot 0 belongs to ids[0], so the 0 returned for ids[1] means that it is no longer mapped.
   EXPECT_EQ(map->findString(ids[1]), 0u);
   EXPECT_EQ(map->findString(ids[32]), 1u);
   exchange();
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Mapping string: slot text 32 to index: 1"});
   EXPECT_EQ(pair.server->getStringMap()->translateRemote(1), ids[32]);
   EXPECT_FALSE(known(ids[1])) << "both ends released it";
   // Valid slots end at 31, so index 32 translates to no string.
   EXPECT_EQ(pair.server->getStringMap()->translateRemote(32), 0u);

   // Deleting the connections releases everything their maps held.
   pair.client->deleteObject();
   pair.server->deleteObject();
   for (U32 id : ids)
      EXPECT_FALSE(known(id));
}
} // namespace
