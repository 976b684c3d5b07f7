#pragma once
// Runs a program to its end from the benchmarks, in a folder, with no input and its
// output dropped, and measures its wall time and processor time (user and system).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace benchProcess
{
struct Times
{
   double wallSeconds = 0;
   double processorSeconds = 0;
};

/// Runs argv (null-terminated) in `folder`; false when it did not start or failed.
inline bool run(const std::vector<const char*>& argv, const std::string& folder, Times* times)
{
   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   for (int fd = 0; fd <= 2; fd++)
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
   posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
   const auto start = std::chrono::steady_clock::now();
   pid_t child;
   const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
   posix_spawn_file_actions_destroy(&actions);
   if (spawned != 0)
      return false;
   int status = 0;
   rusage usage{};
   if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return false;
   times->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
   times->processorSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
   return true;
}
} // namespace benchProcess
