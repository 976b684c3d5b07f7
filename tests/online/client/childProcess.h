#pragma once
// A program started by a test, driven through its standard input and watched through the
// lines it prints. Waits are bounded; while waiting, a pump (the test's own client's poll)
// runs between reads.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace morvel::test
{
class ChildProcess
{
public:
   using Pump = std::function<void()>;

   ChildProcess() = default;
   ~ChildProcess();
   ChildProcess(const ChildProcess&) = delete;
   ChildProcess& operator=(const ChildProcess&) = delete;

   /// Starts the program with its arguments (in `directory` when one is given, with the
   /// "NAME=value" entries added to the environment); false when it cannot start.
   bool start(const std::vector<std::string>& argv, const std::string& directory = {},
              const std::vector<std::string>& environment = {});
   /// Writes one line to its standard input.
   bool writeLine(const std::string& line);
   /// Waits for a printed line equal to `line`, after the last one waited for.
   bool waitForLine(const std::string& line, const Pump& pump = {});
   /// Pumps until `done` holds or the time runs out; false on time-out.
   bool pumpUntil(const std::function<bool()>& done, const Pump& pump = {});
   /// Every line printed so far.
   const std::vector<std::string>& lines() const { return mLines; }
   /// Takes what the program printed, waiting up to `waitMs` for it.
   void readOutput(int waitMs);

   /// Closes its standard input and waits for it to end: its exit status, or -1 when it
   /// did not end in time (it is then killed).
   int stop();

private:
   pid_t mPid = -1;
   int mInput = -1;
   int mOutput = -1;
   std::string mPartial;
   std::vector<std::string> mLines;
   size_t mNextLine = 0; ///< where waitForLine looks from
};

/// The lobby server program: its printed ports and its fault script (one line at a time,
/// each answered).
class LobbyServerProcess : public ChildProcess
{
public:
   /// Starts the server (with the arguments, in the directory when one is given) and reads
   /// the address of each service; false when it does not print them all and "ready".
   bool start(const std::vector<std::string>& arguments = {}, const std::string& directory = {});
   /// An account the server knows: the user's name and log-on token, and what the others
   /// see of the user (the server's defaults when left empty).
   struct Account
   {
      std::string name;
      std::string token;
      std::string avatar = {};
      int number = 0;
   };
   /// Starts the server on a settings file of its own that holds these accounts, so that
   /// clients log on with their tokens, after the settings lines given ("key = value").
   bool startWithAccounts(const std::vector<Account>& accounts, const std::vector<std::string>& settingsLines = {});
   ~LobbyServerProcess();
   /// The port the server printed for a service ("lobby", ..., "gameUdp"), 0 if none.
   int port(const std::string& service) const;
   /// Sends one fault-script line; true when the server answers "ok".
   bool command(const std::string& line, const Pump& pump = {});

private:
   std::string mSettingsFolder; ///< the settings of startWithAccounts, removed at the end
   size_t mNextAnswer = 0; ///< where command looks for its answer from
};
}
