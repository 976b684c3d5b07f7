/*
 * Logs each posted line before evaluating it, so lines posted meanwhile follow it.
 */
#include "harness/consoleEventGame.h"

#include "console/console.h"

namespace morvel::test
{
void ConsoleEventGame::processConsoleEvent(ConsoleEvent* event)
{
   lines.push_back(event->data);
   Con::evaluate(event->data);
}
} // namespace morvel::test
