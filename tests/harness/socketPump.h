#pragma once
// Runs the socket layer (which hands its events to the application object) until a
// condition holds, for tests of code that talks over loopback on the test's own thread.
#include <functional>

namespace morvel::test
{
/// False when the condition still does not hold after `timeoutMs`.
bool pumpSocketsUntil(const std::function<bool()>& done, int timeoutMs = 3000);
} // namespace morvel::test
