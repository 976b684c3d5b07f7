// Complete online sessions per second: a pair of the client library's clients logs on to
// the lobby server program, chats in the lobby, opens and joins a table, connects to the
// game (with its chat) and resigns. The reference is a scripted Python pair
// (bench/sessionPair.py) sending the same texts to the same server in the same run. Every
// session seats a different pair of users (rotating over the server's accounts), so a pair
// never waits for the server to let go of its last game. The counter ratio_to_python is our
// sessions per second over Python's (1 = as fast).
#include "benchProgram.h"
#include "online/client/asyncClient.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace
{
constexpr int SessionsPerRun = 10;
/// Pairs of users the sessions rotate over.
constexpr int Pairs = 16;

std::string userName(int number)
{
   return "bench" + std::to_string(number);
}

std::string userToken(int number)
{
   return "bench-token-" + std::to_string(number);
}

/// One client of the pair, with what its delegates heard.
struct Side
{
   Side()
   {
      client->SetOnLobbyChatMessage(ChatMemberList::ChatNotification(
         [this](const std::string&, const std::string&, bool) { ++chatLines; }));
      client->SetOnGameOver(AsyncClient::GameOverDelegate([this](int, int) { over = true; }));
      client->SetOnGameConnect(AsyncClient::ConnectDelegate([this](bool success) { refused = refused || !success; }));
   }
   std::unique_ptr<AsyncClient> client = AsyncClient::create("pool", 3, 4);
   int chatLines = 0;
   bool over = false;
   bool refused = false;
};

/// Polls both clients until `done` holds; false when it takes over 10 s or a game is refused.
bool pollUntil(Side& first, Side& second, const std::function<bool()>& done)
{
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
   while (!done())
   {
      first.client->Poll();
      second.client->Poll();
      if (first.refused || second.refused || std::chrono::steady_clock::now() > deadline)
         return false;
      // A game polls once a frame; spinning would only take the processor from the server.
      std::this_thread::yield();
   }
   return true;
}

/// The id of the table whose seat 0 holds `name` in the client's table list, or -1.
int ownTable(AsyncClient& client, const std::string& name)
{
   for (int i = 0; i < client.GetTableCount(); ++i)
      if (client.GetTableName0(i) == name)
         return client.GetTableId(i);
   return -1;
}

/// One session of users 2 * pair and 2 * pair + 1; false when a step fails.
bool session(int lobbyPort, int pair, Side& first, Side& second)
{
   AsyncClient& a = *first.client;
   AsyncClient& b = *second.client;
   first.chatLines = second.chatLines = 0;
   first.over = second.over = false;
   a.BeginLobbyConnect("127.0.0.1", lobbyPort, userToken(2 * pair));
   b.BeginLobbyConnect("127.0.0.1", lobbyPort, userToken(2 * pair + 1));
   if (!pollUntil(first, second, [&] { return a.GetLobbyChatMemberCount() > 0 && b.GetLobbyChatMemberCount() > 0; }))
      return false;
   a.SendLobbyChat("hello");
   if (!pollUntil(first, second, [&] { return second.chatLines > 0; }))
      return false;

   a.JoinTable(0, -3);
   int table = -1;
   if (!pollUntil(first, second, [&] { return (table = ownTable(a, userName(2 * pair))) >= 0; }))
      return false;
   if (!pollUntil(first, second, [&] { return a.GetLobbyState() == LobbyStateInGame; }))
      return false;
   b.JoinTable(table, -3);
   if (!pollUntil(first, second, [&] {
          return a.GetGameState() == GameStatePlaying && a.GetGameChatMemberCount() > 0 &&
                 b.GetGameChatMemberCount() > 0;
       }))
      return false;
   a.Resign();
   if (!pollUntil(first, second, [&] { return first.over && second.over; }))
      return false;
   a.Disconnect();
   b.Disconnect();
   return true;
}

void BM_SessionsAgainstPython(benchmark::State& state)
{
   const std::string scratch = "/tmp/onlineSessions_bench." + std::to_string(::getpid());
   {
      std::ofstream settings(scratch + ".settings");
      for (int user = 0; user < 2 * Pairs; ++user)
         settings << "[account]\nname = " << userName(user) << "\ntoken = " << userToken(user) << "\n";
   }
   BenchProgram server({MORVEL_LOBBY_SERVER, "--settings", scratch + ".settings"}, scratch + ".server");
   const int lobbyPort = std::atoi(server.lineAfter("lobby 127.0.0.1:").c_str());
   std::remove((scratch + ".settings").c_str());
   if (lobbyPort <= 0)
      return state.SkipWithError("the lobby server did not start");
   BenchProgram python({"python3", MORVEL_SOURCE_DIR "/bench/sessionPair.py", std::to_string(lobbyPort)},
                       scratch + ".python");

   Side first, second;
   int nextPair = 0;
   int run = 0;
   double pythonSeconds = 0, ourSeconds = 0;
   for (auto _ : state)
   {
      const std::string id = std::to_string(run++);
      python.writeLine("run " + id + " " + std::to_string(nextPair) + " " + std::to_string(SessionsPerRun) + " " +
                       std::to_string(Pairs));
      nextPair += SessionsPerRun;
      const std::string reference = python.lineAfter("done " + id + " ", 60);
      if (reference.empty())
         return state.SkipWithError("the Python pair failed");

      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < SessionsPerRun; ++i, ++nextPair)
         if (!session(lobbyPort, nextPair % Pairs, first, second))
            return state.SkipWithError("a session failed");
      const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      pythonSeconds += std::atof(reference.c_str());
      ourSeconds += ours;
      state.SetIterationTime(ours);
   }
   state.SetItemsProcessed(int64_t(state.iterations()) * SessionsPerRun);
   state.counters["ratio_to_python"] = ourSeconds > 0 ? pythonSeconds / ourSeconds : 0;
}
}

BENCHMARK(BM_SessionsAgainstPython)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
