// m2dPoolSceneGraph's script methods.
#include "pool/table/m2dPoolSceneGraph.h"

#include "console/objects/simBase.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

ConsoleMethod(m2dPoolSceneGraph, setPrediction, void, 3, 3, "(prediction) - Set a prediction object.")
{
   // By id only: a name reads as id 0, which finds nothing and changes nothing.
   const SimObjectId id = SimObjectId(scriptAtoi(argv[2]));
   // An id of nothing, or of an object of another class, leaves the linked guide in place, so
   // script cannot unlink it this way.
   if (m2dPoolPrediction* prediction = dynamic_cast<m2dPoolPrediction*>(Sim::findObject(id)))
      object->setPrediction(prediction);
}

ConsoleMethod(m2dPoolSceneGraph, startShot, void, 3, 3, "(breakShot) - A shot starts: the balls report their contacts until endShot.")
{
   // The argument count includes the method name and the object, so argv[2] is the first real
   // argument and is always present.
   object->startShot(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolSceneGraph, endShot, void, 2, 2, "() - The shot has ended.")
{
   object->endShot();
}

ConsoleMethod(m2dPoolSceneGraph, isShotRunning, bool, 2, 2, "() - Whether a shot runs on this table.")
{
   return object->isShotRunning();
}
