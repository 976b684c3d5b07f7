// The computer opponent's script methods: the table description, its settings, the
// searches and selections, the selected shot and the listings.
#include "pool/opponent/m2dPoolAI.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

namespace
{
/// A setter's argument holds an element; else its warning.
bool hasValue(const char* text, const char* warning)
{
   // The count, not the pointer or length, decides, so a text without elements is refused before
   // anything is written.
   if (m2dGetStringElementCount(text) > 0)
      return true;
   Con::warnf("%s", warning);
   return false;
}

/// A setting of the shared datablock: the argument read as a float into the field.
void setSetting(m2dPoolAI* object, const char* method, const char* text, F32 m2dPoolAIDatablock::*field)
{
   char warning[96];
   Platform::sprintf(warning, sizeof(warning), "m2dPoolAI::%s - List Empty!", method);
   if (!hasValue(text, warning))
      return;
   // The member pointer lets one function serve all the single-number settings. The value goes
   // into the datablock itself, so other opponents that share it change too. Without a usable
   // datablock, getAIConfig warns with the method's name and nothing is stored.
   if (m2dPoolAIDatablock* config = object->getAIConfig(method))
      config->*field = F32(scriptAtof(text));
}

/// The selected shot's value, or −1 without a selection.
template <class Value>
Value selectedValue(m2dPoolAI* object, Value PoolAIShot::*field)
{
   // Value(-1) becomes -1.0 for float fields and -1 for ids, so scripts can test for the same
   // number in both cases. The debug lines about a missing selection come from
   // requireSelectedShot.
   const PoolAIShot* shot = object->requireSelectedShot();
   return shot ? shot->*field : Value(-1);
}
} // namespace

// ---- Table building and settings ----------------------------------------------------

ConsoleMethod(m2dPoolAI, setBallList, void, 3, 3, "(ballIds) - Sets The List of Balls.")
{
   // Adds to the ball list without clearing it, so ids from earlier calls stay. The script's first
   // argument is argv[2], after the method name and the object, and the 3, 3 limits count those
   // two as well.
   if (!m2dPoolAI::appendIds(object->getBallList(), argv[2]))
      Con::warnf("m2dPoolAI::setBallList - List Empty!");
}

ConsoleMethod(m2dPoolAI, setValidBallList, void, 3, 3, "Sets The List of Valid Balls.")
{
   // Appends as setBallList does, to the separate list of balls that may be struck first.
   if (!m2dPoolAI::appendIds(object->getValidBallList(), argv[2]))
      Con::warnf("m2dPoolAI::setValidBallList - List Empty!");
}

ConsoleMethod(m2dPoolAI, setAvoidBallList, void, 3, 3,
              "(ballIds) - Sets the balls a shot must keep off: never struck first, nor run into next.")
{
   if (!m2dPoolAI::appendIds(object->getAvoidBallList(), argv[2]))
      Con::warnf("m2dPoolAI::setAvoidBallList - List Empty!");
}

ConsoleMethod(m2dPoolAI, addComboBall, void, 3, 3, "adds a ball that should be considered for combo shots.")
{
   // Exactly one id is accepted: "12 13" is refused whole and does not add 12.
   if (m2dGetStringElementCount(argv[2]) != 1)
   {
      Con::warnf("m2dPoolAI::addComboBall - expects only 1 ball id!");
      return;
   }
   m2dPoolAI::appendIds(object->getComboBallList(), argv[2]);
}

ConsoleMethod(m2dPoolAI, addSmoothy, void, 3, 3, "adds a smoothy rail that the AI should be evaluating.")
{
   if (m2dGetStringElementCount(argv[2]) != 1)
   {
      Con::warnf("m2dPoolAI::addSmoothy - expects only 1 smoothy id!");
      return;
   }
   m2dPoolAI::appendIds(object->getSmoothyIds(), argv[2]);
}

ConsoleMethod(m2dPoolAI, addPocket, void, 3, 3, "adds a pocket that the AI should be evaluating.")
{
   if (m2dGetStringElementCount(argv[2]) != 1)
   {
      Con::warnf("m2dPoolAI::addPocket - expects only 1 pocket!");
      return;
   }
   // Adding a known pocket again is harmless: its record and the targets it already has are kept.
   object->addPocket(scriptAtoi(argv[2]));
}

ConsoleMethod(m2dPoolAI, addTarget, void, 4, 4, "adds a target that the AI should be evaluating.")
{
   // Elements after the second are ignored. The pocket need not have been added before: pocket 31
   // with "10.5 -20" creates record 31 if needed and gives it the target (10.5, -20).
   if (m2dGetStringElementCount(argv[3]) < 2)
   {
      Con::warnf("m2dPoolAI::addTarget - invalid parameters!");
      return;
   }
   const Point2F target(m2dGetStringElementF32(argv[3], 0), m2dGetStringElementF32(argv[3], 1));
   object->addTarget(scriptAtoi(argv[2]), target);
}

ConsoleMethod(m2dPoolAI, setAIPowerPreference, void, 3, 3, "Sets the AI's default shot power")
{
   // Both numbers are required, so the power range is replaced as a pair and never by half.
   if (m2dGetStringElementCount(argv[2]) < 2)
   {
      Con::warnf("m2dPoolAI::setAIPowerPreference - Invalid number of parameters!");
      return;
   }
   if (m2dPoolAIDatablock* config = object->getAIConfig("setAIPowerPreference"))
      config->mPower = Point2F(m2dGetStringElementF32(argv[2], 0), m2dGetStringElementF32(argv[2], 1));
}

ConsoleMethod(m2dPoolAI, setAISkill, void, 3, 3, "(skill) - Sets the AI's skill")
{
   setSetting(object, "setAISkill", argv[2], &m2dPoolAIDatablock::mSkill);
}

ConsoleMethod(m2dPoolAI, setAIAccuracy, void, 3, 3, "Sets the AI's degree of inaccuracy")
{
   setSetting(object, "setAIAccuracy", argv[2], &m2dPoolAIDatablock::mAccuracy);
}

ConsoleMethod(m2dPoolAI, setAIAnglePreference, void, 3, 3, "(weight) - Sets the weight of the cut angle")
{
   setSetting(object, "setAIAnglePreference", argv[2], &m2dPoolAIDatablock::mAngle);
}

ConsoleMethod(m2dPoolAI, setAIDistancePreference, void, 3, 3, "(weight) - Sets the weight of the distance")
{
   setSetting(object, "setAIDistancePreference", argv[2], &m2dPoolAIDatablock::mDistance);
}

ConsoleMethod(m2dPoolAI, setAIShotTypePreference, void, 3, 3, "(type) - Sets the preferred shot type")
{
   // The type is stored as a float like the weights, so 2 is held as 2.0.
   setSetting(object, "setAIShotTypePreference", argv[2], &m2dPoolAIDatablock::mShotType);
}

ConsoleMethod(m2dPoolAI, setAIMojo, void, 3, 3, "Sets the AI's mojo")
{
   // Mojo belongs to the opponent and not to the datablock, so it can be set without a usable
   // config and differs between opponents that share one.
   if (hasValue(argv[2], "m2dPoolAI::setAIMojo - List Empty!"))
      object->setMojo(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dPoolAI, setAICallShot, void, 3, 3, "Sets the AI's call shot status")
{
   if (hasValue(argv[2], "m2dPoolAI::setAICallShot- List Empty!"))
      object->setCallShot(scriptAtoi(argv[2]) == 1);
}

// ---- Searches and selection -----------------------------------------------------------

ConsoleMethod(m2dPoolAI, findPotentialShots, S32, 2, 2, "builds a list of potential shots")
{
   // The result counts object-ball casts, not shots found; getShotCount gives the number recorded.
   return object->findPotentialShots();
}

ConsoleMethod(m2dPoolAI, findPotentialPaths, void, 2, 2, "builds a list of balls that can reach a pocket")
{
   object->findPotentialPaths();
}

ConsoleMethod(m2dPoolAI, selectShot, bool, 2, 2, "selects the shot")
{
   // False also covers a missing datablock, so a script cannot tell that from finding no shot by
   // the result alone.
   return object->selectShot();
}

ConsoleMethod(m2dPoolAI, selectComboShot, bool, 2, 2, "selects a combo shot")
{
   return object->selectComboShot();
}

ConsoleMethod(m2dPoolAI, selectSafeShot, bool, 2, 2, "selects a safe shot")
{
   return object->selectSafeShot();
}

ConsoleMethod(m2dPoolAI, selectBreakShot, bool, 2, 2, "selects the break shot")
{
   return object->selectBreakShot();
}

ConsoleMethod(m2dPoolAI, selectShotByAngle, void, 2, 2, "selects the shot by lowest angle")
{
   // Gives no result, so a script has to ask the selected-shot getters afterwards, where -1 stands
   // for no selection.
   object->selectShotByAngle();
}

ConsoleMethod(m2dPoolAI, adjustCueStick, void, 2, 2, "adjusts the cue stick to the selected shot")
{
   // Belongs after a selection, since it passes on the heading and power of the selected shot.
   object->adjustCueStick();
}

// ---- The selected shot ------------------------------------------------------------------

ConsoleMethod(m2dPoolAI, getSelectedShotAngle, F32, 2, 2, "gets the selected shot's angle")
{
   // After a selection this is the perturbed heading, not the exact one the search found.
   return selectedValue(object, &PoolAIShot::heading);
}

ConsoleMethod(m2dPoolAI, getSelectedShotPower, F32, 2, 2, "gets the selected shot's power")
{
   return selectedValue(object, &PoolAIShot::power);
}

ConsoleMethod(m2dPoolAI, getSelectedShotDistance, F32, 2, 2, "gets the selected shot's total distance")
{
   // The sum of distanceA and distanceB made when the shot was recorded; pathDistance is a
   // separate value with its own getter.
   return selectedValue(object, &PoolAIShot::totalDistance);
}

ConsoleMethod(m2dPoolAI, getSelectedShotAngleDifference, F32, 2, 2, "gets the selected shot's angle difference")
{
   // The same cut angle that addShot compared with the largest allowed.
   return selectedValue(object, &PoolAIShot::cutAngle);
}

ConsoleMethod(m2dPoolAI, getSelectedShotPathDistance, F32, 2, 2, "gets the selected shot's path distance")
{
   return selectedValue(object, &PoolAIShot::pathDistance);
}

ConsoleMethod(m2dPoolAI, callShot, const char*, 2, 2, "Gets the ballId and pocketId of the selected shot .")
{
   const PoolAIShot* shot = object->requireSelectedShot();
   // The text must outlive this function, so it is written to the console's return buffer and not
   // to a local array.
   char* text = Con::getReturnBuffer(64);
   // Ids are printed as floats: ball 1234 and pocket 1250 give "1234.000000 1250.000000", and no
   // selection gives "-1.000000 -1.000000". getCallShotBall and getCallShotPocket return the same
   // ids as integers.
   Platform::sprintf(text, 64, "%f %f", shot ? F32(shot->ball) : -1.0f, shot ? F32(shot->pocket) : -1.0f);
   return text;
}

ConsoleMethod(m2dPoolAI, getCallShotBall, S32, 2, 2, "Gets the ballId of the selected shot .")
{
   return selectedValue(object, &PoolAIShot::ball);
}

ConsoleMethod(m2dPoolAI, getCallShotPocket, S32, 2, 2, "Gets the ocketId of the selected shot .")
{
   return selectedValue(object, &PoolAIShot::pocket);
}

ConsoleMethod(m2dPoolAI, isSafeShot, bool, 2, 2, "")
{
   const PoolAIShot* shot = object->requireSelectedShot();
   // False means either an ordinary shot or no selection at all.
   return shot && shot->safe;
}

ConsoleMethod(m2dPoolAI, getShotCount, S32, 2, 2, "gets the shot count")
{
   // Counts every recorded shot, safe ones included, whether or not one is selected.
   return S32(object->getShots().size());
}

ConsoleMethod(m2dPoolAI, getShotDelay, S32, 2, 2, "Gets the AIs shot delay.")
{
   const m2dPoolAIDatablock* config = object->getAIConfig("getShotDelay");
   // The float setting is truncated, so the default 2800.0 gives 2800. Without a usable datablock
   // the result is 0, after a warning.
   return config ? m2dPoolAIDatablock::asInteger(config->mShotDelay) : 0;
}

ConsoleMethod(m2dPoolAI, getComboShotStatus, bool, 2, 2, "returns true if combo shots are enabled")
{
   const m2dPoolAIDatablock* config = object->getAIConfig("getComboShotStatus");
   // Reads as disabled when there is no usable datablock, after a warning.
   return config && config->mEnableComboShots;
}

// ---- Listings ---------------------------------------------------------------------------

ConsoleMethod(m2dPoolAI, printValidBallList, void, 2, 2, "prints the valid ball list")
{
   // The valid list gets its heading line regardless of the debug setting.
   object->printBallList(true);
}

ConsoleMethod(m2dPoolAI, printBallList, void, 2, 2, "prints the ball list")
{
   // For the full list the heading line appears only with debug on, though the positions are
   // printed either way.
   object->printBallList(false);
}

ConsoleMethod(m2dPoolAI, printPocketList, void, 2, 2, "prints the pockets and their targets")
{
   object->printPocketList();
}

ConsoleMethod(m2dPoolAI, printShotList, void, 2, 2, "prints the list of shots")
{
   // An empty list still prints the heading lines, with no reports after them.
   object->printShotList();
}

ConsoleMethod(m2dPoolAI, printShotInfo, void, 2, 2, "prints the selected shot")
{
   object->printShotInfo();
}
