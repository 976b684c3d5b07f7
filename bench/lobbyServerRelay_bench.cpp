// User messages (the game's packets) relayed per second from seat 0 to seat 1 by the lobby
// server over TCP, against a minimal relay in Python's asyncio (bench/nulRelay.py, NUL
// framing) carrying the same messages between the same client connections, in the same
// run. Both relays are programs of their own, so the time is wall-clock time of the whole
// transfer. The counter ratio_to_python is our server's throughput over Python's (1 = as
// fast).
#include "benchProgram.h"
#include "online/client/asyncConnection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int MessageCount = 20000;
/// Sends between two polls, as a game sends its packets between frames.
constexpr int SendsPerPoll = 32;

/// Game packets as user messages: aiming, a shot, a collision and a ball update.
const std::vector<std::string>& gamePackets()
{
   static const std::vector<std::string> packets = {
      "1:12,340,AgAAgD8A",
      "2:12,341,AAA0QwAAgD8AAAAAAACAvw==",
      "3:12,355,AQAAAEBAAACAQAZjdWViYWxsAQIAAIA/AAAAAAAAAAAAAAAAAAAAAAAAgEAAAKBABmJhbGw5AQEAAAAAAA==",
      "4:12,360,CGN1ZWJhbGwAAABIQwAAlkMFYmFsbDEAAAA0QwAAoEMFYmFsbDIBBWJhbGwzAAAAIEMAAKpD",
   };
   return packets;
}

/// One side of the relay: a client connection that counts the user messages it receives and
/// remembers the system messages by name.
struct Seat
{
   explicit Seat(int port)
   {
      // The receivers hold this seat: it never moves.
      connection->setUserReceiver(AsyncConnection::UserReceiver([this](const UserMessage&) { ++received; }));
      connection->setSystemReceiver(
         AsyncConnection::SystemReceiver([this](const AsyncPacket& packet) { heard.push_back(packet.name); }));
      connection->connect("127.0.0.1", port, GameConnectionNumber,
                          AsyncConnection::Completion([this](bool success) { up = success ? 1 : 0; }));
   }
   Seat(const Seat&) = delete;
   Seat& operator=(const Seat&) = delete;

   bool poll() { return connection->poll(); }
   bool send(const std::string& text) { return connection->send(text.c_str(), text.size() + 1, true); }

   std::unique_ptr<AsyncConnection> connection = makeTcpConnection();
   int up = -1;
   size_t received = 0;
   std::vector<std::string> heard;
};

/// Polls the seats until `done` holds; false when it takes over 10 s or a connection ends.
template<class Done>
bool pollUntil(std::initializer_list<Seat*> seats, Done done)
{
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
   while (!done())
   {
      for (Seat* seat : seats)
         if (!seat->poll() || seat->up == 0)
            return false;
      if (std::chrono::steady_clock::now() > deadline)
         return false;
      std::this_thread::yield();
   }
   return true;
}

bool heard(const Seat& seat, const std::string& name)
{
   return std::find(seat.heard.begin(), seat.heard.end(), name) != seat.heard.end();
}

/// Seconds to relay the messages from seat 0 to seat 1; negative when the relay failed.
double relay(Seat& from, Seat& to)
{
   const auto& packets = gamePackets();
   const size_t goal = to.received + MessageCount;
   const auto start = std::chrono::steady_clock::now();
   for (int i = 0; i < MessageCount; ++i)
   {
      const std::string& packet = packets[size_t(i) % packets.size()];
      while (!from.send(packet))
         if (!from.poll() || !to.poll())
            return -1;
      if (i % SendsPerPoll == SendsPerPoll - 1 && !(from.poll() && to.poll()))
         return -1;
   }
   if (!pollUntil({&from, &to}, [&] { return to.received >= goal; }))
      return -1;
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string handshake(const char* name, const std::string& token, std::vector<std::string> pairs)
{
   pairs.insert(pairs.begin(), {"netVersion", "256"});
   pairs.insert(pairs.end(), {"userToken", token});
   return AsyncPacket::Build(0, true, name, pairs).text;
}

/// Logs both users on, seats them at one table, brings them into its game and starts it:
/// the seats then stand where a game's packets flow. False when a step fails.
bool sitDown(int lobbyPort, Seat& first, Seat& second)
{
   Seat lobbies[2] = {Seat(lobbyPort), Seat(lobbyPort)};
   const char* tokens[2] = {"bench-token-0", "bench-token-1"};
   const char* plays[2] = {"$play:0,-3,0", "$play:1,-3,0"};
   for (int i = 0; i < 2; ++i)
   {
      Seat& lobby = lobbies[i];
      if (!pollUntil({&lobby}, [&] { return lobby.up == 1; }))
         return false;
      lobby.send(handshake("lath", tokens[i], {"clientVersion", "2.09"}));
      lobby.send(plays[i]);
      if (!pollUntil({&lobby}, [&] { return heard(lobby, "play"); }))
         return false;
   }
   Seat* seats[2] = {&first, &second};
   for (int i = 0; i < 2; ++i)
   {
      Seat& seat = *seats[i];
      if (!pollUntil({&seat}, [&] { return seat.up == 1; }))
         return false;
      seat.send(handshake("gath", tokens[i], {"gameVersion", "1"}));
   }
   if (!pollUntil({&first, &second}, [&] { return heard(first, "chst") && heard(second, "chst"); }))
      return false;
   first.send("$pat");
   second.send("$pat");
   return pollUntil({&first, &second}, [&] { return heard(first, "turn") && heard(second, "turn"); });
}

void BM_RelayAgainstPython(benchmark::State& state)
{
   const std::string scratch = "/tmp/lobbyServerRelay_bench." + std::to_string(::getpid());
   {
      std::ofstream settings(scratch + ".settings");
      settings << "[account]\nname = Ann\ntoken = bench-token-0\n[account]\nname = Bob\ntoken = bench-token-1\n";
   }
   BenchProgram python({"python3", MORVEL_SOURCE_DIR "/bench/nulRelay.py"}, scratch + ".python");
   BenchProgram server({MORVEL_LOBBY_SERVER, "--settings", scratch + ".settings"}, scratch + ".server");
   const int pythonPort = std::atoi(python.lineAfter("").c_str());
   const std::string lobbyAddress = server.lineAfter("lobby 127.0.0.1:");
   const std::string gameAddress = server.lineAfter("game 127.0.0.1:");
   std::remove((scratch + ".settings").c_str());
   if (pythonPort <= 0 || lobbyAddress.empty() || gameAddress.empty())
   {
      state.SkipWithError("a relay did not start");
      return;
   }

   Seat pythonFrom(pythonPort);
   if (!pollUntil({&pythonFrom}, [&] { return pythonFrom.up == 1; }))
      return state.SkipWithError("cannot reach the Python relay");
   Seat pythonTo(pythonPort);
   Seat serverFrom(std::atoi(gameAddress.c_str()));
   Seat serverTo(std::atoi(gameAddress.c_str()));
   if (!pollUntil({&pythonTo}, [&] { return pythonTo.up == 1; }) ||
       !sitDown(std::atoi(lobbyAddress.c_str()), serverFrom, serverTo))
      return state.SkipWithError("cannot start a game on the lobby server");

   double pythonSeconds = 0, ourSeconds = 0;
   for (auto _ : state)
   {
      const double reference = relay(pythonFrom, pythonTo);
      const double ours = relay(serverFrom, serverTo);
      if (reference <= 0 || ours <= 0)
         return state.SkipWithError("a relay stopped");
      pythonSeconds += reference;
      ourSeconds += ours;
      state.SetIterationTime(ours);
   }
   state.SetItemsProcessed(int64_t(state.iterations()) * MessageCount);
   state.counters["ratio_to_python"] = ourSeconds > 0 ? pythonSeconds / ourSeconds : 0;
}
}

BENCHMARK(BM_RelayAgainstPython)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
