// Bytes from a network peer, over loopback, to the telnet console (login, line editing,
// the password check, typed lines) or, after logging in, to the telnet debugger as
// command lines. The first byte picks the service. Debugger lines that evaluate script
// are left out: a script may loop for ever, which is its right.
#include "console/console.h"
#include "console/telnet/loginGuard.h"
#include "console/telnet/telnetConsole.h"
#include "console/telnet/telnetDebugger.h"
#include "harness/consoleStartup.h"
#include "harness/loopbackClient.h"

#include <cstdint>
#include <string>

namespace
{
int gConsolePort = -1;
int gDebuggerPort = -1;

void start()
{
   morvel::test::startConsole();
   Con::setBoolVariable("Con::logBufferEnabled", false);
   Con::setVariable("$Pref::Net::BindAddress", "127.0.0.1");
   // Every input may fail a password: waiting after each would stall the run.
   LoginGuard::setFirstDelay(0);
   TelnetConsole::create();
   TelnetDebugger::create();
   for (int tries = 0; tries < 5 && !TelConsole->isListening(); tries++)
   {
      gConsolePort = morvel::test::freeLoopbackPort();
      TelConsole->setParameters(gConsolePort, "secret", "watch", true);
   }
   for (int tries = 0; tries < 5 && !TelDebugger->isListening(); tries++)
   {
      gDebuggerPort = morvel::test::freeLoopbackPort();
      TelDebugger->setParameters(gDebuggerPort, "pw", false);
   }
}

/// The input without debugger lines that mention EVAL.
std::string withoutEvaluation(const std::string& input)
{
   std::string kept;
   for (size_t start = 0; start < input.size();)
   {
      size_t end = input.find('\n', start);
      end = end == std::string::npos ? input.size() : end + 1;
      const std::string line = input.substr(start, end - start);
      if (line.find("EVAL") == std::string::npos)
         kept += line;
      start = end;
   }
   return kept;
}

void pumpAll()
{
   TelConsole->process();
   TelDebugger->process();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      start();
   }
   if (size == 0)
      return 0;
   const bool debugger = data[0] & 1;
   std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
   morvel::test::LoopbackClient client;
   if (!client.connect(debugger ? gDebuggerPort : gConsolePort))
      return 0;
   client.send(debugger ? "pw\n" + withoutEvaluation(input) : input);
   // The console reads a chunk per client and frame; the debugger all that is there.
   for (size_t pass = 0; pass < input.size() / TelnetConsole::ReceiveChunk + 3; ++pass)
      pumpAll();
   client.drain(pumpAll, 0);
   client.close();
   for (int pass = 0; pass < 3; ++pass)
      pumpAll();
   return 0;
}
