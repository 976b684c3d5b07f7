// The login window. (1) From the page request to ruxOnAuthenticate on the lobby server's
// login route, twenty log-ons a round, against Python's urllib fetching the same page
// twenty times in one process (timed by Python itself, so without its start-up); wall
// clock on both sides, as a player waiting for the page sees it. ratio_to_python is our
// log-ons per second over Python's fetches (1 = as fast). (2) updateLoginTexture (the
// panel drawn, turned into the texture, uploaded and drawn) against one vgxDrawBitmap of a
// 350 x 340 texture already uploaded, each with glFinish, on an 800 x 600 window.
// ratio_to_plain_gl is the plain draw's time over ours.
#include "benchWindow.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/frameAllocator.h"
#include "harness/consoleStartup.h"
#include "harness/tcpEventGame.h"
#include "online/client/childProcess.h"
#include "online/ruxNetManager.h"
#include "platform/platformNet.h"
#include "platformSDL/glBinding.h"
#include "vgx/gBitmap.h"
#include "vgx/gTexManager.h"
#include "vgx/vgx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int LogOnsPerRound = 20;

double wallSeconds()
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Seconds for the rounds' log-ons through the manager's login window.
double logOnThroughWindow(RuxNetManager& manager)
{
   const double start = wallSeconds();
   for (int i = 0; i < LogOnsPerRound; ++i)
   {
      Con::setVariable("$benchDone", "0");
      manager.showLoginWindow();
      while (!Con::getBoolVariable("$benchDone"))
      {
         Net::process();
         Sim::advanceTime(0);
      }
   }
   return wallSeconds() - start;
}

double fetchWithPython(const std::string& url)
{
   const std::string command = "python3 -c '\n"
                               "import time, urllib.request\n"
                               "start = time.perf_counter()\n"
                               "for _ in range(" + std::to_string(LogOnsPerRound) + "):\n"
                               "    urllib.request.urlopen(\"" + url + "\").read()\n"
                               "print(time.perf_counter() - start)\n'";
   FILE* python = ::popen(command.c_str(), "r");
   double seconds = 0;
   if (!python || std::fscanf(python, "%lf", &seconds) != 1)
      seconds = 0;
   if (python)
      ::pclose(python);
   return seconds;
}

void BM_LoginPageToAuthenticate(benchmark::State& state)
{
   morvel::test::startConsole();
   Sim::init();
   morvel::test::TCPEventGame game;
   morvel::test::LobbyServerProcess server;
   if (!server.startWithAccounts({{"Ann", "ann-token"}}))
   {
      state.SkipWithError("the lobby server did not start");
      return;
   }
   const std::string url = "http://127.0.0.1:" + std::to_string(server.port("login")) + "/login/Ann";
   Con::setVariable("$ruxLoginURL", url.c_str());
   Con::evaluate("function ruxOnAuthenticate(%r, %m, %h, %p, %t) { $benchDone = %r $= \"SUCCESS\"; }");
   {
      RuxNetManager manager(nullptr);
      double ours = 0, python = 0;
      for (auto _ : state)
      {
         const double round = logOnThroughWindow(manager);
         python += fetchWithPython(url + "?gameType=000000000&gameVersion=1400&pageType=login&sdkVersion=100"
                                         "&distChannel=0&lang=en&status=0");
         ours += round;
         state.SetIterationTime(round);
      }
      state.counters["ratio_to_python"] = ours > 0 ? python / ours : 0;
      state.SetItemsProcessed(int64_t(state.iterations()) * LogOnsPerRound);
   }
   server.stop();
   Sim::shutdown();
   Net::shutdown();
}

void BM_UpdateLoginTexture(benchmark::State& state)
{
   if (!std::getenv("DISPLAY"))
   {
      state.SkipWithError("no display");
      return;
   }
   morvel::test::startConsole();
   Sim::init();
   if (!FrameAllocator::isInitialized())
      FrameAllocator::init();
   if (!TextureManager::isCreated())
      TextureManager::create();
   if (!benchWindow::open("Morvel login benchmark"))
   {
      state.SkipWithError("no window");
      return;
   }
   const std::string page = "/tmp/morvel-login-bench-" + std::to_string(::getpid()) + ".html";
   std::ofstream(page) << "<title>Log on</title>";
   Con::setVariable("$ruxLoginURL", ("file://" + page).c_str());
   vgxSetClipRect(RectI(Point2I(0, 0), Point2I(benchWindow::Width, benchWindow::Height)));
   {
      RuxNetManager manager(nullptr);
      manager.showLoginWindow();
      TextureHandle plain(TextureManager::registerTexture(nullptr, new GBitmap(350, 340, false, GBitmap::RGBA),
                                                          BitmapTexture, true));
      double ours = 0, reference = 0;
      for (auto _ : state)
      {
         const auto t0 = std::chrono::steady_clock::now();
         vgxDrawBitmap(plain, Point2I(225, 160));
         glFinish();
         const auto t1 = std::chrono::steady_clock::now();
         manager.updateLoginTexture();
         glFinish();
         const auto t2 = std::chrono::steady_clock::now();
         reference += benchWindow::seconds(t0, t1);
         ours += benchWindow::seconds(t1, t2);
         state.SetIterationTime(benchWindow::seconds(t1, t2));
      }
      benchWindow::reportAgainstPlainGL(state, ours, reference);
      plain.unlock();
   }
   std::remove(page.c_str());
   benchWindow::close();
   Sim::shutdown();
}
} // namespace

BENCHMARK(BM_LoginPageToAuthenticate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UpdateLoginTexture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
