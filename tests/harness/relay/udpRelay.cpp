// A UDP relay on 127.0.0.1 between two programs, through the tests' impairment filter:
// what program A sends to the relay's port facing it goes on to program B from the
// port facing B, and back the same way, each direction with its own filter.
//   udpRelay PORT_FACING_A PORT_FACING_B PORT_OF_A PORT_OF_B SEED DROP HOLD_BACK DUPLICATE DELAY_MS [HOLD_BACK_MS]
// It prints "relay ready" once both ports are open and runs until it is killed (or for
// ten minutes at most).
#include "harness/impairmentFilter.h"
#include "harness/loopbackUdp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

using morvel::test::Impairment;
using morvel::test::ImpairmentFilter;
using morvel::test::loopbackAddress;
using morvel::test::openLoopbackPort;

namespace
{
using Clock = std::chrono::steady_clock;

long long nowMs()
{
   return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

/// One way through the relay: received on `in`, sent from `out` to `target`.
struct Direction
{
   int in;
   int out;
   sockaddr_in target;
   ImpairmentFilter filter;
};

struct Held
{
   Direction* direction;
   std::vector<unsigned char> bytes;
};
} // namespace

int main(int argc, char** argv)
{
   if (argc < 10)
   {
      std::fprintf(stderr,
                   "usage: udpRelay PORT_FACING_A PORT_FACING_B PORT_OF_A PORT_OF_B SEED DROP HOLD_BACK "
                   "DUPLICATE DELAY_MS [HOLD_BACK_MS]\n");
      return 2;
   }
   Impairment impairment;
   impairment.drop = std::atof(argv[6]);
   impairment.holdBack = std::atof(argv[7]);
   impairment.duplicate = std::atof(argv[8]);
   impairment.delayMs = uint32_t(std::atoi(argv[9]));
   if (argc > 10)
      impairment.holdBackMs = uint32_t(std::atoi(argv[10]));
   const uint32_t seed = uint32_t(std::atoi(argv[5]));

   const int facingA = openLoopbackPort(std::atoi(argv[1]), "udpRelay");
   const int facingB = openLoopbackPort(std::atoi(argv[2]), "udpRelay");
   Direction towardsB{facingA, facingB, loopbackAddress(std::atoi(argv[4])), ImpairmentFilter(impairment, seed)};
   Direction towardsA{facingB, facingA, loopbackAddress(std::atoi(argv[3])), ImpairmentFilter(impairment, seed + 1)};
   std::printf("relay ready\n");
   std::fflush(stdout);

   std::multimap<long long, Held> held;   // by release time, in arrival order
   const long long end = nowMs() + 600000;
   while (nowMs() < end)
   {
      const long long now = nowMs();
      while (!held.empty() && held.begin()->first <= now)
      {
         const Held& due = held.begin()->second;
         sendto(due.direction->out, due.bytes.data(), due.bytes.size(), 0,
                reinterpret_cast<const sockaddr*>(&due.direction->target), sizeof(sockaddr_in));
         held.erase(held.begin());
      }
      const int wait = held.empty() ? 50 : int(std::min<long long>(50, held.begin()->first - now));
      pollfd polls[2] = {{facingA, POLLIN, 0}, {facingB, POLLIN, 0}};
      if (poll(polls, 2, wait < 0 ? 0 : wait) <= 0)
         continue;
      for (Direction* direction : {&towardsB, &towardsA})
      {
         unsigned char buffer[2048];
         const ssize_t length = recv(direction->in, buffer, sizeof(buffer), MSG_DONTWAIT);
         if (length <= 0)
            continue;
         for (uint32_t delay : direction->filter.delaysForNext())
            held.emplace(nowMs() + delay, Held{direction, std::vector<unsigned char>(buffer, buffer + length)});
      }
   }
   return 0;
}
