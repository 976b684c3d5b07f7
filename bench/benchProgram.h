#pragma once
// A program a benchmark starts beside itself: its standard input is a pipe (closing it
// stops programs that serve until their input closes; others are ended with a signal)
// and its output goes to a file, so that it never waits for a reader.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class Program
{
public:
   /// `endBySignal`: the program does not watch its input; it gets SIGTERM at the end.
   Program(std::vector<std::string> words, const std::string& outputPath, bool endBySignal = false)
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
   ~Program()
   {
      ::close(mInput);
      if (mPid > 0 && mEndBySignal)
         ::kill(mPid, SIGTERM);
      if (mPid > 0)
         ::waitpid(mPid, nullptr, 0);
      std::remove(mOutputPath.c_str());
   }
   Program(const Program&) = delete;
   Program& operator=(const Program&) = delete;

   /// The first line of its output that starts with `prefix`, without it (waits up to 10 s).
   std::string lineAfter(const std::string& prefix) const
   {
      for (int attempt = 0; attempt < 1000 && mPid > 0; ++attempt)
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
   bool mEndBySignal;
   pid_t mPid = -1;
   int mInput = -1;
};
