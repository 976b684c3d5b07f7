/*
 * Holds one global function pointer that install replaces and run calls unless null.
 */
#include "M2d/scene/m2dOnlinePump.h"

namespace
{
m2dOnlinePump::Function gPump = nullptr;
} // namespace

void m2dOnlinePump::install(Function pump)
{
   gPump = pump;
}

void m2dOnlinePump::run(m2dSceneGraph& graph)
{
   if (gPump)
      gPump(graph);
}
