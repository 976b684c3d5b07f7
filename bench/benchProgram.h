#pragma once
// A program a benchmark starts beside itself (a server, a reference written in Python): its
// standard input takes lines (closing it stops the program; one that does not watch its
// input is ended with a signal) and its output goes to a file, so that it never waits for
// a reader.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

class BenchProgram
{
public:
   /// `endBySignal`: the program does not watch its input; it gets SIGTERM at the end.
   BenchProgram(std::vector<std::string> words, const std::string& outputPath, bool endBySignal = false)
      : mOutputPath(outputPath), mEndBySignal(endBySignal)
   {
      int input[2];
      if (::pipe2(input, O_CLOEXEC) != 0)
         return;
      const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
      posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
      std::vector<char*> argv;
      for (std::string& word : words)
         argv.push_back(word.data());
      argv.push_back(nullptr);
      if (posix_spawnp(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
         mPid = -1;
      posix_spawn_file_actions_destroy(&actions);
      ::close(input[0]);
      ::close(output);
      mInput = input[1];
   }
   ~BenchProgram()
   {
      ::close(mInput);
      if (mPid > 0 && mEndBySignal)
         ::kill(mPid, SIGTERM);
      if (mPid > 0)
         ::waitpid(mPid, nullptr, 0);
      std::remove(mOutputPath.c_str());
   }
   BenchProgram(const BenchProgram&) = delete;
   BenchProgram& operator=(const BenchProgram&) = delete;

   /// Writes one line to its standard input.
   bool writeLine(const std::string& line)
   {
      const std::string framed = line + "\n";
      return mPid > 0 && ::write(mInput, framed.data(), framed.size()) == ssize_t(framed.size());
   }

   /// The first line of its output that starts with `prefix`, without it; "" when none
   /// came within `waitSeconds`.
   std::string lineAfter(const std::string& prefix, int waitSeconds = 10) const
   {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
      while (mPid > 0 && std::chrono::steady_clock::now() < deadline)
      {
         std::ifstream output(mOutputPath);
         for (std::string line; std::getline(output, line);)
            if (line.compare(0, prefix.size(), prefix) == 0 && output.good())
               return line.substr(prefix.size());
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return {};
   }

private:
   std::string mOutputPath;
   pid_t mPid = -1;
   int mInput = -1;
   bool mEndBySignal = false;
};
