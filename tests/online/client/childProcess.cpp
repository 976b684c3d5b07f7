/*
 * Runs a helper program for a test as a child process, with its standard input and output on
 * pipes, and talks to it line by line. start makes the pipes and spawns the child, and readOutput
 * cuts what arrives into lines that waitForLine, command and port search. waitForLine and command
 * wait through pumpUntil, which alternates the caller's pump with short reads until a condition
 * holds or time runs out. LobbyServerProcess adds a temporary settings folder, the wait for
 * "ready" and the reading of answers.
 */
#include "childProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvel::test
{
namespace
{
constexpr auto TimeOut = std::chrono::seconds(20);
}

ChildProcess::~ChildProcess()
{
   if (mPid > 0)
      stop();
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::string& directory,
                         const std::vector<std::string>& environment)
{
   int input[2], output[2];
   // Close-on-exec keeps the parent's pipe ends out of the child. Were the child to hold the write
   // end of its own input, closing that input in stop would never read as end of file. The copies
   // made by adddup2 lack the flag, so they survive.
   if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
      return false;
   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
   posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
   if (!directory.empty())
      posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
   std::vector<char*> arguments;
   for (const std::string& argument : argv)
      arguments.push_back(const_cast<char*>(argument.c_str()));
   arguments.push_back(nullptr);
   // The added entries come first: a name found twice reads as its first entry.
   std::vector<char*> variables;
   for (const std::string& added : environment)
      variables.push_back(const_cast<char*>(added.c_str()));
   for (char** inherited = environ; *inherited; ++inherited)
      variables.push_back(*inherited);
   variables.push_back(nullptr);
   // The first argument is used as a path, with no search through PATH. Both arrays only point
   // into the caller's strings, which must live until this returns.
   const int spawned = posix_spawn(&mPid, arguments[0], &actions, nullptr, arguments.data(), variables.data());
   // The parent also drops the child's two ends below. If it kept the output's write end, reading
   // would never report that the child had ended.
   posix_spawn_file_actions_destroy(&actions);
   ::close(input[0]);
   ::close(output[1]);
   mInput = input[1];
   mOutput = output[0];
   // The pid is unspecified after a failed spawn; -1 keeps stop and the destructor from waiting on
   // it.
   if (spawned != 0)
      mPid = -1;
   return spawned == 0;
}

bool ChildProcess::writeLine(const std::string& line)
{
   const std::string framed = line + "\n";
   return mInput >= 0 && ::write(mInput, framed.data(), framed.size()) == ssize_t(framed.size());
}

bool ChildProcess::waitForLine(const std::string& line, const Pump& pump)
{
   // Only a match moves mNextLine, to just past it: with a, b, a printed, waiting for b and then a
   // finds the third line. A wait that fails leaves the position alone.
   return pumpUntil(
      [&] {
         for (size_t i = mNextLine; i < mLines.size(); ++i)
            if (mLines[i] == line)
            {
               mNextLine = i + 1;
               return true;
            }
         return false;
      },
      pump);
}

bool ChildProcess::pumpUntil(const std::function<bool()>& done, const Pump& pump)
{
   const auto deadline = std::chrono::steady_clock::now() + TimeOut;
   // The condition is tested before the clock, so lines read earlier satisfy it at once.
   while (!done())
   {
      // A server that ended prints nothing more.
      if (std::chrono::steady_clock::now() > deadline || mOutput < 0)
         return false;
      if (pump)
         pump();
      readOutput(1);
   }
   return true;
}

void ChildProcess::readOutput(int waitMs)
{
   pollfd ready{mOutput, POLLIN, 0};
   if (mOutput < 0 || ::poll(&ready, 1, waitMs) <= 0)
      return;
   char bytes[4096];
   const ssize_t count = ::read(mOutput, bytes, sizeof(bytes));
   // Zero means end of output. Closing here lets pumpUntil give up early instead of waiting out
   // the time.
   if (count <= 0)
   {
      ::close(mOutput);
      mOutput = -1;
      return;
   }
   mPartial.append(bytes, size_t(count));
   // A read can end in the middle of a line: "rea" followed by "dy\nlob" yields "ready" and keeps
   // "lob" for the next read.
   for (size_t newline; (newline = mPartial.find('\n')) != std::string::npos;)
   {
      mLines.push_back(mPartial.substr(0, newline));
      mPartial.erase(0, newline + 1);
   }
}

int ChildProcess::stop()
{
   if (mPid <= 0)
      return -1;
   ::close(mInput);
   mInput = -1;
   int status = 0;
   const auto deadline = std::chrono::steady_clock::now() + TimeOut;
   pid_t ended = 0;
   // Output is read during the wait because a child blocked on a full pipe could not reach its
   // exit.
   while ((ended = ::waitpid(mPid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      readOutput(10);
   if (ended != mPid)
   {
      ::kill(mPid, SIGKILL);
      ::waitpid(mPid, &status, 0);
      status = -1;
   }
   else
      status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   mPid = -1;
   if (mOutput >= 0)
      ::close(mOutput);
   mOutput = -1;
   return status;
}

bool LobbyServerProcess::start(const std::vector<std::string>& arguments, const std::string& directory)
{
   std::vector<std::string> argv{MORVEL_LOBBY_SERVER};
   argv.insert(argv.end(), arguments.begin(), arguments.end());
   return ChildProcess::start(argv, directory) && waitForLine("ready");
}

bool LobbyServerProcess::startWithAccounts(const std::vector<Account>& accounts,
                                           const std::vector<std::string>& settingsLines)
{
   char folder[] = "/tmp/morvel-lobby-XXXXXX";
   // mkdtemp writes the chosen name over the X's, so this must be a writable array.
   if (!::mkdtemp(folder))
      return false;
   mSettingsFolder = folder;
   std::ofstream settings(mSettingsFolder + "/lobby.settings");
   for (const std::string& line : settingsLines)
      settings << line << "\n";
   for (const Account& account : accounts)
   {
      settings << "[account]\nname = " << account.name << "\ntoken = " << account.token << "\n";
      if (!account.avatar.empty())
         settings << "avatar = " << account.avatar << "\nnumber = " << account.number << "\n";
   }
   // Closing flushes the file before the server opens it.
   settings.close();
   return start({"--settings", "lobby.settings"}, mSettingsFolder);
}

LobbyServerProcess::~LobbyServerProcess()
{
   // The server ends before its folder goes; the base destructor would stop it only afterwards.
   stop();
   if (!mSettingsFolder.empty())
   {
      std::error_code ignored;
      std::filesystem::remove_all(mSettingsFolder, ignored);
   }
}

int LobbyServerProcess::port(const std::string& service) const
{
   // The space after the name keeps "game" from matching the line of "gameUdp".
   const std::string prefix = service + " 127.0.0.1:";
   for (const std::string& line : lines())
      if (line.compare(0, prefix.size(), prefix) == 0)
         return std::stoi(line.substr(prefix.size()));
   return 0;
}

bool LobbyServerProcess::command(const std::string& line, const Pump& pump)
{
   if (!writeLine(line))
      return false;
   bool ok = false;
   const bool answered = pumpUntil(
      [&] {
         // Answers have their own position, so lines that waitForLine passed are still looked at
         // here. Lines that are no answer are skipped.
         for (; mNextAnswer < lines().size(); ++mNextAnswer)
         {
            const std::string& printed = lines()[mNextAnswer];
            if (printed == "ok" || printed.compare(0, 7, "error: ") == 0)
            {
               ok = printed == "ok";
               ++mNextAnswer;
               return true;
            }
         }
         return false;
      },
      pump);
   return answered && ok;
}
}
