/*
 * Alternates between asking the condition and running the socket layer, with a short sleep each
 * round; a condition that already holds succeeds whatever the timeout.
 */
#include "harness/socketPump.h"

#include "platform/platformNet.h"

#include <chrono>
#include <thread>

namespace morvel::test
{
bool pumpSocketsUntil(const std::function<bool()>& done, int timeoutMs)
{
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   while (!done())
   {
      if (std::chrono::steady_clock::now() > deadline)
         return false;
      Net::process();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   }
   return true;
}
} // namespace morvel::test
