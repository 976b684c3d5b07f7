// An online turn on the tests' fixture table (tests/fixtures/pool/table.cs):
// - a recorded break replayed as the other side replays it (its packets queued, the
//   table stepped and the stream played at every step until the last packet has played),
//   against the same table simulating that break from the rack to rest in the same run;
//   the counter ratio_to_simulating is the simulation's time over the replay's (above 1:
//   replaying is cheaper than simulating);
// - the shot's way from the shooter's ruxSendShot to the other side's ruxOnShotUpdate
//   through the lobby server, over an ENet game connection and over a TCP one in the same
//   run; the counter enet_over_tcp is the ENet time over the TCP time.
#include "M2d/scene/m2dOnlinePump.h"
#include "pool/balls/m2dPoolBall.h"
#include "pool/table/m2dPoolFrame.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneStats.h"
#include "../tests/pool/m2dPoolTableFixture.h"
#include "benchProgram.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "online/ruxNetManager.h"
#include "pool/online/ruxPoolLinks.h"
#include "pool/online/ruxTable.h"
#include "sameRunRatio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* const BreakShot = "PoolTable.rack(); PoolTable.strike(90.3, 0.9, 30, 0.5);";

/// A client that keeps what it is asked to send instead of sending it.
class RecordingClient : public AsyncClient
{
public:
   RecordingClient() : AsyncClient("pool", 1400, 0, GameStats::monotonicNanoseconds) {}
   int GetGameState() override { return GameStatePlaying; }
   void SendUserMessage(const UserMessage& message, bool) override { sent.push_back(message); }
   std::vector<UserMessage> sent;
};

struct Table
{
   m2dSceneGraph* graph = nullptr;
   std::vector<m2dPoolBall*> balls;
   m2dSceneStats stats;
};

Table& table()
{
   static Table loaded = [] {
      morvel::test::startConsole();
      Con::setBoolVariable("Con::logBufferEnabled", false);
      Sim::init();
      Table made;
      made.graph = m2dPoolTableFixture::load();
      Con::evaluate("new ScriptObject(Tray); function Tray::addBall(%this, %ball) { PoolTable.toTray(%ball); }"
                    "function Tray::removeBall(%this, %ball) {} new SimSet(AllBalls);"
                    "for (%i = 0; %i <= 15; %i++) AllBalls.add(PoolTable.ballName(%i));");
      for (int i = 0; i <= 15; ++i)
         made.balls.push_back(dynamic_cast<m2dPoolBall*>(
            Sim::findObject(Con::evaluatef("return PoolTable.ballName(%d);", i))));
      gPoolFrame.inPlay = true;
      RuxPoolLinks::install();
      m2dOnlinePump::install([](m2dSceneGraph& graph) {
         if (gRuxNetManager)
            gRuxNetManager->processTickOf(graph);
      });
      return made;
   }();
   return loaded;
}

bool settled(const Table& t)
{
   for (const m2dPoolBall* ball : t.balls)
      if (!ball->isAtRest() && !ball->isPocketed())
         return false;
   return true;
}

void simulateBreak(Table& t)
{
   Con::evaluate(BreakShot);
   while (!settled(t))
      t.graph->updatePhysics(m2dSceneGraph::FixedStep, t.stats);
}

/// The shooter's packets of the break: the shot, every contact, the balls at rest, the turn.
std::vector<UserMessage> recordBreak(Table& t)
{
   auto client = std::make_unique<RecordingClient>();
   RecordingClient& recording = *client;
   RuxNetManager shooter(std::move(client));
   shooter.setMode(RuxNet::ServerMode);
   gRuxNetManager = &shooter;
   shooter.sendShot();
   simulateBreak(t);
   SimSet* all = nullptr;
   Sim::findObject("AllBalls", all);
   shooter.sendBallUpdate(RuxNet::ballUpdateOf(*all), false);
   shooter.sendTurn();
   gRuxNetManager = nullptr;
   return recording.sent;
}

void BM_RecordedBreakReplay(benchmark::State& state)
{
   Table& t = table();
   const std::vector<UserMessage> recorded = recordBreak(t);
   RuxNetManager other(nullptr);
   other.bindScriptCallbacks();
   const auto replay = [&] {
      Con::evaluate("PoolTable.rack();");
      gRuxNetManager = &other;
      other.resetStreams();
      other.setMode(RuxNet::ClientMode);
      for (const UserMessage& message : recorded)
         other.onUserMessage(message);
      while (other.getClientStream().getWaitingCount())
         t.graph->updatePhysics(m2dSceneGraph::FixedStep, t.stats);
      other.setMode(RuxNet::NoTurn);
      gRuxNetManager = nullptr;
   };
   timeAgainstReference(state, "ratio_to_simulating", 1, [&] { simulateBreak(t); }, replay);
   state.counters["packets"] = double(recorded.size());
}
BENCHMARK(BM_RecordedBreakReplay)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A lobby server and two managers seated at one of its tables, the other side replaying.
struct Match
{
   explicit Match(const std::string& transport)
      : scratch("/tmp/ruxTurn_bench." + std::to_string(::getpid()) + "." + transport)
   {
      {
         std::ofstream settings(scratch + ".settings");
         settings << "gameTransport = " << transport << "\n";
         for (const char* name : {"ann", "bob"})
            settings << "[account]\nname = " << name << "\ntoken = " << name << "-token\n";
      }
      server = std::make_unique<BenchProgram>(
         std::vector<std::string>{MORVEL_LOBBY_SERVER, "--settings", scratch + ".settings"}, scratch + ".server");
      const int port = std::atoi(server->lineAfter("lobby 127.0.0.1:").c_str());
      std::remove((scratch + ".settings").c_str());
      if (port <= 0)
         return;
      shooter = std::make_unique<RuxNetManager>(AsyncClient::create("pool", 1400, 0));
      other = std::make_unique<RuxNetManager>(AsyncClient::create("pool", 1400, 0));
      other->bindScriptCallbacks();
      ready = sitDown(*shooter->getClient(), port, "ann-token", 0) &&
              sitDown(*other->getClient(), port, "bob-token", shooter->getClient()->GetTableId(0)) &&
              pollUntil([this] { return other->isInGame() && shooter->isInGame(); });
      shooter->setMode(RuxNet::ServerMode);
      other->setMode(RuxNet::ClientMode);
   }

   bool pollUntil(const std::function<bool()>& done)
   {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!done())
      {
         shooter->getClient()->Poll();
         other->processTick();
         if (std::chrono::steady_clock::now() > deadline)
            return false;
      }
      return true;
   }
   bool sitDown(AsyncClient& client, int port, const std::string& token, int tableId)
   {
      client.BeginLobbyConnect("127.0.0.1", port, token);
      if (!pollUntil([&] { return client.GetLobbyState() == LobbyStateInLobby && (!tableId || client.GetTableCount()); }))
         return false;
      client.JoinTable(tableId, -3);
      return pollUntil([&] { return client.GetLobbyState() == LobbyStateInGame; });
   }
   /// Seconds from the shot's send to its callback on the other side.
   double shot()
   {
      shooter->resetStreams();
      other->resetStreams();
      const int heard = Con::getIntVariable("$shotsHeard");
      const auto start = std::chrono::steady_clock::now();
      shooter->sendShot();
      pollUntil([heard] { return Con::getIntVariable("$shotsHeard") > heard; });
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
   }

   std::string scratch;
   std::unique_ptr<BenchProgram> server;
   std::unique_ptr<RuxNetManager> shooter;
   std::unique_ptr<RuxNetManager> other;
   bool ready = false;
};

void BM_ShotLatencyThroughTheServer(benchmark::State& state)
{
   table();
   Con::evaluate("$shotsHeard = 0; function ruxOnShotUpdate(%angle) { $shotsHeard++; }");
   Match tcp("tcp");
   Match enet("udp");
   if (!tcp.ready || !enet.ready)
      return state.SkipWithError("the players did not sit down");
   double tcpTime = 0, enetTime = 0;
   for (auto _ : state)
   {
      tcpTime += tcp.shot();
      const double enetShot = enet.shot();
      enetTime += enetShot;
      state.SetIterationTime(enetShot);
   }
   state.counters["enet_over_tcp"] = tcpTime > 0 ? enetTime / tcpTime : 0;
}
BENCHMARK(BM_ShotLatencyThroughTheServer)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
