// The periodic timer of a scene object: an event of the simulation that posts its
// successor before calling the script, so "onTimer" may stop it.
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/scriptConversions.h"

namespace
{
class m2dSceneObjectTimerEvent : public SimEvent
{
public:
   explicit m2dSceneObjectTimerEvent(U32 period) : mPeriod(period) {}
   void process(SimObject* object) override;

private:
   U32 mPeriod;
};
} // namespace

void m2dSceneObject::setTimerOn(F64 periodMs)
{
   setTimerOff();
   // Whole milliseconds; at least one, or the time step would never end.
   const S32 period = std::max(scriptFloatToS32(periodMs), 1);
   mTimerEventId = Sim::postEvent(this, new m2dSceneObjectTimerEvent(U32(period)), Sim::getCurrentTime() + U32(period));
}

void m2dSceneObject::setTimerOff()
{
   if (mTimerEventId)
      Sim::cancelEvent(mTimerEventId);
   mTimerEventId = 0;
}

void m2dSceneObjectTimerEvent::process(SimObject* object)
{
   m2dSceneObject* sceneObject = static_cast<m2dSceneObject*>(object);
   sceneObject->setTimerOn(F64(mPeriod));
   Con::executef(sceneObject, 1, "onTimer");
}
