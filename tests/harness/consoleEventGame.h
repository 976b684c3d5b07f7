#pragma once
// An application object for tests of code that posts console events: it keeps each
// posted line and runs it at once (the real one schedules it for the next advance).
#include "platform/gameInterface.h"

#include <string>
#include <vector>

namespace morvel::test
{
class ConsoleEventGame : public GameInterface
{
public:
   std::vector<std::string> lines;
   void processConsoleEvent(ConsoleEvent* event) override;
};
} // namespace morvel::test
