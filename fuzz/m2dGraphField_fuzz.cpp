// Any bytes read as a graph field's stream: whatever arrives, the graph keeps its keys
// in strictly increasing time within its time range, a value range with some width,
// and reads a value at any time without leaving its keys.
#include "M2d/particles/m2dGraphField.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (morvel::test::startConsole(), true);
   (void)started;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   m2dGraphField graph;
   graph.setBounds(1.0f, 0.0f, 1.0f, 0.0f);
   Vector<m2dSceneObject*> none;
   graph.loadStream(stream, nullptr, none, false);
   if (graph.getDataKeyCount() == 0 || !(graph.getMinValue() < graph.getMaxValue()) || !(graph.getMaxTime() > 0.0f))
      __builtin_trap();
   for (U32 i = 1; i < graph.getDataKeyCount(); i++)
      if (!(graph.getDataKeyTime(i - 1) < graph.getDataKeyTime(i)) || graph.getDataKeyTime(i) > graph.getMaxTime())
         __builtin_trap();
   for (F32 time : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 1000.0f})
      graph.getGraphValue(time * graph.getMaxTime());
   return 0;
}
