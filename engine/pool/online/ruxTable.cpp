/*
 * Finds the table and its objects by name, and packs a set of balls for sending. Lookups from
 * packet names go through findTableObject, which tests the text before the global lookup sees it
 * and the object's scene afterwards. The table is looked up anew each time, so no pointer to it is
 * kept here.
 */
#include "pool/online/ruxTable.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "pool/balls/m2dPoolBall.h"
#include "pool/table/m2dPoolSceneGraph.h"

namespace
{
/// Letters, digits and "_", not starting with a digit: what the lookup cannot take for
/// an id or a path.
bool isPlainName(const char* name)
{
   // "8ball" is refused for its leading digit, "ball8" passes.
   if (!name || !*name || (*name >= '0' && *name <= '9'))
      return false;
   for (const char* c = name; *c; ++c)
      if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_'))
         return false;
   return true;
}
} // namespace

namespace RuxNet
{
m2dPoolSceneGraph* findTable()
{
   return dynamic_cast<m2dPoolSceneGraph*>(Sim::findObject("PoolTable"));
}

m2dSceneObject* findTableObject(const char* name)
{
   m2dPoolSceneGraph* table = findTable();
   if (!table || !isPlainName(name))
      return nullptr;
   m2dSceneObject* object = dynamic_cast<m2dSceneObject*>(Sim::findObject(name));
   // Sim::findObject searches all objects, so one of the same name in another scene must be ruled
   // out here.
   return object && object->getSceneGraph() == table ? object : nullptr;
}

m2dPoolBall* findTableBall(const char* name)
{
   return dynamic_cast<m2dPoolBall*>(findTableObject(name));
}

StringTableEntry packetNameOf(SimObject* object)
{
   // The packet holds the string table's entry, not a pointer to the object's own name.
   return object && object->getName() ? StringTable->insert(object->getName()) : nullptr;
}

RuxBallUpdateBody ballUpdateOf(SimSet& balls)
{
   RuxBallUpdateBody body;
   for (SimObject* member : balls)
   {
      m2dPoolBall* ball = dynamic_cast<m2dPoolBall*>(member);
      if (!ball)
         continue;
      // Tested after non-balls are skipped, so exactly 31 balls give no warning and only a further
      // ball does.
      if (body.balls.size() == MaxBallUpdateBalls)
      {
         Con::warnf("net: ...a ball update carries %u balls, the rest are not sent", MaxBallUpdateBalls);
         break;
      }
      // A nameless ball still takes a place, with a null name.
      body.balls.push_back({packetNameOf(ball), ball->isPocketed(), ball->getPosition()});
   }
   return body;
}
} // namespace RuxNet
