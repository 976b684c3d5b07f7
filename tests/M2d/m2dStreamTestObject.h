#pragma once
// A scene object class with a stream level of its own after the scene object's, as the
// pool and object type classes have: tag "2DTS", version 2 (1 deprecated), a body of
// bytes of any length. A version without a handler makes its saves fail half-way.
#include "M2d/scene/m2dSceneObject.h"

#include <vector>

class m2dStreamTestObject : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   bool saveStream(Stream& stream, U32 serial, U32 index) override;
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;

   std::vector<U8> payload;
   m2dStreamLevel level{m2dStreamTag("2DTS"), 2};

   DECLARE_CONOBJECT(m2dStreamTestObject);
};
