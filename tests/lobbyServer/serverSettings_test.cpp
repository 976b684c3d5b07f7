// The lobby server's settings file: every key read, and each unreadable entry named by its
// line without its value.
#include "lobbyServer/serverSettings.h"

#include <gtest/gtest.h>

namespace
{
TEST(ServerSettings, ReadsEveryKeyAndTheAccounts)
{
   // The text mixes the accepted forms: a comment, a blank line, keys with and without spaces
   // around the equals sign, and one line ending in a carriage return. Keys after an [account]
   // line belong to that account until the next such line.
   const char* text = "# a comment\n"
                      "listenAddress = 127.0.0.2\r\n"
                      "lobbyPort = 4100\n"
                      "gameUdpPort=4104\n"
                      "gameTransport = udp\n"
                      "turnSeconds = 45\n"
                      "lobbyServerVersion = 9.1\n"
                      "gameServerVersion = 9.2\n"
                      "chatServerVersion = 9.3\n"
                      "\n"
                      "[account]\n"
                      "name = Ann Lee\n"
                      "token = ann-token\n"
                      "avatar = A:12 F:3\n"
                      "number = 1500\n"
                      "[account]\n"
                      "name = Bob\n"
                      "token = bob-token\n";
   ServerSettings settings;
   std::string error;
   ASSERT_TRUE(readSettings(text, settings, error)) << error;
   // This line ended in \r\n, so equality also shows that the carriage return is not kept in the
   // value.
   EXPECT_EQ(settings.listenAddress, "127.0.0.2");
   EXPECT_EQ(settings.ports[size_t(ServiceId::Lobby)], 4100);
   // The text gives no chat port, and a port that is not given reads as 0.
   EXPECT_EQ(settings.ports[size_t(ServiceId::LobbyChat)], 0);
   EXPECT_EQ(settings.ports[size_t(ServiceId::GameUdp)], 4104);
   EXPECT_TRUE(settings.gamesOverUdp);
   EXPECT_EQ(settings.turnSeconds, 45);
   EXPECT_EQ(settings.lobbyServerVersion, "9.1");
   EXPECT_EQ(settings.gameServerVersion, "9.2");
   EXPECT_EQ(settings.chatServerVersion, "9.3");

   ASSERT_EQ(settings.accounts.size(), 2u);
   // The handshake is a flat list of keys and values, and the account is found by the value after
   // userToken.
   const Account* ann = settings.accounts.authenticate({"netVersion", "256", "userToken", "ann-token"});
   ASSERT_NE(ann, nullptr);
   EXPECT_EQ(ann->card.name, "Ann Lee");
   EXPECT_EQ(ann->card.avatar, "A:12 F:3");
   EXPECT_EQ(ann->card.number, 1500);
   const Account* bob = settings.accounts.byName("Bob");
   ASSERT_NE(bob, nullptr);
   // Bob's section has neither avatar nor number. Empty and 0 show that nothing carries over from
   // Ann's section before it.
   EXPECT_EQ(bob->card.avatar, "");
   EXPECT_EQ(bob->card.number, 0);
}

TEST(ServerSettings, AHandshakeNeedsTheNetworkVersionAndAKnownToken)
{
   ServerSettings settings;
   std::string error;
   ASSERT_TRUE(readSettings("[account]\nname = Ann\ntoken = t1\n", settings, error));
   const Accounts& accounts = settings.accounts;
   // The same pairs in the other order must work too: keys are looked up, not expected at fixed
   // places.
   EXPECT_NE(accounts.authenticate({"userToken", "t1", "netVersion", "256"}), nullptr);
   EXPECT_EQ(accounts.authenticate({"netVersion", "255", "userToken", "t1"}), nullptr);
   EXPECT_EQ(accounts.authenticate({"netVersion", "256", "userToken", "t2"}), nullptr);
   EXPECT_EQ(accounts.authenticate({"netVersion", "256"}), nullptr);
   EXPECT_EQ(accounts.authenticate({"netVersion", "256", "userToken"}), nullptr); // a key without its value
}

TEST(ServerSettings, AnUnreadableEntryIsNamedByItsLineWithoutItsValue)
{
   const struct
   {
      const char* text;
      const char* error;
   } cases[] = {
      {"colour = red", "line 1: unknown key colour"},
      {"\n\nsecret-token-1", "line 3: not a \"key = value\" entry"},
      {"lobbyPort = 70000", "line 1: lobbyPort is not a port number"},
      {"gamePort = -1", "line 1: gamePort is not a port number"},
      {"listenAddress = localhost", "line 1: listenAddress is not an IPv4 address"},
      {"gameTransport = carrier pigeon", "line 1: gameTransport is neither tcp nor udp"},
      {"turnSeconds = 0", "line 1: turnSeconds is not a number of seconds from 1 to a day"},
      {"turnSeconds = 12s", "line 1: turnSeconds is not a number of seconds from 1 to a day"},
      {"gameServerVersion =", "line 1: gameServerVersion is empty"},
      {"[tables]", "line 1: unknown section"},
      {"[account]\nname = Ann\ntokn = secret-token-1", "line 3: unknown account key tokn"},
      {"[account]\nname = Ann\nnumber = many", "line 3: number is not a whole number"},
      {"[account]\nname = Ann", "line 1: an account needs a name and a token"},
      {"[account]\nname = Ann\ntoken = secret-token-1\n[account]\nname = Ann\ntoken = secret-token-2",
       "line 4: a second account named Ann"},
      {"[account]\nname = Ann\ntoken = secret-token-1\n[account]\nname = Bob\ntoken = secret-token-1",
       "line 4: the account Bob has the token of Ann"},
   };
   for (const auto& entry : cases)
   {
      // Fresh settings for each case keep accounts read by an earlier one from clashing with the
      // names and tokens of this one.
      ServerSettings settings;
      std::string error;
      EXPECT_FALSE(readSettings(entry.text, settings, error)) << entry.text;
      EXPECT_EQ(error, entry.error) << entry.text;
      // The tokens in the table share this beginning, so one search shows that no message quotes
      // one, even where the token itself is the unreadable line.
      EXPECT_EQ(error.find("secret-token"), std::string::npos);
   }
}

TEST(ServerSettings, AMissingFileIsNamed)
{
   ServerSettings settings;
   std::string error;
   // The message has no line number here, because the failure comes before there is text to parse.
   EXPECT_FALSE(readSettingsFile("/nonexistent/lobby.settings", settings, error));
   EXPECT_EQ(error, "cannot read the settings file /nonexistent/lobby.settings");
}
}
