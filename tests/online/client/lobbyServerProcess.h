#pragma once
// The lobby server program, started by a test: its printed ports, its fault script (one
// line at a time, each answered) and the lines it prints about its peers. Waits are bounded;
// while waiting, a pump (the client's poll) runs between reads.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace morvel::test
{
class LobbyServerProcess
{
public:
   using Pump = std::function<void()>;

   LobbyServerProcess() = default;
   ~LobbyServerProcess();
   LobbyServerProcess(const LobbyServerProcess&) = delete;
   LobbyServerProcess& operator=(const LobbyServerProcess&) = delete;

   /// Starts the program (with the arguments, in the directory when one is given) and reads
   /// the address of each service; false when it does not print them all and "ready".
   bool start(const std::vector<std::string>& arguments = {}, const std::string& directory = {});
   /// The port the server printed for a service ("lobby", ..., "gameUdp"), 0 if none.
   int port(const std::string& service) const;

   /// Sends one fault-script line; true when the server answers "ok".
   bool command(const std::string& line, const Pump& pump = {});
   /// Waits for a printed line equal to `line`, after the last one waited for.
   bool waitForLine(const std::string& line, const Pump& pump = {});
   /// Pumps until `done` holds or the time runs out; false on time-out.
   bool pumpUntil(const std::function<bool()>& done, const Pump& pump = {});

   /// Closes the server's standard input and waits for it to end: its exit status, or -1
   /// when it did not end in time (it is then killed).
   int stop();

   /// Every line the server printed so far.
   const std::vector<std::string>& lines() const { return mLines; }

private:
   /// Takes what the server printed, waiting up to `waitMs` for it.
   void readOutput(int waitMs);

   pid_t mPid = -1;
   int mInput = -1;
   int mOutput = -1;
   std::string mPartial;
   std::vector<std::string> mLines;
   size_t mNextLine = 0;   ///< where waitForLine looks from
   size_t mNextAnswer = 0; ///< where command looks for its answer from
};
}
