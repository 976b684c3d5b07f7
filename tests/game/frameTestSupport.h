#pragma once
// The console variables of the frame step, bound once per test program.
#include "game/frameStep.h"
#include "math/mathTypes.h"

namespace morvel::test
{
inline void bindFrameVariablesOnce()
{
   static bool bound = false;
   if (bound)
      return;
   Math::registerConsoleTypes();
   FrameStep::bindVariables();
   bound = true;
}
} // namespace morvel::test
