// The input manager and its devices on a fake backend: the events of hat switches,
// polled axes and buttons and buffered keys, activation by kind, the script
// functions and what they print.
#include "console/core/consoleServices.h"
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"
#include "platform/platformShell.h"
#include "platformSDL/inputManager.h"
#include "platformSDL/sdlInputBackend.h"
#include "platformSDL/windowProc.h"
#include "platformSDL/windowServices.h"
#include "sim/keyLayoutSource.h"
#include "platformSDL/fakeInputBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using morvel::test::FakeDeviceSpec;
using morvel::test::FakeInputBackend;
using morvel::test::FakeInputDevice;
using morvel::test::FakeInputWorld;
using Lines = std::vector<std::string>;

// Copies each event, so a test can inspect a whole pass after it has ended without depending on
// how long the pointer stays valid.
class RecordingGame : public GameInterface
{
public:
   std::vector<InputEvent> events;
   void processInputEvent(InputEvent* event) override { events.push_back(*event); }
};

// The event fields compared in most checks. A test that also needs the object type, modifier or
// character reads game.events, which keeps the full events until the next process() call.
struct Seen
{
   U16 code;
   U8 action;
   F32 value;
   // The value is compared without a tolerance. That works because the expected values are whole
   // numbers such as 1, 7 and -1, which F32 holds exactly.
   bool operator==(const Seen& other) const
   {
      return code == other.code && action == other.action && value == other.value;
   }
};
// googletest finds this operator through the namespace of Seen and uses it to print both lists
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
   // The action is a U8, which a stream would write as a character, hence the cast to int.
   return out << "{" << seen.code << ", " << int(seen.action) << ", " << seen.value << "}";
}

// The high bit marks a key or button that is down; the tests write 0 for one that is up.
constexpr U32 Pressed = 0x80;
// A centred hat needs a value that is no angle. 0 would not do, because it already means the
// upward direction, so a test must set each hat to this before its baseline poll.
constexpr U32 Centred = 0xFFFFFFFF;
// Right Alt is 0x38 with 0x80 added, as DirectInput numbers extended keys, so a keyboard's ids run
// past 127.
constexpr U32 ScanQ = 0x10, ScanA = 0x1E, ScanRAlt = 0xB8, ScanLShift = 0x2A;

/// A joystick: axes of the given kinds (ids 0...), then buttons (ids 100...) and hat
/// switches (ids 200...).
FakeDeviceSpec joystick(std::vector<InputObjectKind> axes, U32 buttons, U32 hats)
{
   FakeDeviceSpec spec;
   spec.kind = InputDeviceKind::Joystick;
   spec.caps = {U32(axes.size()), buttons, hats, true};
   // Counts instances separately for each kind, indexed by the kind's numeric value, which must
   // therefore stay below 8. With an X axis and a slider both get instance 0 while their ids are 0
   // and 1, which is why both later report object code 0.
   U32 perKind[8] = {};
   for (U32 i = 0; i < axes.size(); ++i)
   {
      spec.objects.push_back({axes[i], InputObjectAbsoluteAxis, perKind[U32(axes[i])]++, i});
      // The range is stored under the axis id, so a test can erase or replace the range of one
      // axis before starting the device.
      spec.ranges[i] = {0, 65535};
   }
   // Instances restart at 0 in each group while the ids do not: id 100 is button 0 and is reported
   // as code 256, the first button code.
   for (U32 i = 0; i < buttons; ++i)
      spec.objects.push_back({InputObjectKind::Button, InputObjectPushButton, i, 100 + i});
   for (U32 i = 0; i < hats; ++i)
      spec.objects.push_back({InputObjectKind::Hat, InputObjectHat, i, 200 + i});
   return spec;
}

FakeDeviceSpec keyboard()
{
   FakeDeviceSpec spec;
   spec.kind = InputDeviceKind::Keyboard;
   // A key uses its scan code both as instance and as id, so a test can write keys.values[ScanQ]
   // directly. The order of this list matters too: after an overflow, q is reported before a.
   for (U32 scan : {ScanQ, ScanA, ScanRAlt, ScanLShift})
      spec.objects.push_back({InputObjectKind::Key, InputObjectPushButton, scan, scan});
   // Counted from the finished list, so this has to follow the loop.
   spec.caps = {0, U32(spec.objects.size()), 0, false};
   return spec;
}

FakeDeviceSpec mouse()
{
   FakeDeviceSpec spec;
   spec.kind = InputDeviceKind::Mouse;
   spec.caps = {1, 1, 0, false};
   // The axis is relative and has no range, unlike those of the joystick.
   spec.objects = {{InputObjectKind::XAxis, InputObjectRelativeAxis, 0, 0},
                   {InputObjectKind::Button, InputObjectPushButton, 0, 1}};
   return spec;
}

// q types 'q', 'Q' and, with AltGr, '@'; the modifier keys type nothing.
U16 layoutAscii(U32 code, U32 state)
{
   // 49 is the engine key code that scan code 0x10 arrives as. Every other key, the modifiers
   // included, gives 0 for no character.
   if (code != 49)
      return 0;
   static const U16 characters[3] = {'q', 'Q', '@'};
   // The check keeps the index inside the three characters; a state of 3 or more types nothing.
   return state < 3 ? characters[state] : 0;
}
// A key layout is installed as a pair of functions. The modifier test checks only the direction
// from key to character, so the reverse one can answer 0 throughout.
U16 layoutKeyCode(U16)
{
   return 0;
}

bool fullScreen()
{
   return true;
}

// Runs each test on a fresh fake world with the real services installed. The global hooks, the
// backend factory and the key layout outlive a test, so whatever is changed here or in a test body
// is put back in the destructor.
class InputManagerTest : public morvel::test::ConsoleTest
{
protected:
   // The hooks are copied in the initialiser list, before the body installs services that may
   // overwrite them.
   InputManagerTest()
      : savedServices(ConsoleServices::hooks()), savedShell(PlatformShell::hooks()), savedWindow(WindowServices::hooks())
   {
      Input::installServices();
      // Drops the specs and opened devices of the previous test, so device(0) is the first device
      // of this one.
      FakeInputWorld::get() = FakeInputWorld{};
      Input::setBackendFactory(FakeInputBackend::make);
      Con::setBoolVariable("$enableDirectInput", true);
      // Mouse and joystick begin switched off and only the keyboard is on. A test that wants the
      // others enables them before start(), or through script afterwards.
      DInputManager::setMouseEnabled(false);
      DInputManager::setJoystickEnabled(false);
      Con::setBoolVariable("$pref::Input::KeyboardEnabled", true);
   }
   ~InputManagerTest() override
   {
      // Input is shut down first, while the fake backend and the installed hooks are still those
      // it was started with.
      Input::destroy();
      Input::setBackendFactory(makeSDLInputBackend);
      Input::setFullScreenQuery(nullptr);
      KeyLayoutSource::reset();
      ConsoleServices::hooks() = savedServices;
      PlatformShell::hooks() = savedShell;
      WindowServices::hooks() = savedWindow;
   }

   /// Starts input on the devices and makes it active.
   void start(std::vector<FakeDeviceSpec> specs)
   {
      // The specs must be in place before Input::init(), which creates the devices from them.
      FakeInputWorld::get().specs = std::move(specs);
      Input::init();
      // A failed ASSERT here leaves only this helper, not the test that called it.
      ASSERT_TRUE(Input::isEnabled());
      Input::activate();
   }
   // Gives null when input has no manager, as after a failed start, so callers use it only once
   // start-up has succeeded.
   DInputManager* manager() { return dynamic_cast<DInputManager*>(Input::getManager()); }
   // The at() call throws for an index with no opened device instead of reading past the end.
   FakeInputDevice& device(U32 index) { return *FakeInputWorld::get().opened.at(index); }

   // Runs one input pass and returns just the events of that pass. Calling it once before a test
   // changes any value sets the baseline against which later changes are found.
   std::vector<Seen> process()
   {
      game.events.clear();
      Input::process();
      std::vector<Seen> seen;
      for (const InputEvent& event : game.events)
         seen.push_back({event.objectCode, event.action, event.value});
      return seen;
   }
   // Clears the capture first, so the result holds only the lines this script printed.
   Lines run(const char* script)
   {
      capture.clear();
      Con::evaluate(script);
      return capture.texts();
   }

   ConsoleServices::Hooks savedServices;
   PlatformShell::Hooks savedShell;
   WindowServices::Hooks savedWindow;
   RecordingGame game;
};

// Each hat has its own set of four direction codes: the first uses 518 and 521 here, the second
// 532, 533 and 534. Angles are in hundredths of a degree, and one pass can carry a break from one
// hat and a make from the other.
TEST_F(InputManagerTest, HatSwitchesBreakTheOldDirectionThenMakeTheNew)
{
   DInputManager::setJoystickEnabled(true);
   start({joystick({}, 0, 2)});
   FakeInputDevice& stick = device(0);
   stick.values[200] = Centred;
   stick.values[201] = Centred;
   EXPECT_EQ(process(), std::vector<Seen>{}); // the first poll only sets the baseline

   // The steps build on each other, as every expected break names the direction made earlier.
   // Sectors include their lower edge: 4500 still counts as right (4500 up to 13500), so nothing
   // is sent, and 31500 already counts as up, so 534 breaks and 532 is made.
   const struct
   {
      U32 first;
      U32 second;
      std::vector<Seen> expected;
   } steps[] = {
      {0, Centred, {{518, InputEvent::Make, 1}}},
      {9000, Centred, {{518, InputEvent::Break, 0}, {521, InputEvent::Make, 1}}},
      {4500, Centred, {}}, // a diagonal within the right-hand sector
      {Centred, 18000, {{521, InputEvent::Break, 0}, {533, InputEvent::Make, 1}}},
      {Centred, 27000, {{533, InputEvent::Break, 0}, {534, InputEvent::Make, 1}}},
      {Centred, 31500, {{534, InputEvent::Break, 0}, {532, InputEvent::Make, 1}}},
   };
   for (const auto& step : steps)
   {
      SCOPED_TRACE(step.first);
      stick.values[200] = step.first;
      stick.values[201] = step.second;
      EXPECT_EQ(process(), step.expected);
   }
}

TEST_F(InputManagerTest, PolledAxesReportEveryPassButtonsOnlyOnChange)
{
   DInputManager::setJoystickEnabled(true);
   FakeDeviceSpec spec = joystick({InputObjectKind::XAxis, InputObjectKind::Slider}, 1, 0);
   // Id 1 is the slider. Without a range its raw 7 comes through as 7.0, while the X axis at the
   // top of 0 to 65535 gives 1.0.
   spec.ranges.erase(1); // no range: the raw value
   start({spec});
   FakeInputDevice& stick = device(0);
   stick.values[0] = 65535;
   stick.values[1] = 7;
   // Already down at the first poll, so it belongs to the baseline and no make is sent. The
   // release two passes later is the first change and gives the break of 256.
   stick.values[100] = Pressed;
   EXPECT_EQ(process(), (std::vector<Seen>{{0, InputEvent::Move, 1.0f}, {0, InputEvent::Move, 7.0f}}));
   EXPECT_EQ(process(), (std::vector<Seen>{{0, InputEvent::Move, 1.0f}, {0, InputEvent::Move, 7.0f}}));
   stick.values[100] = 0;
   EXPECT_EQ(process(), (std::vector<Seen>{{0, InputEvent::Move, 1.0f},
                                           {0, InputEvent::Move, 7.0f},
                                           {256, InputEvent::Break, 0.0f}}));
   // Both axes carry object code 0, so only the object type tells the X axis from the slider.
   EXPECT_EQ(game.events.back().objectType, DInputDevice::ButtonObject);
   EXPECT_EQ(game.events.front().objectType, DInputDevice::XAxisObject);
   EXPECT_EQ(game.events[1].objectType, DInputDevice::SliderObject);
}

// An axis maps to 2 * (raw - low) / (high - low) - 1. For 32767 that is 65534 / 65535 - 1, or -1 /
// 65535, so this odd range has no raw value that gives exactly 0.
TEST_F(InputManagerTest, AxesNormaliseOverTheirRange)
{
   DInputManager::setJoystickEnabled(true);
   FakeDeviceSpec spec = joystick({InputObjectKind::XAxis, InputObjectKind::YAxis}, 0, 0);
   // The low and high ends are equal, which would divide by zero; such an axis reports 0.
   spec.ranges[1] = {5, 5}; // a range with one value
   start({spec});
   const struct
   {
      U32 raw;
      // The last case shows that raw values are read as signed and are not clamped: -70000 gives
      // (-140000 - 65535) / 65535, about -3.14.
      F32 expected;
   } cases[] = {{32767, F32(-1.0 / 65535.0)}, {0, -1.0f}, {65535, 1.0f}, {U32(-70000), F32(-205535.0 / 65535.0)}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.raw);
      device(0).values[0] = c.raw;
      const std::vector<Seen> seen = process();
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_EQ(seen[0].value, c.expected);
      EXPECT_EQ(seen[1].value, 0.0f);
   }
}

TEST_F(InputManagerTest, ModifierKeysTravelWithLaterKeysAndPickTheirCharacter)
{
   start({keyboard()});
   // Installed after start(), so it is the layout in force when the key events are translated.
   KeyLayoutSource::install({layoutAscii, layoutKeyCode});
   FakeInputDevice& keys = device(0);
   process(); // the sync after acquisition: nothing is down

   // A modifier key's own event carries modifier 0, even while another modifier is held, but it
   // changes the published state at once. Later keys carry that state: q with right Alt gives '@',
   // and with left Shift added, Shift decides and the release gives 'Q'.
   const struct
   {
      U32 scan;
      U32 value;
      U16 code;
      U8 modifier;
      U16 ascii;
      U32 published;
   } steps[] = {
      {ScanQ, Pressed, 49, 0, 'q', 0},
      {ScanRAlt, Pressed, 116, 0, 0, ModRAlt},
      {ScanQ, Pressed, 49, ModRAlt, '@', ModRAlt},
      {ScanLShift, Pressed, 117, 0, 0, ModRAlt | ModLShift},
      {ScanQ, 0, 49, ModRAlt | ModLShift, 'Q', ModRAlt | ModLShift},
      {ScanRAlt, 0, 116, 0, 0, ModLShift},
      {ScanLShift, 0, 117, 0, 0, 0},
   };
   for (const auto& step : steps)
   {
      SCOPED_TRACE(step.code);
      keys.change(step.scan, step.value);
      process();
      // One change must give one event; the ASSERT also protects the index on the next line.
      ASSERT_EQ(game.events.size(), 1u);
      const InputEvent& event = game.events[0];
      EXPECT_EQ(event.deviceType, InputEvent::KeyboardDevice);
      EXPECT_EQ(event.objectType, InputEvent::KeyObject);
      EXPECT_EQ(event.objectCode, step.code);
      EXPECT_EQ(event.action, step.value ? InputEvent::Make : InputEvent::Break);
      EXPECT_EQ(event.modifier, step.modifier);
      EXPECT_EQ(event.ascii, step.ascii);
      EXPECT_EQ(Platform::getModifierKeys(), step.published);
   }
}

TEST_F(InputManagerTest, OverflowedBufferResynchronisesTheKeyboard)
{
   start({keyboard()});
   FakeInputDevice& keys = device(0);
   process();

   // q went down but its record was lost with the overflow; a goes down normally.
   keys.values[ScanQ] = Pressed;
   keys.change(ScanA, Pressed);
   keys.queue.push_back({999, Pressed}); // an offset no object has: skipped
   // The records that did arrive are still delivered in this pass. The lost ones are recovered in
   // the next pass, by comparing the device's state with what was last reported.
   keys.nextDataResult = InputResult::BufferOverflow;
   EXPECT_EQ(process(), (std::vector<Seen>{{33, InputEvent::Make, 1}}));
   EXPECT_TRUE(capture.contains("DInputDevice::processAsync -- keyboard0 input device's event buffer overflowed!"));

   keys.values[ScanA] = 0; // released while its record was lost as well
   // The comparison follows the keyboard's object order, so the make of q (49) comes before the
   // break of a (33), whatever order the keys really moved in.
   EXPECT_EQ(process(), (std::vector<Seen>{{49, InputEvent::Make, 1}, {33, InputEvent::Break, 0}}));
   // Buffered reading works again after the resync, and q is now known to be down, so its release
   // gives a single break.
   keys.change(ScanQ, 0);
   EXPECT_EQ(process(), (std::vector<Seen>{{49, InputEvent::Break, 0}}));
}

TEST_F(InputManagerTest, ActivationTakesKeyboardZeroAndMiceOnlyInFullScreen)
{
   DInputManager::setMouseEnabled(true);
   start({keyboard(), keyboard(), mouse()});
   EXPECT_TRUE(capture.contains("   keyboard1 input device created."));
   EXPECT_TRUE(device(0).acquired);
   // The second keyboard is created but not acquired: activation takes only keyboard0.
   EXPECT_FALSE(device(1).acquired);
   EXPECT_FALSE(device(2).acquired); // windowed
   EXPECT_FALSE(manager()->isMouseActive());

   Input::deactivate();
   EXPECT_FALSE(device(0).acquired);
   // The query is consulted on activation, so input is deactivated and activated again around the
   // change.
   Input::setFullScreenQuery(fullScreen);
   Input::activate();
   EXPECT_TRUE(device(2).acquired);
   EXPECT_TRUE(manager()->isMouseActive());

   // A kind switched off by script stays off across focus changes.
   run("deactivateKeyboard();");
   Input::deactivate();
   Input::activate();
   EXPECT_FALSE(device(0).acquired);
   EXPECT_TRUE(device(2).acquired);
}

TEST_F(InputManagerTest, ScriptFunctionsAndTheStateTheyPrint)
{
   start({keyboard(), mouse(), joystick({InputObjectKind::XAxis, InputObjectKind::YAxis, InputObjectKind::Slider}, 2, 1)});
   Input::deactivate();
   EXPECT_EQ(run("echo(enableMouse());"), (Lines{"DirectInput mouse enabled.", "1"}));
   // Enabling a kind while input is inactive only records the wish; the device is not touched.
   EXPECT_EQ(device(1).acquireCalls, 0);

   Input::activate();
   // The rows run in order on the same input state. Repeating enableJoystick() still returns 1 but
   // prints nothing, and disableMouse() prints no unacquired line because the windowed mouse was
   // not acquired.
   const struct
   {
      const char* script;
      Lines printed;
   } cases[] = {
      {"echoInputState();",
       {"DirectInput is enabled and active.", "- Keyboard is enabled and active.", "- Mouse is enabled and inactive.",
        "- Joystick is disabled and inactive."}},
      {"echo(enableJoystick());", {"joystick0 input device acquired.", "DirectInput joystick enabled.", "1"}},
      {"echo(enableJoystick());", {"1"}},
      {"disableJoystick();", {"joystick0 input device unacquired.", "DirectInput joystick disabled."}},
      {"disableJoystick();", {}},
      {"echo(isJoystickDetected());", {"1"}},
      {"echo(getJoystickAxes(0));", {"3\tX\tY\tS"}},
      {"echo(\"[\" @ getJoystickAxes(1) @ \"]\");", {"[]"}},
      {"echo(\"[\" @ getJoystickAxes(-1) @ \"]\");", {"[]"}},
      {"disableMouse();", {"DirectInput mouse disabled."}},
      {"deactivateDirectInput(); echoInputState();",
       {"keyboard0 input device unacquired.", "DirectInput deactivated.", "DirectInput is enabled but inactive.",
        "- Keyboard is enabled and inactive.", "- Mouse is disabled and inactive.",
        "- Joystick is disabled and inactive."}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.script);
      EXPECT_EQ(run(c.script), c.printed);
   }

   Input::destroy();
   // With the manager gone the functions still answer: 0 for both questions and an empty axis
   // list.
   EXPECT_EQ(run("echoInputState(); echo(activateKeyboard() @ isJoystickDetected() @ \"[\" @ getJoystickAxes(0) @ \"]\");"),
             (Lines{"DirectInput is not enabled.", "00[]"}));
}

TEST_F(InputManagerTest, StartUpReportsWhatItFound)
{
   FakeDeviceSpec broken = joystick({InputObjectKind::XAxis}, 0, 0);
   broken.failCreate = true;
   // A device that lists more objects than its capabilities counted keeps the first ones.
   FakeDeviceSpec crowded = joystick({InputObjectKind::XAxis, InputObjectKind::YAxis, InputObjectKind::ZAxis}, 0, 0);
   // The capabilities promise two axes and the list offers three, so Z is dropped and the string
   // reads X and Y.
   crowded.caps.axes = 2;
   // One whose object list fails still counts as created, with no objects to read.
   FakeDeviceSpec unlisted = joystick({InputObjectKind::XAxis}, 1, 0);
   unlisted.failEnumerate = true;
   FakeInputWorld::get().specs = {broken, crowded, unlisted};
   Input::init();
   EXPECT_EQ(capture.texts(), (Lines{"Input Init:", "  CreateDevice failed for the joystick0 input device!",
                                     "   joystick1 input device created.", "   DirectInput enabled.", ""}));
   EXPECT_EQ(manager()->getJoystickAxesString(1), "2\tX\tY");
   // The count comes from the capabilities and the names from the object list, so a failed listing
   // leaves the bare "1". The index shows that joystick0 keeps its number although its creation
   // failed.
   EXPECT_EQ(manager()->getJoystickAxesString(2), "1");
   DInputManager::setJoystickEnabled(true);
   Input::activate();
   EXPECT_TRUE(device(1).acquired);
   // Both events come from the crowded joystick, whose raw 0 is the bottom of the range; the one
   // without objects adds none.
   EXPECT_EQ(process(), (std::vector<Seen>{{0, InputEvent::Move, -1.0f}, {0, InputEvent::Move, -1.0f}}));
   Input::deactivate();

   capture.clear();
   FakeInputWorld::get().startFails = true;
   // Starting again after a success replaces the old manager, so a failure leaves none, and
   // activating without one leaves input inactive.
   Input::init();
   EXPECT_EQ(capture.texts(), (Lines{"Input Init:", "   DirectInput not enabled.", ""}));
   EXPECT_EQ(Input::getManager(), nullptr);
   Input::activate();
   EXPECT_FALSE(Input::isActive());
}

TEST_F(InputManagerTest, ScriptThatSwitchesInputOffDuringAPassIsSafe)
{
   DInputManager::setJoystickEnabled(true);
   start({joystick({}, 2, 0)});
   // Nothing hands this object to the input code, so the test relies on its construction alone
   // making it the receiver in place of the fixture's game.
   struct DisablingGame : GameInterface
   {
      void processInputEvent(InputEvent*) override
      {
         ++seen;
         Input::deactivate();
         Input::disable();
         // Asking for input again from inside the pass is refused; the same call succeeds once the
         // pass has returned.
         reenabled = Input::enable();
      }
      int seen = 0;
      bool reenabled = true;
   } disabling;
   // Sets the baseline with both buttons up, so that both presses below count as changes.
   process();
   device(0).values[100] = Pressed;
   device(0).values[101] = Pressed;
   Input::process();
   // Two buttons went down but only one event arrives, because the pass stops once the first
   // handler has switched input off.
   EXPECT_EQ(disabling.seen, 1);
   EXPECT_FALSE(disabling.reenabled);
   EXPECT_FALSE(Input::isEnabled());
   EXPECT_TRUE(Input::enable());
}
} // namespace
