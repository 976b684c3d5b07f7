/*
 * Translates shot statistics between a script object's text fields and a packet body. Ids mean
 * something only on the machine that made them, so shotStatsOf swaps each id for its object's
 * name, and setShotStats looks each name up on the local table to get the local id. Counts, flags
 * and the hit position travel as values. The field names are the contract with the script, and
 * both directions must use the same ones.
 */
#include "pool/online/ruxShotStatsObject.h"

#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "online/client/decimalText.h"
#include "platform/platform.h"
#include "pool/online/ruxTable.h"

#include <sstream>

namespace
{
/// A list field's text holds at most this many characters.
constexpr size_t MaxListText = 2047;

const char* field(SimObject& stats, const char* name)
{
   return stats.getDataField(StringTable->insert(name), nullptr);
}
void setField(SimObject& stats, const char* name, const std::string& value)
{
   stats.setDataField(StringTable->insert(name), nullptr, value.c_str());
}

/// The name of the object with the id the text holds; null when there is none.
StringTableEntry nameOfId(const std::string& id)
{
   // The id is looked up among all objects, not just the table's; the check against the table
   // comes when the name is turned back into an id.
   return RuxNet::packetNameOf(Sim::findObject(SimObjectId(ReadDecimal(id))));
}
std::vector<StringTableEntry> namesOfList(const char* list)
{
   std::vector<StringTableEntry> names;
   std::istringstream units(list);
   // Splits at any run of whitespace, so extra spaces add no entries and an empty list gives an
   // empty vector. An id without a named object still adds a null entry, which setListField skips.
   for (std::string unit; units >> unit;)
      names.push_back(nameOfId(unit));
   return names;
}

std::string idOfName(StringTableEntry name)
{
   // An empty result means the table has no such object; the list code relies on that to leave the
   // name out.
   SimObject* object = RuxNet::findTableObject(name);
   return object ? object->getIdString() : std::string();
}
void setListField(SimObject& stats, const char* fieldName, const std::vector<StringTableEntry>& names)
{
   std::string ids;
   for (StringTableEntry name : names)
   {
      const std::string id = name ? idOfName(name) : std::string();
      if (id.empty())
         continue;
      // Counts the separating space too: 2045 characters plus a space and "12" make 2048, which is
      // over the limit. Stopping before the append means that no id is cut in half.
      if (ids.size() + (ids.empty() ? 0 : 1) + id.size() > MaxListText)
         break;
      ids += (ids.empty() ? "" : " ") + id;
   }
   setField(stats, fieldName, ids);
}
void setObjectField(SimObject& stats, const char* fieldName, StringTableEntry name)
{
   // Null leaves the field alone, but a name the table lacks writes an empty text over the old
   // value.
   if (name)
      setField(stats, fieldName, idOfName(name));
}
S32 number(SimObject& stats, const char* name)
{
   return ReadDecimal(field(stats, name));
}
bool flag(SimObject& stats, const char* name)
{
   return Platform::strToBool(field(stats, name));
}
} // namespace

namespace RuxNet
{
SimObject* findShotStatsObject()
{
   // The variable holds the id as text, so it is read afresh on each call and follows a change of
   // player.
   return Sim::findObject(SimObjectId(ReadDecimal(Con::getVariable("$Game::currentPlayerShotStats"))));
}

RuxShotStatsBody shotStatsOf(SimObject& stats)
{
   RuxShotStatsBody body;
   body.pocketedBalls = namesOfList(field(stats, "pocketedBallsList"));
   body.numRailsHitBeforeObject = number(stats, "numRailsHitBeforeObject");
   body.pockets = namesOfList(field(stats, "pocketList"));
   // Sent as its own field, not worked out from pocketedBalls, so the two may differ when the list
   // has been shortened.
   body.numBallsPocketed = number(stats, "numBallsPocketed");
   body.cueballPocketed = flag(stats, "cueballPocketed");
   body.firstHitPosition = field(stats, "firstHitPosition");
   body.firstHitObject = nameOfId(field(stats, "firstHitObject"));
   body.railHit = flag(stats, "railHit");
   body.railHitBalls = namesOfList(field(stats, "railHitBallsList"));
   body.numNumberedBallRailHits = number(stats, "numNumberedBallRailHits");
   body.objectBallHit = flag(stats, "objectBallHit");
   body.hitObjectBall = nameOfId(field(stats, "hitObjectBall"));
   body.railHitAfterObjectBallHit = flag(stats, "railHitAfterObjectBallHit");
   body.cueballHitRail = flag(stats, "cueballHitRail");
   body.foulMask = number(stats, "foulMask");
   return body;
}

void setShotStats(SimObject& stats, const RuxShotStatsBody& body)
{
   // Each list is replaced as a whole, not added to, so an empty one clears the field.
   setListField(stats, "pocketedBallsList", body.pocketedBalls);
   setListField(stats, "pocketList", body.pockets);
   setListField(stats, "railHitBallsList", body.railHitBalls);
   setField(stats, "numRailsHitBeforeObject", std::to_string(body.numRailsHitBeforeObject));
   setField(stats, "numBallsPocketed", std::to_string(body.numBallsPocketed));
   setField(stats, "numNumberedBallRailHits", std::to_string(body.numNumberedBallRailHits));
   setField(stats, "foulMask", std::to_string(body.foulMask));
   // Flags are written as "1" or "0", the text that flag() reads back through strToBool.
   setField(stats, "cueballPocketed", body.cueballPocketed ? "1" : "0");
   setField(stats, "railHit", body.railHit ? "1" : "0");
   setField(stats, "objectBallHit", body.objectBallHit ? "1" : "0");
   setField(stats, "railHitAfterObjectBallHit", body.railHitAfterObjectBallHit ? "1" : "0");
   setField(stats, "cueballHitRail", body.cueballHitRail ? "1" : "0");
   setField(stats, "firstHitPosition", body.firstHitPosition);
   setObjectField(stats, "firstHitObject", body.firstHitObject);
   setObjectField(stats, "hitObjectBall", body.hitObjectBall);
}
} // namespace RuxNet
