// Frames per second of one game window at a table online, as a ratio to the same window
// while the computer plays itself on its table screen, both measured by the program's
// own $fps::real in the same run (bench/onlineFps.cs samples them). The window logs on to
// the lobby server started beside the benchmark and plays against a second window; both
// are seated and shoot through the online scenarios' seat script
// (tests/game/process/onlineSeat.cs). Needs a display.
#include "benchProgram.h"
#include "processRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

/// The game in `folder` with a lock folder of its own, its preferences seating it as
/// `token` in `role` and then running `entry`.
void prepareWindow(const fs::path& folder, const std::string& token, const char* role, int port, const char* entry)
{
   const fs::path source(MORVEL_SOURCE_DIR);
   fs::copy(source / "game", folder, fs::copy_options::recursive);
   fs::create_directories(folder / "prefs");
   fs::create_directory(folder / "run");
   fs::permissions(folder / "run", fs::perms::owner_all);
   for (const char* script : {"onlineSeat.cs", "onlineProbes.cs"})
      fs::copy_file(source / "tests/game/process" / script, folder / script);
   fs::copy_file(source / "bench/onlineFps.cs", folder / "onlineFps.cs");
   std::ofstream prefs(folder / "prefs/prefs.cs");
   prefs << "$Seat::token = \"" << token << "\";\n$Seat::port = " << port << ";\n$Seat::role = \"" << role
         << "\";\n$Seat::shots = 1000;\n$Seat::pause = 300;\n$pref::Audio::enabled = false;\n"
         << "schedule(0, 0, exec, \"" << entry << "\");\n";
}

/// The shell line that runs the program in `folder` with its own runtime folder.
std::string runIn(const fs::path& folder)
{
   return "cd '" + folder.string() + "' && XDG_RUNTIME_DIR='" + (folder / "run").string() + "' MORVEL_SETTINGS='" +
          (folder / "no-settings.ini").string() + "' exec '" MORVEL_PROGRAM "'";
}

void BM_OnlineWindowFps(benchmark::State& state)
{
   if (!std::getenv("DISPLAY"))
   {
      state.SkipWithError("no display");
      return;
   }
   double computerFps = 0;
   double onlineFps = 0;
   for (auto _ : state)
   {
      char pattern[] = "/tmp/onlineFps_bench.XXXXXX";
      if (!::mkdtemp(pattern))
         return state.SkipWithError("no scratch folder");
      const fs::path scratch(pattern);
      {
         std::ofstream settings(scratch / "lobby.settings");
         for (const char* name : {"ann", "bob"})
            settings << "[account]\nname = " << name << "\ntoken = " << name << "-token\n";
      }
      BenchProgram server({MORVEL_LOBBY_SERVER, "--settings", (scratch / "lobby.settings").string()},
                          (scratch / "server.txt").string());
      const int port = std::atoi(server.lineAfter("lobby 127.0.0.1:").c_str());
      if (port <= 0)
         return state.SkipWithError("the lobby server did not start");
      prepareWindow(scratch / "ann", "ann-token", "create", port, "onlineFps.cs");
      prepareWindow(scratch / "bob", "bob-token", "join", port, "onlineSeat.cs");
      BenchProgram other({"/bin/sh", "-c", runIn(scratch / "bob")}, (scratch / "bob.txt").string(), true);
      benchProcess::Times times;
      const bool measured = benchProcess::run({"/bin/sh", "-c", runIn(scratch / "ann").c_str(), nullptr},
                                              scratch.string(), &times);
      std::ifstream log(scratch / "ann/console.log");
      for (std::string line; std::getline(log, line);)
         if (line.rfind("fps: ", 0) == 0)
            std::istringstream(line.substr(5)) >> computerFps >> onlineFps;
      std::error_code ignored;
      fs::remove_all(scratch, ignored);
      if (!measured || computerFps <= 0)
         return state.SkipWithError("the measured window did not report");
   }
   state.counters["computer_fps"] = computerFps;
   state.counters["online_fps"] = onlineFps;
   state.counters["online_over_computer"] = onlineFps / computerFps;
}
BENCHMARK(BM_OnlineWindowFps)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
