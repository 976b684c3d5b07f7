// The scene object's script methods.
#include "M2d/m2dIdListResult.h"
#include "M2d/m2dSceneObject.h"
#include "M2d/m2dStringElements.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

ConsoleMethod(m2dSceneObject, safeDelete, void, 2, 2, "Safely deletes object.")
{
   object->safeDelete();
}

ConsoleMethod(m2dSceneObject, setWorldLimit, void, 3, 5,
              "(limitMode, [minX / minY / maxX / maxY], callback?) - Set World Limit.")
{
   // argc counts two entries ahead of the script's own arguments, so the area is argv[3] and the
   // callback flag argv[4].
   const bool areaGiven = argc > 3;
   // Checked before the mode, so a malformed area rejects the call even when the mode is Off.
   if (areaGiven && m2dGetStringElementCount(argv[3]) != 4)
   {
      Con::warnf("m2dSceneObject::setWorldLimit - Invalid number of parameters!");
      return;
   }
   const bool callback = argc > 4 && Platform::strToBool(argv[4]);
   const m2dWorldLimitMode mode = m2dWorldLimitModeFromName(argv[2]);
   // These two modes need no area. Invalid is handed on to the object too, not rejected here.
   if (mode == m2dWorldLimitMode::Off || mode == m2dWorldLimitMode::Invalid)
   {
      object->setWorldLimit(mode, m2dVector(), m2dVector(), callback);
      return;
   }
   if (!areaGiven)
   {
      Con::warnf("m2dSceneObject::setWorldLimit - Invalid number of parameters for area!");
      return;
   }
   // Elements 0 and 1 are the minimum corner, 2 and 3 the maximum: "-50 -40 50 40" gives (-50,
   // -40) and (50, 40).
   object->setWorldLimit(mode, m2dVector(m2dGetStringElementF32(argv[3], 0), m2dGetStringElementF32(argv[3], 1)),
                         m2dVector(m2dGetStringElementF32(argv[3], 2), m2dGetStringElementF32(argv[3], 3)), callback);
}

ConsoleMethod(m2dSceneObject, getWorldLimit, const char*, 2, 2, "Get the World Limit.")
{
   char* text = Con::getReturnBuffer(256);
   const m2dVector& min = object->getWorldLimitMin();
   const m2dVector& max = object->getWorldLimitMax();
   // Word 0 is the mode, words 1 to 4 the area in the order setWorldLimit takes it, and word 5 the
   // callback flag.
   Platform::sprintf(text, 256, "%s %f %f %f %f %s", m2dWorldLimitModeToName(object->getWorldLimitMode()), min.x,
                     min.y, max.x, max.y, object->getWorldLimitCallback() ? "true" : "false");
   return text;
}

ConsoleMethod(m2dSceneObject, castCollision, const char*, 3, 3,
              "(elapsedTime) - Returns collision details for object over elapsed-time.")
{
   m2dCollisionStatus status;
   // The script gets an empty string when there is no hit; status is read only after a hit.
   if (!object->castCollision(F32(scriptAtof(argv[2])), status))
      return "";
   const m2dPhysics& body = object->getPhysics();
   // Where the object will be at contact: at velocity (10, 0), a time of 0.5 moves it 5 along x. A
   // time not counted as above zero leaves the current position.
   const m2dVector position = m2dGreaterThan(status.time, 0.0f)
                                 ? body.getPosition() + body.getLinearVelocity() * status.time
                                 : body.getPosition();
   char* text = Con::getReturnBuffer(256);
   // Even the longest floats fit: 47 characters each, five with their spaces make 240, and the id
   // adds at most 11.
   Platform::sprintf(text, 256, "%d %f %f %f %f %f", S32(status.targetObject->getId()), status.time, position.x,
                     position.y, status.normal.x, status.normal.y);
   return text;
}

ConsoleMethod(m2dSceneObject, castCollisionList, const char*, 3, 3,
              "(elapsedTime) - Returns list of objects collided with over elapsed-time.")
{
   if (!object->castCollisionList(F32(scriptAtof(argv[2]))))
      return "";
   // A reference to the object's own list, not a copy.
   Vector<m2dCollisionStatus>& hits = object->getCollisionList();
   Vector<U32> ids;
   for (const m2dCollisionStatus& hit : hits)
      ids.push_back(hit.targetObject->getId());
   // Emptied only after the ids are copied out, so the object does not hold these hits after the
   // call.
   hits.clear();
   return m2dIdListResult(ids, "m2dSceneObject::castCollisionList() - Too many collisions to return to scripts!");
}

ConsoleMethod(m2dSceneObject, setTimerOn, void, 3, 3, "(timePeriod) - Starts a periodic timer for this object.")
{
   object->setTimerOn(scriptAtof(argv[2]));
}

ConsoleMethod(m2dSceneObject, setTimerOff, void, 2, 2, "Stops the periodic timer for this object.")
{
   object->setTimerOff();
}
