// Runs one script file with the console and the object model, without the game:
//   script_runner [--mode source|exec|pbc] [--copy-from DIR] [--expect FILE] [--call FUNCTION] script.cs
// Console output goes to stdout and to "console.log" in the working directory. Events
// scheduled by the script run on virtual time after the file has run.
//
// Modes: source compiles the file's text in memory and runs it; exec runs it with exec() from source;
// pbc compiles it to a ".pbc" with compile() and runs that with exec().
// --copy-from (which may be given more than once) copies every ".cs" file of DIR into
// "scripts/" below the working directory first, so compiled files never land in the source tree; the script name
// is then taken relative to that folder. --expect compares the output with a
// file of expected lines and exits non-zero on a difference. --call calls a function of no
// arguments once the file has run and prints "FUNCTION() = result".
#include "console/console.h"
#include "console/script/consoleExec.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "math/mathTypes.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> gLines;
std::string gHidden[3];

/// The runner's own messages about loading the top-level file are not script output.
bool isLoaderMessage(const std::string& line)
{
   for (const std::string& hidden : gHidden)
      if (line == hidden)
         return true;
   return false;
}

void consume(U32, const char* text)
{
   std::string message(text);
   size_t start = 0;
   for (;;)
   {
      size_t end = message.find('\n', start);
      std::string line = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!isLoaderMessage(line))
      {
         gLines.push_back(line);
         std::printf("%s\n", line.c_str());
      }
      if (end == std::string::npos)
         break;
      start = end + 1;
   }
}

std::string readText(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   std::stringstream text;
   text << in.rdbuf();
   return text.str();
}

std::vector<std::string> splitLines(const std::string& text)
{
   std::vector<std::string> lines;
   std::stringstream in(text);
   std::string line;
   while (std::getline(in, line))
   {
      if (!line.empty() && line.back() == '\r')
         line.pop_back();
      lines.push_back(line);
   }
   return lines;
}

/// Copies the ".cs" files of a directory into the folder "scripts" of the working
/// directory (compiled files are written beside scripts, and only below a folder).
void copyScripts(const std::string& from)
{
   namespace fs = std::filesystem;
   fs::create_directories("scripts");
   for (const fs::directory_entry& entry : fs::directory_iterator(from))
      if (entry.path().extension() == ".cs")
         fs::copy_file(entry.path(), fs::path("scripts") / entry.path().filename(),
                       fs::copy_options::overwrite_existing);
}

int compareWith(const std::string& expectedPath)
{
   std::vector<std::string> expected = splitLines(readText(expectedPath));
   size_t count = std::max(expected.size(), gLines.size());
   for (size_t i = 0; i < count; i++)
   {
      const char* want = i < expected.size() ? expected[i].c_str() : "<nothing>";
      const char* got = i < gLines.size() ? gLines[i].c_str() : "<nothing>";
      if (std::strcmp(want, got) != 0)
      {
         std::fprintf(stderr, "line %zu differs\n  expected: %s\n  got:      %s\n", i + 1, want, got);
         return 1;
      }
   }
   return 0;
}
}

int main(int argc, char** argv)
{
   std::string mode = "source", expect, call, script;
   std::vector<std::string> copyFrom;
   for (int i = 1; i < argc; i++)
   {
      std::string arg = argv[i];
      if (arg == "--mode" && i + 1 < argc)
         mode = argv[++i];
      else if (arg == "--expect" && i + 1 < argc)
         expect = argv[++i];
      else if (arg == "--call" && i + 1 < argc)
         call = argv[++i];
      else if (arg == "--copy-from" && i + 1 < argc)
         copyFrom.push_back(argv[++i]);
      else
         script = arg;
   }
   if (script.empty() || (mode != "source" && mode != "exec" && mode != "pbc"))
   {
      std::fprintf(stderr, "usage: script_runner [--mode source|exec|pbc] [--copy-from DIR] [--expect FILE] [--call FUNCTION] script.cs\n");
      return 2;
   }
   if (!copyFrom.empty())
   {
      for (const std::string& from : copyFrom)
         copyScripts(from);
      script = "scripts/" + script;
   }

   StringTableClass::create();
   Con::registerBasicTypes();
   // The game's scripts set points on their datablocks.
   Math::registerConsoleTypes();
   ResourceManager::create();
   Con::init();
   Sim::init();
   Con::addConsumer(consume);
   Con::setLogMode(Con::LogKeepOpen);

   gHidden[0] = "Compiling " + script + "...";
   gHidden[1] = "Loading compiled script " + script + ".";
   gHidden[2] = "Executing " + script + ".";
   if (mode == "source")
   {
      // Run like exec runs a compiled file, without exec's file handling.
      std::string text = readText(script);
      Con::runScriptText(StringTable->insert(script.c_str()), text.c_str(), false, -1);
   }
   else
   {
      if (mode == "exec")
         Con::setBoolVariable("$Pref::ignorePBCs", true);
      else
         Con::executef(2, "compile", script.c_str());
      Con::executef(2, "exec", script.c_str());
   }

   if (!call.empty())
      Con::printf("%s() = %s", call.c_str(), Con::executef(1, call.c_str()));

   // Scheduled events run on virtual time, as the main loop would run them.
   Sim::advanceTime(60000);

   Con::setLogMode(Con::LogOff);
   Con::removeConsumer(consume);
   Sim::shutdown();
   Con::shutdown();
   ResourceManager::destroy();
   return expect.empty() ? 0 : compareWith(expect);
}
