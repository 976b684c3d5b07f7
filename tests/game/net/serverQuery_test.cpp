// The searching client on virtual network and time: master requests and their time-outs,
// list packets out of order and missing, pings and queries, each filter, LAN searches and
// favourites, refreshing a server, cancel and stop, the records script reads, progress,
// and crafted answers that claim more than they carry.
#include "game/net/infoPacket.h"
#include "game/net/serverQueryState.h"
#include "game/version.h"
#include "platform/platformCPU.h"
#include "serverQueryTest.h"

#include <gtest/gtest.h>

namespace
{
// After the first argument come game type, mission type, fewest and most players, most bots, a 1,
// highest ping, lowest processor speed and the filter flags. These values let the fixture's server
// through.
const char* const AnyMasterSearch = "queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 1, 0, 0, 0);";

/// The times of the datagrams, relative to the first.
std::vector<U32> spacing(const std::vector<ServerQueryTest::Datagram>& datagrams)
{
   // Holds the gaps between neighbours, one fewer than the datagrams: sends at 0, 2010 and 4020
   // give 2010 and 2010. With fewer than two datagrams it is empty.
   std::vector<U32> gaps;
   for (size_t i = 1; i < datagrams.size(); i++)
      gaps.push_back(datagrams[i].sentAt - datagrams[i - 1].sentAt);
   return gaps;
}
} // namespace

TEST_F(ServerQueryTest, WithoutMastersNothingIsSent)
{
   // SetUp has emptied all ten master variables, so the search finds no address to ask.
   Con::evaluate(AnyMasterSearch);
   network->runFrame();
   EXPECT_TRUE(printed("No master servers found"));
   EXPECT_TRUE(printed("No master servers found!"));
   EXPECT_TRUE(network->sent.empty());
   // No done status follows the start here, so waiting with runUntilDone would only run into its
   // time limit.
   EXPECT_EQ(statuses(), std::vector<std::string>{"start|Querying master server|0"});
}

TEST_F(ServerQueryTest, BadMasterEntriesAreSkippedWithAnError)
{
   // An entry is a region, a colon and an address. This one has no number in front, the next has
   // region 0 and the third an address that cannot be read; the search goes on past each of them.
   Con::setVariable("Pref::Master0", "IP-without-colon");
   Con::setVariable("Pref::Master1", "0:IP:127.0.0.9:27999");
   Con::setVariable("Pref::Master2", "1:not an address at all:x");
   Con::setVariable("Pref::Master3", ":IP:127.0.0.9:27999");   // region 1
   Con::evaluate(AnyMasterSearch);
   EXPECT_TRUE(printed("Bad master server address: IP-without-colon"));
   EXPECT_TRUE(printed("Bad master server address: 0:IP:127.0.0.9:27999"));
   EXPECT_TRUE(printed("Bad master server address: 1:not an address at all:x"));
   EXPECT_TRUE(printed("Found master server IP:127.0.0.9:27999 in same region."));
   // One request in all: the three bad entries lead to no sending, and the good one is asked once.
   EXPECT_EQ(sentTo(masterAddress(), InfoPacket::ServerListQuery).size(), 1u);
}

TEST_F(ServerQueryTest, SilentMastersAreAskedThreeTimesEachThenGivenUp)
{
   fakeMaster.silent = true;
   // Both masters are in region 2 while the search is for region 1, so this also covers falling
   // back to a master of another region.
   Con::setVariable("Pref::Master0", ("2:" + text(masterAddress())).c_str());
   Con::setVariable("Pref::Master1", ("2:" + text(secondMasterAddress())).c_str());
   Con::evaluate(AnyMasterSearch);
   // Two masters with three requests of about two seconds each take some 12 seconds, well inside
   // the limit.
   ASSERT_TRUE(runUntilDone(20000));

   const std::vector<Datagram> first = sentTo(masterAddress(), InfoPacket::ServerListQuery);
   const std::vector<Datagram> second = sentTo(secondMasterAddress(), InfoPacket::ServerListQuery);
   ASSERT_EQ(first.size(), 3u);
   ASSERT_EQ(second.size(), 3u);
   for (const std::vector<Datagram>* requests : {&first, &second})
      for (U32 gap : spacing(*requests))
      {
         // A time-out is only noticed on a frame, once more than 2000 ms have passed; the upper
         // bound leaves 16 ms for that.
         EXPECT_GT(gap, 2000u);
         EXPECT_LE(gap, 2016u);
      }
   // Whichever master came first, the other was asked once it had timed out.
   const bool firstEarly = first.front().sentAt < second.front().sentAt;
   const std::vector<Datagram>& early = firstEarly ? first : second;
   const std::vector<Datagram>& late = firstEarly ? second : first;
   EXPECT_GT(late.front().sentAt - early.back().sentAt, 2000u);
   // Either master may be picked first, so either line will do.
   EXPECT_TRUE(printed("No master servers found in this region, trying IP:127.0.0.9:27999.") ||
               printed("No master servers found in this region, trying IP:127.0.0.10:27999."));
   EXPECT_TRUE(printed("Server list request to IP:127.0.0.9:27999 timed out."));
   EXPECT_TRUE(printed("Server list request to IP:127.0.0.10:27999 timed out."));
   EXPECT_TRUE(printed("There are no more master servers to try!"));
   const char* retrying = "update|Retrying the master server...|0";
   // Two retries for each master, as the first request to each is not a retry, with a single
   // switch between them.
   EXPECT_EQ(statuses(), (std::vector<std::string>{"start|Querying master server|0", retrying, retrying,
                                                   "update|Switching master servers...|0", retrying, retrying,
                                                   "done|No master servers found.|0"}));
   // The request carries the search's criteria.
   const std::vector<U8>& request = first.front().bytes;
   // Skips the six header bytes. 255 marks a request for the whole list, where a repeated request
   // has the number of one packet; then come the two types, each after its length, and the fewest
   // players.
   EXPECT_EQ(std::vector<U8>(request.begin() + 6, request.begin() + 16),
             (std::vector<U8>{255, 3, 'A', 'n', 'y', 3, 'A', 'n', 'y', 0}));
}

TEST_F(ServerQueryTest, MissingListPacketsAreAskedForAgainEverySecondFourTimes)
{
   useMaster({});
   // Replaces the single empty packet that useMaster has set up; that call is still needed for the
   // master's address.
   fakeMaster.packets = {{listed(silentAddress(20))}, {listed(serverB())}, {listed(silentAddress(21))}};
   // Packets count from 0 here and from 1 in the printed lines: only the middle one, printed as 2
   // of 3, comes with the first answer.
   fakeMaster.firstAnswer = {1};
   fakeMaster.answersRerequests = false;
   Con::evaluate(AnyMasterSearch);
   ASSERT_TRUE(runUntilDone(30000));

   // The first request asks for everything, then packets 0 and 2 are asked for in turn, four times
   // each, before they are given up.
   EXPECT_EQ(fakeMaster.listRequests, (std::vector<U8>{255, 0, 2, 0, 2, 0, 2, 0, 2}));
   std::vector<Datagram> rerequests = sentTo(masterAddress(), InfoPacket::ServerListQuery);
   // Drops the request for the whole list, which is not a repeat.
   rerequests.erase(rerequests.begin());
   // Repeats for the two missing packets alternate, so the previous one for the same packet is two
   // places back.
   for (size_t i = 2; i < rerequests.size(); i++)
   {
      EXPECT_GT(rerequests[i].sentAt - rerequests[i - 2].sentAt, 1000u);
      EXPECT_LE(rerequests[i].sentAt - rerequests[i - 2].sentAt, 1050u);
   }
   EXPECT_TRUE(printed("Received server list packet 2 of 3 from the master server (1 servers)."));
   EXPECT_TRUE(printed("Rerequesting server list packet #1..."));
   EXPECT_TRUE(printed("Server list packet #1 timed out."));
   EXPECT_TRUE(printed("Server list packet #3 timed out."));
   // The pings wait for the list.
   EXPECT_GT(sentTo(serverB(), InfoPacket::PingQuery).front().sentAt, rerequests.back().sentAt);
   // The search ends with what did arrive: the one server in the middle packet is still pinged,
   // queried and counted.
   EXPECT_EQ(statuses().back(), "done|One server found.|1");
}

TEST_F(ServerQueryTest, ListPacketsAskedForAgainBringTheirServers)
{
   useMaster({});
   fakeMaster.packets = {{listed(silentAddress(20))}, {listed(serverB())}, {listed(silentAddress(21))}};
   fakeMaster.firstAnswer = {1};
   Con::evaluate(AnyMasterSearch);
   ASSERT_TRUE(runUntilDone(30000));
   // Unlike in the test above, the master answers repeats, so one for each missing packet is
   // enough.
   EXPECT_EQ(fakeMaster.listRequests, (std::vector<U8>{255, 0, 2}));
   // These addresses are only in the packets that were asked for again, so pings to them prove
   // that those packets were taken in. An address that never answers is pinged four times.
   for (U8 last : {20, 21})
      EXPECT_EQ(sentTo(silentAddress(last), InfoPacket::PingQuery).size(), 4u);
   EXPECT_TRUE(printed("Ping to server IP:127.0.0.20:28000 timed out."));
   EXPECT_EQ(ServerQuery::getServerCount(), 1u);
}

TEST_F(ServerQueryTest, AFoundServerIsReadWithSetServerInfo)
{
   // Client and server are the same process, so this speed is what the server reports about itself
   // and what the client reads back below.
   gProcessor.mhz = 2400;
   useMaster({serverB()});
   Con::setVariable("Pref::Server::Password", "secret");
   Con::setIntVariable("Server::BotCount", 1);
   Con::evaluate(AnyMasterSearch);
   ASSERT_TRUE(runUntilDone());
   EXPECT_TRUE(printed("Pinging Server IP:127.0.0.3:28000 (3)..."));
   EXPECT_TRUE(printed("Querying Server IP:127.0.0.3:28000 (3)..."));
   ASSERT_STREQ(Con::evaluate("return getServerCount();"), "1");
   ASSERT_STREQ(Con::evaluate("return setServerInfo(0);"), "1");
   // Script variables are compared as text. The mission was set as hall.mis and is stored without
   // its extension; status holds the answered bit together with dedicated (1) and password (2).
   const std::pair<const char*, std::string> expected[] = {
      {"Address", "IP:127.0.0.3:28000"},
      {"Name", "Pool Hall"},
      {"GameType", "Pool"},
      {"MissionType", "EightBall"},
      {"MissionName", "hall"},
      {"State", "Playing"},
      {"Info", "Welcome"},
      {"PlayerCount", "2"},
      {"MaxPlayers", "8"},
      {"BotCount", "1"},
      {"Version", "1400"},
      {"CPUSpeed", "2400"},
      {"Favorite", "0"},
      {"Dedicated", "1"},
      {"Password", "1"},
      {"Status", std::to_string(S32(ServerQuery::ServerInfo::Answered | 3))},
   };
   for (const auto& [name, value] : expected)
      EXPECT_EQ(Con::getVariable(("ServerInfo::" + std::string(name)).c_str()), value) << name;
   // The ping depends on when frames fall, so only an upper bound is checked.
   EXPECT_LT(Con::getIntVariable("ServerInfo::Ping"), 100);
}

TEST_F(ServerQueryTest, SetServerInfoPastTheLastRecordWritesNothing)
{
   useMaster({serverB()});
   Con::evaluate(AnyMasterSearch);
   ASSERT_TRUE(runUntilDone());
   Con::setVariable("ServerInfo::Name", "untouched");
   // There is one record, so the count is the first index past the end. The return value is 0 and
   // the variables keep what they held.
   EXPECT_STREQ(Con::evaluate("return setServerInfo(getServerCount());"), "0");
   EXPECT_STREQ(Con::evaluate("return setServerInfo(-1);"), "0");
   EXPECT_STREQ(Con::getVariable("ServerInfo::Name"), "untouched");
}

TEST_F(ServerQueryTest, EachFilterDropsAServerWithItsOwnLine)
{
   struct Case
   {
      const char* name;
      const char* search;
      std::function<void()> server;
      // What is printed after the server's address when it is dropped; empty when the server must
      // get through.
      std::string line;
   };
   // The fixture's server runs Pool and EightBall with 2 of 8 players, no bots, dedicated and
   // without password, and each case sets one criterion against it. Of the filter flags, 1 wants
   // dedicated servers, 2 wants no password and 128 wants the searcher's version number.
   const Case cases[] = {
      {"game type", "0, \"CTF\", \"Any\", 0, 255, 255, 1, 0, 0, 0", [] {},
       "filtered out by rules set. (CTF:Pool)"},
      {"game type any", "0, \"ANY\", \"any\", 0, 255, 255, 1, 0, 0, 0", [] {}, ""},
      {"game type in other case", "0, \"pool\", \"EightBall\", 0, 255, 255, 1, 0, 0, 0", [] {}, ""},
      {"mission type", "0, \"Any\", \"Hunt\", 0, 255, 255, 1, 0, 0, 0", [] {},
       "filtered out by mission type. (Hunt:EightBall)"},
      {"dedicated", "0, \"Any\", \"Any\", 0, 255, 255, 1, 0, 0, 1",
       [] { Con::setBoolVariable("Server::Dedicated", false); }, "filtered out by dedicated flag."},
      {"password", "0, \"Any\", \"Any\", 0, 255, 255, 1, 0, 0, 2",
       [] { Con::setVariable("Pref::Server::Password", "x"); }, "filtered out by no-password flag."},
      {"too few players", "0, \"Any\", \"Any\", 3, 255, 255, 1, 0, 0, 0", [] {}, "filtered out by player count."},
      {"too many players", "0, \"Any\", \"Any\", 0, 1, 255, 1, 0, 0, 0", [] {}, "filtered out by player count."},
      {"bots", "0, \"Any\", \"Any\", 0, 255, 1, 1, 0, 0, 0", [] { Con::setIntVariable("Server::BotCount", 2); },
       "filtered out by maximum bot count."},
      {"processor speed", "0, \"Any\", \"Any\", 0, 255, 255, 1, 0, 3000, 0", [] { gProcessor.mhz = 2400; },
       "filtered out by minimum CPU speed."},
      {"version, same", "0, \"Any\", \"Any\", 0, 255, 255, 1, 0, 0, 128", [] {}, ""},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      useMaster({serverB()});
      // Changes the server before the search starts, so that its answer already carries the new
      // state.
      c.server();
      Con::evaluate(("queryMasterServer(" + std::string(c.search) + ");").c_str());
      ASSERT_TRUE(runUntilDone());
      if (c.line.empty())
         EXPECT_EQ(ServerQuery::getServerCount(), 1u);
      else
      {
         EXPECT_TRUE(printed("Server IP:127.0.0.3:28000 " + c.line));
         EXPECT_EQ(ServerQuery::getServerCount(), 0u);
         // A server that was filtered out leaves no record, yet the search still ends normally
         // with full progress.
         EXPECT_EQ(statuses().back(), "done|No servers found.|1");
      }
      // Besides restoring the server, this clears the printed lines; otherwise the done line of
      // one case would end the wait of the next at once.
      TearDown();
      SetUp();
   }
}

TEST_F(ServerQueryTest, ASlowServerIsDroppedByTheMaximumPing)
{
   // Replaces the network SetUp has made, so it has to come before the search sends its first
   // datagram. The 100 must bring the measured ping above the limit of 150 given below.
   useNetwork(morvel::test::Impairment{0, 0, 0, 100});
   useMaster({serverB()});
   Con::evaluate("queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 1, 150, 0, 0);");
   ASSERT_TRUE(runUntilDone());
   EXPECT_TRUE(printed("Server IP:127.0.0.3:28000 filtered out by maximum ping."));
   EXPECT_EQ(ServerQuery::getServerCount(), 0u);
}

/// Ping answers of the test's own making (short texts), in place of the server's.
class CraftedPingTest : public ServerQueryTest
{
protected:
   void SetUp() override
   {
      // Has to run first: it creates the network, and a pass function set earlier would be lost
      // with the old one.
      ServerQueryTest::SetUp();
      // Holds back the ping answers of the real server in this process. Injected datagrams do not
      // go through this function, so the crafted ones arrive.
      network->pass = [](Datagram& datagram) { return datagram.type() != InfoPacket::PingAnswer; };
   }
   void answerPing(const char* versionText, U32 version)
   {
      // Answers the latest ping to server B with that ping's own key, so a ping must have been
      // sent before. The assertion leaves only this helper and not the test that called it.
      const std::vector<Datagram> pings = sentTo(serverB(), InfoPacket::PingQuery);
      ASSERT_FALSE(pings.empty());
      network->inject(serverB(), packet(InfoPacket::PingAnswer, InfoPacket::ShortTexts, keyOf(pings.back()),
                                        [&](BitStream& s) {
                                           InfoPacket::writeShortText(&s, versionText);
                                           s.writeU32(version);
                                           InfoPacket::writeShortText(&s, "Crafted");
                                        }));
   }
};

TEST_F(CraftedPingTest, AnotherVersionTextDropsTheAddressAndTimesTheRecordOut)
{
   // A favourite has its record before it answers.
   Con::setIntVariable("pref::Client::ServerFavoriteCount", 1);
   Con::setVariable("Pref::Client::ServerFavorite0", "Mine\tIP:127.0.0.3:28000");
   // The broadcast goes to port 28999, where no server listens, so the favourite is the only
   // server the search can reach.
   Con::evaluate("queryLanServers(28999, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   network->runFrame();
   answerPing("VER2", 1400);
   EXPECT_TRUE(printed("Server IP:127.0.0.3:28000 is a different version."));
   ASSERT_TRUE(runUntilDone());
   ASSERT_EQ(ServerQuery::getServerCount(), 1u);
   // The record survives because it belongs to a favourite; a server known only from a master's
   // list would have none.
   EXPECT_EQ(ServerQuery::getServer(0).status, U32(ServerQuery::ServerInfo::TimedOut));
   // The address is dropped at the first wrong answer, with no further pings and no info query.
   EXPECT_EQ(sentTo(serverB(), InfoPacket::PingQuery).size(), 1u);
   EXPECT_TRUE(sentTo(serverB(), InfoPacket::InfoQuery).empty());
}

TEST_F(CraftedPingTest, AnotherVersionNumberIsDroppedOnlyWhenTheSearchAsksForTheCurrentOne)
{
   for (const char* flags : {"128", "0"})
   {
      SCOPED_TRACE(flags);
      useMaster({serverB()});
      Con::evaluate(("queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 1, 0, 0, " + std::string(flags) + ");").c_str());
      network->runFrame();
      // The version text is the right one, so only the number can make a difference.
      answerPing(InfoPacket::VersionText, VersionNumber + 1);
      ASSERT_TRUE(runUntilDone());
      // The first character tells the two rounds apart: 128 asks for the current version, 0 does
      // not.
      EXPECT_EQ(printed("Server IP:127.0.0.3:28000 filtered out by version number."), flags[0] == '1');
      EXPECT_EQ(ServerQuery::getServerCount(), flags[0] == '1' ? 0u : 1u);
      // Both checks read the printed lines. If the first round's were kept, runUntilDone would
      // return at once in the second and the filter line would be found again.
      capture.clear();
   }
}

TEST_F(CraftedPingTest, AnAnswerWithAnotherKeyOrFromAnEarlierSearchIsIgnored)
{
   useMaster({serverB()});
   Con::evaluate(AnyMasterSearch);
   network->runFrame();
   // An answer must repeat the key of the ping it belongs to.
   const U32 key = keyOf(sentTo(serverB(), InfoPacket::PingQuery).back());
   // The first wrong key differs in its low 16 bits. The second keeps those and has the upper 16
   // bits one lower, as a key from the search before would.
   for (U32 wrong : {key + 1, key - 0x10000})
      network->inject(serverB(), packet(InfoPacket::PingAnswer, InfoPacket::ShortTexts, wrong, [](BitStream& s) {
                         InfoPacket::writeShortText(&s, InfoPacket::VersionText);
                         s.writeU32(VersionNumber);
                      }));
   // A ping answer that is accepted puts its address among the queries at once, so an empty list
   // shows that both were ignored.
   EXPECT_EQ(ServerQuery::search().queries.size(), 0u);
   answerPing(InfoPacket::VersionText, VersionNumber);
   EXPECT_EQ(ServerQuery::search().queries.size(), 1u);
   ASSERT_TRUE(runUntilDone());
   // The name comes from the ping answer; the server's own variable says Pool Hall.
   EXPECT_EQ(*ServerQuery::getServer(0).name, "Crafted");
}

TEST_F(ServerQueryTest, AStoredGameTypeIsNotFilteredAgain)
{
   // A record that knows its game type meets an info answer of the same type (another
   // case of letters) while the search wants another: the filter looks at new types only.
   useMaster({});
   Con::evaluate("queryMasterServer(0, \"CTF\", \"Any\", 0, 255, 255, 1, 0, 0, 0);");
   ServerQuery::SearchState& state = ServerQuery::search();
   // Sets up by hand what a search would have built: a record with a known type and a query
   // waiting for it. Only the case of the letters differs from the server's Pool, so the type does
   // not count as new.
   ServerQuery::findOrCreateServer(serverB()).gameType = "POOL";
   ServerQuery::PendingRequest query;
   query.address = serverB();
   // The query has to belong to the current session to be part of this search.
   query.session = state.session;
   query.tries = 1;
   state.queries.push_back(query);
   // The ping stage is skipped, so the loop is told that the list has begun and is started
   // directly.
   state.gotFirstListPacket = true;
   ServerQuery::startPingLoop();
   ASSERT_TRUE(runUntilDone());
   ASSERT_EQ(ServerQuery::getServerCount(), 1u);
   // The stored spelling stays, as the type in the answer counts as equal to it.
   EXPECT_EQ(*ServerQuery::getServer(0).gameType, "POOL");
   EXPECT_TRUE(ServerQuery::getServer(0).status & ServerQuery::ServerInfo::Answered);
}

TEST_F(ServerQueryTest, ALanSearchFindsServersByBroadcastAndFiltersNothing)
{
   // The broadcast reaches this process's server as from peer A; its answer comes from B.
   network->elsewhere = [](const Datagram& datagram) {
      std::vector<Datagram> replies;
      // The search broadcasts on IPX as well; the type check lets only the IP broadcast through,
      // so the server hears one ping.
      if (datagram.to.type == NetAddress::IPAddress && datagram.to.netNum[0] == 255 && datagram.to.port == 28000)
         replies.push_back({morvel::test::VirtualNetwork::peerA(), datagram.to, datagram.bytes, datagram.sentAt});
      return replies;
   };
   Con::setBoolVariable("Server::Dedicated", false);
   Con::setVariable("Pref::Server::Password", "x");
   Con::setIntVariable("Server::BotCount", 9);
   // The server fails these criteria several times over: other types, 2 players where 50 are
   // wanted, 9 bots where 1 is allowed. The flags 131 are 128, 2 and 1 together. None of it is
   // applied in a LAN search.
   Con::evaluate("queryLanServers(28000, 255, \"CTF\", \"Hunt\", 50, 60, 1, 0, 1, 65535, 131);");
   ASSERT_TRUE(runUntilDone());
   EXPECT_TRUE(printed("LAN server ping: IP:Broadcast:28000..."));
   EXPECT_TRUE(printed("LAN server ping: IPX:00000000:FFFFFFFFFFFF:28000..."));
   ASSERT_EQ(ServerQuery::getServerCount(), 1u);
   EXPECT_EQ(*ServerQuery::getServer(0).name, "Pool Hall");
   EXPECT_EQ(statuses().front(), "start|Querying LAN servers|0");
   EXPECT_EQ(statuses().back(), "done|One server found.|1");
   // The broadcast went once and timed out without a line.
   EXPECT_FALSE(capture.contains("Ping to server IP:Broadcast"));
}

TEST_F(ServerQueryTest, FavouritesAreRecordsBeforeTheyAnswer)
{
   // Name and address are separated by a tab. The second entry has no tab and the third has an
   // empty name, so both are passed over; the last has a name longer than a record keeps.
   const char* entries[] = {"Mine\tIP:127.0.0.3:28000", "NoTab IP:127.0.0.20:28000", "\tIP:127.0.0.21:28000",
                            "A very long favourite name indeed\tIP:127.0.0.22:28000"};
   Con::setIntVariable("pref::Client::ServerFavoriteCount", 4);
   for (U32 i = 0; i < 4; i++)
      Con::setVariable(("Pref::Client::ServerFavorite" + std::to_string(i)).c_str(), entries[i]);
   Con::evaluate("queryLanServers(28999, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   // Checked before any frame has run, so the records come from the preferences and not from
   // answers.
   ASSERT_EQ(ServerQuery::getServerCount(), 2u);
   // The name is cut to 24 bytes.
   EXPECT_EQ(*ServerQuery::getServer(1).name, "A very long favourite na");
   ASSERT_TRUE(runUntilDone());
   const ServerQuery::ServerInfo& mine = ServerQuery::getServer(0);
   EXPECT_EQ(*mine.name, "Mine");
   EXPECT_TRUE(mine.favorite);
   EXPECT_TRUE(mine.status & ServerQuery::ServerInfo::Answered);
   EXPECT_EQ(ServerQuery::getServer(1).status, U32(ServerQuery::ServerInfo::TimedOut));
   EXPECT_TRUE(sentTo(silentAddress(20), InfoPacket::PingQuery).empty());
   EXPECT_TRUE(sentTo(silentAddress(21), InfoPacket::PingQuery).empty());

   // A negative count is written back as 0. The new search also drops the records of the one
   // before, including the favourites.
   Con::setIntVariable("pref::Client::ServerFavoriteCount", -2);
   Con::evaluate("queryLanServers(28999, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   EXPECT_EQ(Con::getIntVariable("pref::Client::ServerFavoriteCount"), 0);
   EXPECT_EQ(ServerQuery::getServerCount(), 0u);
}

TEST_F(ServerQueryTest, RefreshingAKnownServerStoresWhatChanged)
{
   useMaster({serverB()});
   // At most 5 players: the refresh below does not apply it.
   Con::evaluate("queryMasterServer(0, \"Any\", \"Any\", 0, 5, 255, 1, 0, 0, 0);");
   ASSERT_TRUE(runUntilDone());
   // Removes the first search's done line, which would otherwise end the wait for the refresh at
   // once.
   capture.clear();

   Con::setVariable("Pref::Server::Name", "Renamed");
   Con::setVariable("Pref::Server::Info", "Closing soon");
   Con::evaluate("function onServerInfoQuery() { return \"Last frame\"; }");
   // Far above the limit of 5 from the search, so the record could not survive if the refresh
   // filtered again.
   Con::setIntVariable("Server::PlayerCount", 200);
   Con::evaluate("querySingleServer(\"IP:127.0.0.3:28000\", 0);");
   // The refreshing status replaces the old one entirely until the answer arrives; the answered
   // and dedicated bits are gone meanwhile.
   EXPECT_EQ(ServerQuery::getServer(0).status, U32(ServerQuery::ServerInfo::Refreshing));
   ASSERT_TRUE(runUntilDone());
   EXPECT_EQ(statuses().front(), "start|Refreshing server...|0");
   ASSERT_EQ(ServerQuery::getServerCount(), 1u);
   const ServerQuery::ServerInfo& server = ServerQuery::getServer(0);
   // The info answer carries no name, so the record keeps the old one although the server has been
   // renamed.
   EXPECT_EQ(*server.name, "Pool Hall");
   EXPECT_EQ(*server.infoText, "Closing soon");
   EXPECT_EQ(*server.stateText, "Last frame");
   EXPECT_EQ(server.playerCount, 200);
   EXPECT_EQ(server.status, U32(ServerQuery::ServerInfo::Answered | ServerQuery::ServerInfo::Dedicated));
}

TEST_F(ServerQueryTest, ASingleServerIsFoundWithoutAnEarlierSearch)
{
   // A fresh search state: the last search was a master search that never got a list.
   Con::setVariable("Pref::Master0", ("1:" + text(masterAddress())).c_str());
   // With the master silent, the first search is cancelled while it is still waiting for a list.
   // The single query must not go on waiting for that list.
   fakeMaster.silent = true;
   Con::evaluate(AnyMasterSearch);
   Con::evaluate("cancelServerQuery();");
   Con::evaluate("querySingleServer(\"IP:127.0.0.3:28000\", 0);");
   ASSERT_TRUE(runUntilDone());
   EXPECT_EQ(statuses().back(), "done|One server found.|1");
   // The name shows that a server without a record is pinged first, unlike the refresh of a known
   // one.
   EXPECT_EQ(*ServerQuery::getServer(0).name, "Pool Hall");
}

TEST_F(ServerQueryTest, CancelTimesOutWhatHasNotAnswered)
{
   Con::setIntVariable("pref::Client::ServerFavoriteCount", 2);
   Con::setVariable("Pref::Client::ServerFavorite0", "Here\tIP:127.0.0.3:28000");
   Con::setVariable("Pref::Client::ServerFavorite1", "Gone\tIP:127.0.0.20:28000");
   Con::evaluate("queryLanServers(28999, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   // No frame has run, so not even the server that would answer has been heard.
   Con::evaluate("cancelServerQuery();");
   EXPECT_TRUE(printed("Server query canceled."));
   const size_t pings = sentOfType(InfoPacket::PingQuery);
   // The condition is never true, so this runs the full five seconds and gives a leftover ping
   // loop time to show itself.
   network->runUntil([] { return false; }, 5000);
   EXPECT_EQ(sentOfType(InfoPacket::PingQuery), pings);
   EXPECT_EQ(sentOfType(InfoPacket::InfoQuery), 0u);
   // Favourites keep their records after a cancel, but none may stay in a waiting state.
   for (U32 i = 0; i < 2; i++)
      EXPECT_EQ(ServerQuery::getServer(i).status, U32(ServerQuery::ServerInfo::TimedOut));
}

TEST_F(ServerQueryTest, StopGivesUpThePingsAndQueriesTheServersThatAnswered)
{
   Con::setIntVariable("pref::Client::ServerFavoriteCount", 2);
   Con::setVariable("Pref::Client::ServerFavorite0", "Here\tIP:127.0.0.3:28000");
   Con::setVariable("Pref::Client::ServerFavorite1", "Gone\tIP:127.0.0.20:28000");
   Con::evaluate("queryLanServers(28999, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   // Waits for the moment when the first favourite has answered its ping and the second is still
   // being pinged; the stop must treat the two differently.
   ASSERT_TRUE(network->runUntil([] { return ServerQuery::search().queries.size() == 1; }, 1000));
   Con::evaluate("stopServerQuery();");
   EXPECT_FALSE(printed("Server query canceled."));
   // Taken after the stop, so any later ping to this address would raise the count.
   const size_t pingsOfGone = sentTo(silentAddress(), InfoPacket::PingQuery).size();
   ASSERT_TRUE(runUntilDone());
   EXPECT_EQ(sentTo(silentAddress(), InfoPacket::PingQuery).size(), pingsOfGone);
   EXPECT_TRUE(ServerQuery::getServer(0).status & ServerQuery::ServerInfo::Answered);
   EXPECT_EQ(ServerQuery::getServer(1).status, U32(ServerQuery::ServerInfo::TimedOut));
   // The count is of records, so the favourite that timed out is included.
   EXPECT_EQ(statuses().back(), "done|2 servers found.|1");

   // With no pings left, a stop cancels.
   Con::setIntVariable("pref::Client::ServerFavoriteCount", 0);
   Con::evaluate("queryLanServers(28999, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   // Gives the broadcast, the only ping of this search, time to be given up.
   network->runUntil([] { return false; }, 1000);
   Con::evaluate("stopServerQuery();");
   EXPECT_TRUE(printed("Server query canceled."));
}

TEST_F(ServerQueryTest, ProgressCountsPingsThenQueries)
{
   // Two of the three answer: the server in this process is reached through both peer addresses.
   useMaster({serverB(), morvel::test::VirtualNetwork::peerA(), silentAddress()});
   Con::evaluate(AnyMasterSearch);
   ASSERT_TRUE(runUntilDone());
   // Pings fill the first half of the progress and queries the second. With 2 of 3 pings left it
   // is 1/3 of 0.5, or 0.166667; with 1 of 2 queries left it is 0.5 plus half of 0.5, or 0.75.
   EXPECT_EQ(statuses(), (std::vector<std::string>{
                            "start|Querying master server|0",
                            "ping|Pinging servers: 2 left...|0.166667",
                            "ping|Pinging servers: 1 left...|0.333333",
                            "query|Querying servers: 2 left...|0.5",
                            "query|Querying servers: 1 left...|0.75",
                            "query|Querying servers: 0 left...|1",
                            "done|2 servers found.|1",
                         }));
}

TEST_F(ServerQueryTest, TheMastersGameTypesGoToScript)
{
   Con::evaluate(R"(
      function onClearGameTypes() { echo("clear game types"); }
      function onAddGameType(%t) { echo("game type " @ %t); }
      function onClearMissionTypes() { echo("clear mission types"); }
      function onAddMissionType(%t) { echo("mission type " @ %t); }
   )");
   useMaster({});
   fakeMaster.gameTypes = {"Pool", "Snooker"};
   fakeMaster.missionTypes = {"EightBall"};
   Con::evaluate(AnyMasterSearch);
   network->runFrame();
   std::vector<std::string> heard;
   for (const std::string& line : capture.texts())
      if (line.find("type") != std::string::npos && line.rfind("status", 0) != 0)
         heard.push_back(line);
   // Each list is cleared before its first entry is added, and game types come before mission
   // types.
   EXPECT_EQ(heard, (std::vector<std::string>{"Received game type list from the master server.", "clear game types",
                                              "game type Pool", "game type Snooker", "clear mission types",
                                              "mission type EightBall"}));
}

TEST_F(ServerQueryTest, CraftedAnswersReadNothingPastTheirData)
{
   // The brackets make the exact ends of each name visible, so stray bytes or an empty name would
   // show.
   Con::evaluate("function onAddGameType(%t) { echo(\"game type [\" @ %t @ \"]\"); }"
                 "function onAddMissionType(%t) { echo(\"mission type [\" @ %t @ \"]\"); }");
   useMaster({});
   // The request stays open, since only an answer to a waiting request is of use here, and nothing
   // but the crafted packets answers it.
   fakeMaster.silent = true;
   Con::evaluate(AnyMasterSearch);
   const U32 listKey = keyOf(sentTo(masterAddress(), InfoPacket::ServerListQuery).back());

   // 60,000 servers claimed in 20 bytes: two whole entries are there.
   network->inject(masterAddress(), packet(InfoPacket::ServerListAnswer, 0, listKey, [](BitStream& s) {
                      // Packet number 0 of 1 in all, then the claimed count.
                      s.writeU8(0);
                      s.writeU8(1);
                      s.writeU16(60000);
                      // An entry takes six bytes: four of address, then the port with its low byte
                      // first, so 0x60, 0x6D is 28000. The last four bytes are an address without
                      // a port and are not taken as a server.
                      for (U8 byte : {127, 0, 0, 3, 0x60, 0x6d, 127, 0, 0, 20})
                         s.writeU8(byte);
                   }));
   EXPECT_TRUE(printed("Received server list packet 1 of 1 from the master server (1 servers)."));
   EXPECT_EQ(ServerQuery::search().pings.size(), 1u);

   // Game types counted past the data.
   network->inject(masterAddress(), packet(InfoPacket::GameTypesAnswer, 0, 0, [](BitStream& s) {
                      // Claims 200 names where two follow. The second has a length of 9 but only
                      // two bytes, so it is cut to Sn and reading ends there, with no empty names
                      // for the other 198.
                      s.writeU8(200);
                      s.writeU8(3);
                      s.write(3, "Poo");
                      s.writeU8(9);
                      s.write(2, "Sn");
                   }));
   std::vector<std::string> types;
   for (const std::string& line : capture.texts())
      if (line.find(" type [") != std::string::npos)
         types.push_back(line);
   EXPECT_EQ(types, (std::vector<std::string>{"game type [Poo]", "game type [Sn]"}));

   // A 65,535-byte state text in 10 bytes, in an info answer to a real query.
   network->pass = [](Datagram& datagram) { return datagram.type() != InfoPacket::InfoAnswer; };
   ASSERT_TRUE(network->runUntil([&] { return !sentTo(serverB(), InfoPacket::InfoQuery).empty(); }, 2000));
   const U32 infoKey = keyOf(sentTo(serverB(), InfoPacket::InfoQuery).back());
   network->inject(serverB(), packet(InfoPacket::InfoAnswer, InfoPacket::ShortTexts, infoKey, [](BitStream& s) {
                      for (const char* text : {"Pool", "", ""})
                         InfoPacket::writeShortText(&s, text);
                      // Status, players, most players and bots, followed by the processor speed in
                      // two bytes.
                      for (U8 byte : {0, 1, 8, 0})
                         s.writeU8(byte);
                      s.writeU16(100);
                      InfoPacket::writeShortText(&s, "");
                      s.writeU16(65535);
                      s.write(10, "0123456789");
                   }));
   ASSERT_EQ(ServerQuery::getServerCount(), 1u);
   EXPECT_EQ(*ServerQuery::getServer(0).stateText, "0123456789");
   // The claimed length must not be used to reserve memory either, so the string's capacity stays
   // near the ten bytes it holds.
   EXPECT_EQ(ServerQuery::getServer(0).stateText->capacity() < 100, true);

   // Truncated headers and answers of unknown types change nothing.
   for (std::vector<U8> bytes : {std::vector<U8>{InfoPacket::InfoAnswer, 2, 1}, std::vector<U8>{5, 0, 0, 0, 0, 0, 9},
                                 std::vector<U8>{InfoPacket::ServerListAnswer}})
      network->inject(serverB(), bytes);
   EXPECT_EQ(ServerQuery::getServerCount(), 1u);
}

TEST_F(ServerQueryTest, ASearchBegunFromAStatusCallbackRunsAlone)
{
   // Still echoes in the form that statuses looks for. The flag lets only the first ping status
   // start a new search; without it each search would start another.
   Con::evaluate(R"(
      $restarted = false;
      function onServerQueryStatus(%status, %message, %value)
      {
         echo("status " @ %status @ "|" @ %message @ "|" @ %value);
         if (%status $= "ping" && !$restarted)
         {
            $restarted = true;
            queryLanServers(28999, 0, "", "", 0, 255, 255, 0, 0, 0, 0);
         }
      }
   )");
   Con::evaluate("queryLanServers(28999, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   // Runs for a fixed time instead of until done, so that anything the replaced search still
   // reported would be caught.
   network->runUntil([] { return false; }, 5000);
   // Two starts but one query status and one done: the first search goes no further once its
   // callback has begun another. With nothing to query, progress is reported as 0.5 before it ends
   // at 1.
   EXPECT_EQ(statuses(), (std::vector<std::string>{"start|Querying LAN servers|0", "ping|Waiting for lan servers...|0",
                                                   "start|Querying LAN servers|0", "ping|Waiting for lan servers...|0",
                                                   "query|Querying servers: 0 left...|0.5",
                                                   "done|No servers found.|1"}));
}
