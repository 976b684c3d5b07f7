// Ping and info answers a second from the program as a server (tests/game/process/
// serverQuery.cs), under a loopback load generator that keeps 64 queries in flight, half
// pings and half info queries; against a minimal UDP responder in Python
// (bench/udpResponder.py) answering the same queries with the same bytes under the same
// load, in the same run. Both are programs of their own, so the time is wall-clock time.
// The counter ratio_to_python is the program's answers a second over Python's (1 = as fast).
#include "benchProgram.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace
{
constexpr int AnswersPerRun = 20000;
constexpr int InFlight = 64;
constexpr uint8_t PingQuery = 14, InfoQuery = 18;

using Clock = std::chrono::steady_clock;

/// A UDP socket connected to a responder on loopback.
class Querier
{
public:
   explicit Querier(int port)
   {
      mSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      sockaddr_in address = {};
      address.sin_family = AF_INET;
      address.sin_port = htons(uint16_t(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
   }
   ~Querier() { ::close(mSocket); }
   Querier(const Querier&) = delete;
   Querier& operator=(const Querier&) = delete;

   void send(uint8_t type)
   {
      const uint32_t key = mKey++;
      const uint8_t query[6] = {type, 0, uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
      ::send(mSocket, query, sizeof(query), 0);
   }
   /// The next answer (empty after `timeoutMs` without one).
   std::vector<uint8_t> receive(int timeoutMs)
   {
      pollfd poller = {mSocket, POLLIN, 0};
      if (::poll(&poller, 1, timeoutMs) <= 0)
         return {};
      uint8_t buffer[1500];
      const ssize_t length = ::recv(mSocket, buffer, sizeof(buffer), 0);
      return length > 0 ? std::vector<uint8_t>(buffer, buffer + length) : std::vector<uint8_t>{};
   }

private:
   int mSocket = -1;
   uint32_t mKey = 1;
};

/// The body (after the header) of the responder's answer to one query.
std::string answerBodyHex(int port, uint8_t type)
{
   Querier querier(port);
   for (int attempt = 0; attempt < 50; attempt++)
   {
      querier.send(type);
      const std::vector<uint8_t> answer = querier.receive(100);
      if (answer.size() > 6)
      {
         std::string hex;
         char digits[3];
         for (size_t i = 6; i < answer.size(); i++)
         {
            std::snprintf(digits, sizeof(digits), "%02x", answer[i]);
            hex += digits;
         }
         return hex;
      }
   }
   return {};
}

/// Seconds for AnswersPerRun answers with InFlight queries kept in flight (a query
/// without an answer for 100 ms is given up and replaced); 0 when the responder stopped.
double timeAnswers(int port)
{
   Querier querier(port);
   const Clock::time_point start = Clock::now();
   int sent = 0, answered = 0;
   auto sendOne = [&] { querier.send(sent++ % 2 ? InfoQuery : PingQuery); };
   for (int i = 0; i < InFlight; i++)
      sendOne();
   int silences = 0;
   while (answered < AnswersPerRun)
   {
      const std::vector<uint8_t> answer = querier.receive(100);
      if (answer.empty())
      {
         if (++silences > 20)
            return 0;
         for (int i = 0; i < InFlight; i++)
            sendOne();
         continue;
      }
      silences = 0;
      answered++;
      sendOne();
   }
   return std::chrono::duration<double>(Clock::now() - start).count();
}

int freeUdpPort()
{
   const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
   sockaddr_in address = {};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   socklen_t length = sizeof(address);
   ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
   ::close(sock);
   return ntohs(address.sin_port);
}

/// A directory of its own for the program (where it leaves its console.log), entered
/// while this lives.
struct ScratchWorkDir
{
   ScratchWorkDir()
      : path(std::filesystem::temp_directory_path() / ("serverQueryBench" + std::to_string(::getpid()))),
        startedIn(std::filesystem::current_path())
   {
      std::filesystem::create_directories(path);
      std::filesystem::current_path(path);
   }
   ~ScratchWorkDir()
   {
      std::filesystem::current_path(startedIn);
      std::filesystem::remove_all(path);
   }
   std::filesystem::path path, startedIn;
};

void BM_QueryAnswersAgainstPython(benchmark::State& state)
{
   ScratchWorkDir workDir;
   std::filesystem::copy_file(MORVEL_SOURCE_DIR "/tests/game/process/serverQuery.cs", "serverQuery.cs");
   // The master port of the script: nobody listens there.
   const int port = freeUdpPort(), masterPort = freeUdpPort();
   BenchProgram server({MORVEL_PROGRAM, "serverQuery.cs", std::to_string(port), "server", std::to_string(masterPort)},
                       (workDir.path / "server.txt").string(), true);
   if (server.lineAfter("server ").empty())
      return state.SkipWithError("the program did not start");
   const std::string pingBody = answerBodyHex(port, PingQuery), infoBody = answerBodyHex(port, InfoQuery);
   if (pingBody.empty() || infoBody.empty())
      return state.SkipWithError("the program does not answer");
   BenchProgram python({"python3", MORVEL_SOURCE_DIR "/bench/udpResponder.py", pingBody, infoBody},
                       (workDir.path / "python.txt").string());
   const int pythonPort = std::atoi(python.lineAfter("").c_str());
   if (pythonPort <= 0)
      return state.SkipWithError("the Python responder did not start");

   double pythonSeconds = 0, ourSeconds = 0;
   for (auto _ : state)
   {
      const double reference = timeAnswers(pythonPort);
      const double ours = timeAnswers(port);
      if (reference <= 0 || ours <= 0)
         return state.SkipWithError("a responder stopped answering");
      pythonSeconds += reference;
      ourSeconds += ours;
      state.SetIterationTime(ours);
   }
   state.SetItemsProcessed(int64_t(state.iterations()) * AnswersPerRun);
   state.counters["ratio_to_python"] = ourSeconds > 0 ? pythonSeconds / ourSeconds : 0;
}
} // namespace

BENCHMARK(BM_QueryAnswersAgainstPython)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
