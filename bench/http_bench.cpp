// Fetching a 10 MB chunked body from a loopback server through a script HTTP object (the
// script counting lines in its onLine), against Python's http.client reading the same body
// from the same server line by line, in the same run. The counter ratio_to_python is our
// lines per second over Python's (1 = as fast). Both sides are timed on the wall clock from
// the request to the last line, as a script waiting for a page sees it; the server is a
// thread of this program that sends the prepared response.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "harness/loopbackClient.h"
#include "harness/tcpEventGame.h"
#include "platform/platformNet.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace
{
constexpr size_t BodySize = 10 * 1024 * 1024;

/// Text lines of varied length in chunks of varied size, as a page of listings.
std::string chunkedResponse(size_t* lineCount)
{
   std::string body;
   *lineCount = 0;
   for (U32 i = 0; body.size() < BodySize; i++, ++*lineCount)
      body += "table " + std::to_string(i * 7919 % 100003) + " players " + std::to_string(i % 7) + " name " +
              std::string(i % 41, 'a' + char(i % 26)) + "\r\n";
   std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
   char size[16];
   for (size_t at = 0, chunk = 0; at < body.size(); at += chunk)
   {
      chunk = std::min(body.size() - at, size_t(2000 + at * 31 % 14000));
      std::snprintf(size, sizeof(size), "%zx\r\n", chunk);
      response += size + body.substr(at, chunk) + "\r\n";
   }
   return response + "0\r\n\r\n";
}

/// Answers every connection's request with the same response, then closes it.
class LoopbackServer
{
public:
   explicit LoopbackServer(std::string response)
      : mResponse(std::move(response)), mListener(morvel::test::openLoopbackListener(&mPort, false)),
        mThread([this] { serve(); })
   {
   }
   ~LoopbackServer()
   {
      mStopping = true;
      ::shutdown(mListener, SHUT_RDWR);
      mThread.join();
      ::close(mListener);
   }
   int port() const { return mPort; }

private:
   void serve()
   {
      while (!mStopping)
      {
         const int connection = ::accept(mListener, nullptr, nullptr);
         if (connection < 0)
            continue;
         std::string request;
         char buffer[4096];
         ssize_t n;
         while (request.find("\r\n\r\n") == std::string::npos && (n = ::recv(connection, buffer, sizeof(buffer), 0)) > 0)
            request.append(buffer, size_t(n));
         for (size_t sent = 0; sent < mResponse.size() && (n = ::send(connection, mResponse.data() + sent,
                                                                       mResponse.size() - sent, MSG_NOSIGNAL)) > 0;)
            sent += size_t(n);
         ::close(connection);
      }
   }

   std::string mResponse;
   int mPort = 0;
   int mListener;
   std::atomic<bool> mStopping{false};
   std::thread mThread;
};

double wallSeconds()
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Seconds the HTTP object takes to hear the whole body; `lines` gets what the script counted.
double fetchWithHttpObject(int port, size_t* lines)
{
   Con::evaluate("$benchLines = 0; $benchDone = false;");
   const double start = wallSeconds();
   Con::evaluatef("Bench.get(\"127.0.0.1:%d\", \"/tables\");", port);
   while (!Con::getBoolVariable("$benchDone"))
      Net::process();
   const double seconds = wallSeconds() - start;
   *lines = size_t(Con::getIntVariable("$benchLines"));
   return seconds;
}

/// Seconds Python's http.client takes for the same, as it measures them itself.
double fetchWithPython(int port, size_t* lines)
{
   const std::string command =
      "python3 -c '\n"
      "import http.client, sys, time\n"
      "start = time.perf_counter()\n"
      "connection = http.client.HTTPConnection(\"127.0.0.1\", " + std::to_string(port) + ")\n"
      "connection.request(\"GET\", \"/tables\")\n"
      "lines = sum(1 for line in connection.getresponse())\n"
      "print(time.perf_counter() - start, lines)\n'";
   FILE* python = ::popen(command.c_str(), "r");
   double seconds = 0;
   unsigned long count = 0;
   if (!python || std::fscanf(python, "%lf %lu", &seconds, &count) != 2)
      seconds = 0;
   if (python)
      ::pclose(python);
   *lines = count;
   return seconds;
}

void BM_HttpChunkedLines(benchmark::State& state)
{
   morvel::test::startConsole();
   Sim::init();
   morvel::test::TCPEventGame game;
   Con::evaluate("function Bench::onLine(%this, %line) { $benchLines++; }"
                 "function Bench::onDisconnect(%this) { $benchDone = true; }"
                 "new HTTPObject(Bench);");
   size_t expectedLines = 0;
   LoopbackServer server(chunkedResponse(&expectedLines));

   double ourTime = 0, pythonTime = 0;
   size_t ourLines = 0, pythonLines = 0;
   for (auto _ : state)
   {
      const double ours = fetchWithHttpObject(server.port(), &ourLines);
      pythonTime += fetchWithPython(server.port(), &pythonLines);
      ourTime += ours;
      state.SetIterationTime(ours);
   }
   if (ourLines != expectedLines || pythonLines != expectedLines)
      state.SkipWithError("a fetch did not hear every line");
   state.SetItemsProcessed(int64_t(state.iterations() * expectedLines));
   state.counters["ratio_to_python"] = ourTime > 0 ? pythonTime / ourTime : 0;
   Sim::shutdown();
   Net::shutdown();
}
} // namespace

BENCHMARK(BM_HttpChunkedLines)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);
