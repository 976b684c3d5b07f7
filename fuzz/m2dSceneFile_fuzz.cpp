// Any bytes read as a scene file from memory, the physics streams inside included: the
// load succeeds or fails with a warning, and a failed load leaves the scene empty. A
// scene that loads is stepped for a few seconds and every object casts its collision,
// within the bounds of m2dSceneRun (particles, tile walks), then it is cleared.
#include "M2d/scene/m2dSceneGraph.h"
#include "console/objects/simBase.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"
#include "m2dSceneRun.h"

#include <cstdint>
#include <vector>

namespace
{
m2dSceneGraph* startScene()
{
   morvel::test::startConsole();
   Sim::init();
   m2dSceneRun::setParticleBound();
   m2dSceneGraph* graph = new m2dSceneGraph;
   graph->registerObject();
   return graph;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static m2dSceneGraph* graph = startScene();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   if (!graph->loadScene(stream, "fuzz.scene"))
   {
      if (graph->getSceneObjectCount() != 0)
         __builtin_trap();
      return 0;
   }
   m2dSceneRun::run(*graph, {0.016f, 0.016f, 0.5f, 1.0f, 2.0f});
   graph->clearScene(true);
   return 0;
}
