// Any bytes read as a copy file from memory into an object of a scene, the physics
// stream inside included: whatever arrives, the object keeps a collision polygon of 1 to
// 64 vertices and its layer in range.
#include "M2d/physics/m2dPhysics.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/objects/simBase.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <vector>

namespace
{
m2dSceneObject* startObject()
{
   morvel::test::startConsole();
   Sim::init();
   m2dSceneGraph* graph = new m2dSceneGraph;
   graph->registerObject();
   m2dSceneObject* object = new m2dSceneObject;
   object->registerObject();
   graph->addToScene(object);
   return object;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static m2dSceneObject* object = startObject();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   Vector<m2dSceneObject*> none;
   object->loadStream(stream, object->getSceneGraph(), none, true);
   const U32 vertices = object->getPhysics().getCollisionPolyBasis().size();
   if (vertices < 1 || vertices > m2dPhysics::MaxPolygonVertices || object->getLayer() >= m2dSceneObject::MaxLayers)
      __builtin_trap();
   return 0;
}
