// The tests' fake master server on a loopback UDP port, for programs in other processes:
//   fakeMaster PORT SERVER_PORT...
// lists the servers 127.0.0.1:SERVER_PORT in one list packet, prints "master ready" once
// its port is open, "heartbeat from PORT" per heartbeat and "info from PORT: GAME_TYPE
// PLAYERS/MAX" per information answer, and runs until it is killed (or ten minutes).
#include "harness/fakeMasterServer.h"
#include "harness/loopbackUdp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using morvel::test::FakeMasterServer;

namespace
{
/// "GAME_TYPE PLAYERS/MAX" of an information answer (short texts, then the numbers).
std::string describeInfo(const std::vector<uint8_t>& answer)
{
   size_t at = 6;
   auto text = [&] {
      std::string out;
      if (at < answer.size())
      {
         const size_t length = answer[at++];
         out.assign(answer.begin() + long(at), answer.begin() + long(std::min(at + length, answer.size())));
         at += length;
      }
      return out;
   };
   const std::string gameType = text();
   text();   // mission type
   // max players, region (4), version (4), status, bots, processor speed (4), players
   if (at + 16 > answer.size())
      return gameType + " (cut short)";
   return gameType + " " + std::to_string(answer[at + 15]) + "/" + std::to_string(answer[at]);
}
} // namespace

int main(int argc, char** argv)
{
   if (argc < 2)
   {
      std::fprintf(stderr, "usage: fakeMaster PORT SERVER_PORT...\n");
      return 2;
   }
   FakeMasterServer master;
   master.packets.resize(1);
   for (int i = 2; i < argc; i++)
      master.packets[0].push_back({{127, 0, 0, 1}, uint16_t(std::atoi(argv[i]))});

   const int sock = morvel::test::openLoopbackPort(std::atoi(argv[1]), "fakeMaster");
   std::printf("master ready\n");
   std::fflush(stdout);

   const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(10);
   while (std::chrono::steady_clock::now() < end)
   {
      pollfd poller = {sock, POLLIN, 0};
      if (poll(&poller, 1, 1000) <= 0)
         continue;
      uint8_t buffer[1500];
      sockaddr_in from = {};
      socklen_t fromLength = sizeof(from);
      const ssize_t length =
         recvfrom(sock, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (length <= 0)
         continue;
      const std::vector<uint8_t> datagram(buffer, buffer + length);
      const size_t heartbeats = master.heartbeats.size(), infos = master.infoAnswers.size();
      for (const std::vector<uint8_t>& reply : master.answer(datagram))
         sendto(sock, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from), sizeof(from));
      if (master.heartbeats.size() > heartbeats)
         std::printf("heartbeat from %d\n", ntohs(from.sin_port));
      if (master.infoAnswers.size() > infos)
         std::printf("info from %d: %s\n", ntohs(from.sin_port), describeInfo(master.infoAnswers.back()).c_str());
      std::fflush(stdout);
   }
   return 0;
}
