/*
 * Holds a switch, read from the environment once on first use, that callers can query and later
 * override at run time.
 */
#include "console/script/plainLoop.h"

#include <cstdlib>
#include <cstring>

namespace Interpreter
{
namespace
{
bool& plainLoopSetting()
{
   static bool on = []
   {
      const char* value = std::getenv("MORVEL_PLAIN_INTERPRETER");
      return value && *value && std::strcmp(value, "0") != 0;
   }();
   return on;
}
}

bool plainLoop()
{
   return plainLoopSetting();
}

void setPlainLoop(bool on)
{
   plainLoopSetting() = on;
}
}
