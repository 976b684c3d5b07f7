// Any bytes read as a scene file from memory, the physics streams inside included: the
// load succeeds or fails with a warning, and a failed load leaves the scene empty.
#include "M2d/m2dSceneGraph.h"
#include "console/objects/simBase.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <vector>

namespace
{
m2dSceneGraph* startScene()
{
   morvel::test::startConsole();
   Sim::init();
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
   if (!graph->loadScene(stream, "fuzz.scene") && graph->getSceneObjectCount() != 0)
      __builtin_trap();
   return 0;
}
