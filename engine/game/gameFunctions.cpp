// Script functions of the application shell and the platform: simulation pause, the
// mouse lock, the network port, journals, the clocks, profiling stubs, build
// information, the Korean-build flag and the event-reporting hooks.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "core/safePath.h"
#include "game/frameStep.h"
#include "game/version.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformNet.h"
#include "platform/platformSettings.h"

namespace
{
// Only getVersionString uses this; getVersionNumber returns VersionNumber, so the two are changed
// separately.
constexpr F32 Version = 1.4f;
} // namespace

ConsoleFunctionGroupBegin(GameFunctions, "General game functionality.");

// The argument limits count the function's own name, so 2, 2 means exactly one argument, found in
// argv[1]. The flag is read back rather than echoed: before the scene ticker exists the answer is
// false even when true was asked for.
ConsoleFunction(setSimPause, bool, 2, 2, "SetSimPause - true/false")
{
   FrameStep::setSimPaused(Platform::strToBool(argv[1]));
   return FrameStep::isSimPaused();
}

ConsoleFunction(getSimPause, bool, 1, 1, "GetSimPause - returns (true/false)")
{
   return FrameStep::isSimPaused();
}

ConsoleFunction(lockMouse, void, 2, 2,
                "(bool isLocked)Lock the mouse (or not, depending on the argument's value) to the window.")
{
   Platform::lockMouse(Platform::strToBool(argv[1]));
}

// Hands back whether the port opened, so that a script can react to a failure.
ConsoleFunction(setNetPort, bool, 2, 2, "(int port)Set the network port for the game to use.")
{
   return Net::openPort(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(saveJournal, void, 2, 2, "(string filename)Save the journal to the specified file.")
{
   // Journals are written and read like every other file a script names: inside the game's tree.
   if (refuseUnsafePath("saveJournal", "write", argv[1]))
      return;
   // Without a Game object nothing is saved and no error is printed; the message is only for a
   // journal that Game failed to save.
   if (Game && !Game->saveJournal(argv[1]))
      Con::errorf("saveJournal - could not open '%s' for writing.", argv[1]);
}

ConsoleFunction(playJournal, void, 2, 3,
                "(string filename, bool break=false)Begin playback of a journal from a specified field, "
                "optionally breaking at the start.")
{
   if (refuseUnsafePath("playJournal", "read", argv[1]))
      return;
   // argc is 3 when the flag is given. With only a file name it is 2, argv[2] is not read and
   // playback starts without a break.
   const bool breakFlag = argc > 2 && Platform::strToBool(argv[2]);
   if (Game && !Game->playJournal(argv[1], breakFlag))
      Con::errorf("playJournal - could not open '%s'.", argv[1]);
}

// Follows game time: it is scaled by $timeScale and stands still while the simulation is paused.
// The count is unsigned, so from 2147483648 ms, about 24.9 days, the result is negative.
ConsoleFunction(getSimTime, S32, 1, 1,
                "Return the current sim time in milliseconds.\n\nSim time is time since the game started.")
{
   return S32(Sim::getCurrentTime());
}

// Runs on through pauses and ignores $timeScale. It asks the platform directly, so a clock set
// with FrameStep::setRealClock does not change it.
ConsoleFunction(getRealTime, S32, 1, 1,
                "Return the current real time in milliseconds.\n\nReal time is platform defined; typically time "
                "since the computer booted.")
{
   return S32(Platform::getRealMilliseconds());
}

ConsoleFunctionGroupEnd(GameFunctions);

ConsoleFunctionGroupBegin(Platform, "General platform functions.");

// Registered so that scripts calling it still run; the number is parsed and discarded.
ConsoleFunction(profileStart, void, 2, 2, "profileStart(profNum);")
{
   (void)Platform::atoi(argv[1]);
}

ConsoleFunction(profileEnd, void, 1, 1, "profileEnd();") {}

ConsoleFunction(isKoreanBuild, bool, 1, 1, "isKoreanBuild()")
{
   // True only when the setting can be read and is not zero; a missing setting counts as false.
   U32 korean = 0;
   return Platform::readSettingU32("HKEY_LOCAL_MACHINE\\SOFTWARE\\Fennimoor\\Morvel", "Korean", &korean) &&
          korean != 0;
}

ConsoleFunctionGroupEnd(Platform);

ConsoleFunctionGroupBegin(CompileInformation, "Functions to get version information about the current executable.");

ConsoleFunction(isDebugBuild, bool, 1, 1,
                "isDebugBuild() - Returns true if the script is running in a debug Morvel executable")
{
   // A constant, not derived from the build's configuration.
   return false;
}

ConsoleFunction(isInteralBuild, bool, 1, 1,
                "isInternalBuild() - Returns true if the script is running in a internal Morvel executable")
{
   return false;
}

ConsoleFunction(getVersionNumber, S32, 1, 1, "Get the version of the build, as a string.")
{
   return VersionNumber;
}

ConsoleFunction(getVersionString, const char*, 1, 1, "Get the version of the build, as a string.")
{
   // The text must outlive this call, so it goes into the console's return buffer. Version 1.4
   // prints as "1.400", six bytes with the terminator; the ten bytes hold up to nine characters.
   char* text = Con::getReturnBuffer(10);
   Platform::sprintf(text, 10, "%5.3f", Version);
   return text;
}

ConsoleFunction(getCompileTimeString, const char*, 1, 1, "Get the time of compilation.")
{
   // Fixed when this source file is compiled, so a build that does not recompile it keeps the
   // earlier time. A literal needs no return buffer.
   return __DATE__ " at " __TIME__;
}

ConsoleFunction(getBuildString, const char*, 1, 1, "Get the type of build, \"Debug\" or \"Release\".")
{
   return "External Release";
}

ConsoleFunctionGroupEnd(CompileInformation);

// Event-reporting hooks: they accept their arguments and report nothing.
ConsoleFunction(stripShowSurvey, bool, 1, 1, "stripShowSurvey()")
{
   return false;
}
// Empty bodies still register the names and argument counts, so script calls to these hooks
// resolve and are checked like others.
ConsoleFunction(stripOpenSurvey, void, 1, 1, "stripOpenSurvey()") {}
ConsoleFunction(stripGameStart, void, 2, 2, "stripGameStart(gameMode)") {}
ConsoleFunction(stripGameEnd, void, 4, 4, "stripGameEnd(gameMode, gameScore, reason)")
{
   (void)Platform::atoi(argv[2]);
}
ConsoleFunction(stripLevelStart, void, 3, 3, "stripLevelStart(levelNum, levelType)") {}
// Five counts the name and four arguments; argv[3] is levelScore, which is parsed and dropped,
// while the others are not looked at.
ConsoleFunction(stripLevelEnd, void, 5, 5, "stripLevelEnd(levelNum, levelType, levelScore, reason)")
{
   (void)Platform::atoi(argv[3]);
}
ConsoleFunction(stripScreenChange, void, 2, 2, "stripScreenChange(screenName)") {}
ConsoleFunction(stripControlChange, void, 3, 3, "stripControlChange(controlName, controlValue)") {}
ConsoleFunction(stripActionGood, void, 4, 4, "stripActionGood(playerId, actionType, actionValue)") {}
ConsoleFunction(stripActionBad, void, 4, 4, "stripActionBad(playerId, actionType, actionValue)") {}
// Here argv[3] is statScore, again parsed without being kept.
ConsoleFunction(stripStatChange, void, 4, 4, "stripStatChange(playerId, statType, statScore)")
{
   (void)Platform::atoi(argv[3]);
}
