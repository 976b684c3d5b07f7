// Remote commands on an in-process connection pair: each iteration sends six commands
// of five mixed arguments (a name, a tagged format, a number, an empty text and a
// sentence), which are coded, carried in one packet, expanded at the other end and call an
// empty serverCmd function there; the peer's acknowledgement is read back. The reference
// calls the same script function directly with the same arguments as they arrive, in the
// same run, so the ratio is what going through the connection costs.
#include "console/console.h"
#include "game/net/remoteCommandEvent.h"
#include "harness/consoleStartup.h"
#include "harness/testNetConnection.h"
#include "sim/netStringTable.h"

#include "sameRunRatio.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int CommandsPerPacket = 6;

std::string tag(const char* text)
{
   return std::string(1, NetStringTable::TagMarker) + std::to_string(gNetStringTable->addString(text));
}

void BM_RemoteCommands(benchmark::State& state)
{
   morvel::test::startObjectModel();
   morvel::test::LocalConnectionPair pair;
   const std::string command = tag("Bench");
   const std::string format = tag("%1 scored %2 points");
   const char* sent[] = {command.c_str(), "Ann", format.c_str(), "17", "", "well played, see you next round"};
   const std::string clientId = std::to_string(pair.server->getId());
   const std::string expanded = format + " 17 scored  points";
   const char* called[] = {"serverCmdBench", clientId.c_str(), "Ann", expanded.c_str(), "17", "",
                           "well played, see you next round"};

   const auto viaConnection = [&] {
      for (int i = 0; i < CommandsPerPacket; i++)
         RemoteCommandEvent::sendRemoteCommand(pair.client, 6, sent);
      pair.client->trySendPacket(true);
      pair.server->sendAckPacket();
   };
   const auto direct = [&] {
      for (int i = 0; i < CommandsPerPacket; i++)
         Con::execute(7, called);
   };

   // Once with a function that counts and checks what arrives: all of them, in one packet.
   const std::string counting = "function serverCmdBench(%client, %a, %b, %c, %d, %e) { if (%b $= \"" + expanded +
                                "\" && %e $= \"well played, see you next round\") $benchCalls++; }";
   Con::evaluate(counting.c_str());
   Con::setVariable("benchCalls", "0");
   viaConnection();
   if (Con::getIntVariable("benchCalls") != CommandsPerPacket)
   {
      state.SkipWithError("the commands did not arrive as sent");
      return;
   }
   Con::evaluate("function serverCmdBench(%client, %a, %b, %c, %d, %e) {}");

   timeAgainstReference(state, "direct_call_ratio", CommandsPerPacket, direct, viaConnection);
}
BENCHMARK(BM_RemoteCommands)->UseManualTime();
} // namespace

BENCHMARK_MAIN();
