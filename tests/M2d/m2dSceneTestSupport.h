#pragma once
// Shared pieces of the scene tests: the object model started around each test, scene
// graphs and placed objects made in one call, and queries collected into lists.
#include "../console/simTestSupport.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"

#include <vector>

namespace m2dTest
{
/// A container callback that appends to a std::vector<m2dSceneObject*>.
inline void collect(m2dSceneObject* object, void* list)
{
   static_cast<std::vector<m2dSceneObject*>*>(list)->push_back(object);
}

/// Ids of objects as the script methods list them ("1027 1028 ").
inline std::string idList(const std::vector<m2dSceneObject*>& objects)
{
   std::string text;
   for (m2dSceneObject* object : objects)
      text += std::string(object->getIdString()) + " ";
   return text;
}
} // namespace m2dTest

class M2dSceneTest : public SimTest
{
protected:
   m2dSceneGraph* makeGraph(const char* name = nullptr) { return make<m2dSceneGraph>(name); }

   /// A registered object of that size at that position in the graph, its figures and
   /// bins up to date.
   template <class T = m2dSceneObject>
   T* makeObjectIn(m2dSceneGraph* graph, const m2dVector& position, const m2dVector& size = m2dVector(10.0f, 10.0f),
                   const char* name = nullptr)
   {
      T* object = make<T>(name);
      object->setSize(size);
      object->setPosition(position);
      graph->addToScene(object);
      return object;
   }

   static void place(m2dSceneObject* object, const m2dVector& position)
   {
      object->setPosition(position);
      object->updateSpatialConfig(false);
   }

   /// What a rectangle query with every mask bit set returns.
   static std::vector<m2dSceneObject*> inRect(m2dSceneGraph* graph, const RectF& rect)
   {
      std::vector<m2dSceneObject*> found;
      graph->getContainer().findObjectsInRect(rect, ~0u, ~0u, false, false, m2dTest::collect, &found);
      return found;
   }

   static std::vector<m2dSceneObject*> onLine(m2dSceneGraph* graph, const m2dVector& start, const m2dVector& end)
   {
      std::vector<m2dSceneObject*> found;
      graph->getContainer().findObjectsOnLine(start, end, ~0u, ~0u, false, m2dTest::collect, &found);
      return found;
   }

   /// Runs script and returns its result as a string.
   static std::string eval(const std::string& script) { return Con::evaluate(script.c_str()); }
};
