// The window procedure on injected messages: keys, modifiers, mouse buttons, wheel,
// focus, the locked mouse, the queue's order and the quit and close paths.
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformSDL/keyCodes.h"
#include "platformSDL/keyTranslator.h"
#include "platformSDL/windowProc.h"
#include "platformSDL/windowServices.h"
#include "platformSDL/windowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// Records the events the window procedure posts.
class RecordingGame : public GameInterface
{
public:
   // Events are copied in by value, because the pointer handed to the callback need not stay valid
   // once the call returns; tests read them afterwards by index, in order of arrival.
   std::vector<InputEvent> inputs;
   std::vector<MouseMoveEvent> moves;
   U32 quits = 0;
   U32 refreshes = 0;
   void processInputEvent(InputEvent* event) override { inputs.push_back(*event); }
   void processMouseMoveEvent(MouseMoveEvent* event) override { moves.push_back(*event); }
   void processQuitEvent() override { ++quits; }
   void refreshWindow() override { ++refreshes; }
};

/// A 200 x 100 window whose cursor the test moves.
class FakeWindowSystem : public WindowSystem
{
public:
   // The cursor starts at the centre of the 200 x 100 window, so the locked mouse has no offset to
   // report until a test moves it.
   S32 cursorX = 100, cursorY = 50;
   bool cursorVisible = true;
   bool captured = false;
   bool confined = false;
   bool focus = true;
   U32 waits = 0;

   // Fetching brings in nothing, so the messages handled are just those a test sends or posts
   // itself.
   void fetchMessages() override {}
   // Returns at once and only counts, so a test can prove that a pass waited without being held up
   // by it.
   void waitForInput(U32) override { ++waits; }
   bool hasWindow() override { return true; }
   bool hasFocus() override { return focus; }
   void raiseWindow() override {}
   void getWindowSize(S32* width, S32* height) override
   {
      *width = 200;
      *height = 100;
   }
   void getCursorPosition(S32* x, S32* y) override
   {
      *x = cursorX;
      *y = cursorY;
   }
   // Keeps the position it is given, which makes the recentring of a locked mouse visible in
   // cursorX and cursorY.
   void setCursorPosition(S32 x, S32 y) override
   {
      cursorX = x;
      cursorY = y;
   }
   void setCursorVisible(bool visible) override { cursorVisible = visible; }
   void captureMouse(bool capture) override { captured = capture; }
   void confineCursor(bool confine) override { confined = confine; }
   // A fixed answer keeps the state of the real keyboard out of the expected characters.
   bool isCapsLockOn() override { return false; }
   void enableTextInput(bool) override {}
};

// Joins the console harness to a recording game and a fake window. Most tests call the window
// procedure directly through the helpers below; the close tests go through the message queue and
// Platform::process instead.
class WindowProcTest : public morvel::test::ConsoleTest
{
protected:
   WindowProcTest()
   {
      // The layout is fixed because the tests expect particular characters, such as ';' from scan
      // code 0x27. The window system is installed before the window state is initialised and input
      // is opened.
      KeyTranslator::useLayout("us");
      Platform::setWindowSystem(&system);
      Platform::initWindowState();
      Platform::openWindowMessages();
   }
   // This body runs before the members are destroyed, so the pointer to the fake system is
   // withdrawn while that object still exists. Resetting the hooks keeps a lambda set by one test
   // from acting in the next.
   ~WindowProcTest() override
   {
      Platform::closeWindowMessages();
      Platform::setWindowSystem(nullptr);
      WindowServices::resetHooks();
   }

   /// Dispatches one message as the pump does.
   void send(U32 message, U32 wParam = 0, U32 lParam = 0)
   {
      Platform::windowProc({message, wParam, lParam});
   }
   void moveTo(S32 x, S32 y)
   {
      // The position travels in fields of its own, after the two parameters, so it is not packed
      // into 16-bit halves.
      Platform::windowProc({MsgMouseMove, 0, 0, x, y});
   }
   // Builds the key data from the scan code, the previous state and the release flag. A press with
   // wasDown set is an auto-repeat: key(VK_A, 0x1E, true, true) must arrive as Repeat, not Make.
   void key(U32 virtualKey, U32 scanCode, bool down, bool wasDown = false)
   {
      send(down ? MsgKeyDown : MsgKeyUp, virtualKey, KeyData::make(scanCode, wasDown, !down));
   }

   RecordingGame game;
   FakeWindowSystem system;
};

// The fields that differ from key to key. The defaulted comparison lets a whole sequence be
// checked with one EXPECT_EQ on vectors.
struct KeyEventView
{
   U16 code;
   U8 action;
   U8 modifier;
   U16 ascii;
   bool operator==(const KeyEventView&) const = default;
};

// Checks what every keyboard event must share, then reduces each event to its view. The checks are
// EXPECT, so one wrong event does not hide the ones after it.
std::vector<KeyEventView> keyEvents(const std::vector<InputEvent>& events)
{
   std::vector<KeyEventView> views;
   for (const InputEvent& e : events)
   {
      EXPECT_EQ(e.deviceType, InputEvent::KeyboardDevice);
      EXPECT_EQ(e.objectType, InputEvent::KeyObject);
      // Make and Repeat both carry 1; only Break carries 0.
      EXPECT_EQ(e.value, e.action == InputEvent::Break ? 0.0f : 1.0f);
      views.push_back({e.objectCode, e.action, e.modifier, e.ascii});
   }
   return views;
}

// A modifier key's own events never show its own bit: the left shift's make and break both carry
// 0, while the three events of A between them carry ModLShift.
TEST_F(WindowProcTest, KeyMakeRepeatAndBreakCarryTheModifiersHeldBefore)
{
   key(VK_SHIFT, 0x2A, true);                 // left shift
   key(VK_A, 0x1E, true);                     // a
   key(VK_A, 0x1E, true, true);               // a repeats
   key(VK_A, 0x1E, false, true);              // a released
   key(VK_SHIFT, 0x2A, false, true);          // left shift released
   // Both control keys share VK_CONTROL; the extended flag in the scan code is what makes this one
   // KEY_RCONTROL.
   key(VK_CONTROL, 0x1D | SCAN_EXTENDED, true); // right control
   // Control does not turn the digit into a control character: the event still carries '1', with
   // ModRControl beside it.
   key(VK_0 + 1, 0x02, true);                 // 1 with control
   key(VK_CONTROL, 0x1D | SCAN_EXTENDED, false, true);
   key(VK_RETURN, 0x1C | SCAN_EXTENDED, true); // numeric-pad enter
   key(VK_F1 + 4, 0x3F, true);                // f5: no character
   key(VK_SEMICOLON, 0x27, true);             // named by its scan code
   key(VK_DIVIDE, 0x35 | SCAN_EXTENDED, true); // extended: not the slash key
   key(VK_LWIN, 0x5B | SCAN_EXTENDED, true);
   // One entry for each of the thirteen calls above, in the same order, so a dropped or doubled
   // event shifts the rest and fails the comparison.
   const std::vector<KeyEventView> expected = {
      {KEY_LSHIFT, InputEvent::Make, 0, 0},
      {KEY_A, InputEvent::Make, ModLShift, 'A'},
      {KEY_A, InputEvent::Repeat, ModLShift, 'A'},
      {KEY_A, InputEvent::Break, ModLShift, 'A'},
      {KEY_LSHIFT, InputEvent::Break, 0, 0},
      {KEY_RCONTROL, InputEvent::Make, 0, 0},
      {KEY_1, InputEvent::Make, ModRControl, '1'},
      {KEY_RCONTROL, InputEvent::Break, 0, 0},
      {KEY_NUMPADENTER, InputEvent::Make, 0, '\r'},
      {U16(KEY_F1 + 4), InputEvent::Make, 0, 0},
      {KEY_SEMICOLON, InputEvent::Make, 0, ';'},
      {KEY_DIVIDE, InputEvent::Make, 0, '/'},
      {KEY_WIN_LWINDOW, InputEvent::Make, 0, 0},
   };
   EXPECT_EQ(keyEvents(game.inputs), expected);
   // The left Windows key is still down here, so this also shows that it contributes no modifier
   // bit.
   EXPECT_EQ(Platform::getModifierKeys(), 0u);
}

TEST_F(WindowProcTest, RightShiftSetsAndClearsItsOwnBit)
{
   // The virtual key is the same as for the left shift, so the scan code alone selects the right
   // one. The release must clear that same bit, or the modifier would stay stuck.
   key(VK_SHIFT, SCAN_RSHIFT, true);
   EXPECT_EQ(Platform::getModifierKeys(), U32(ModRShift));
   key(VK_SHIFT, SCAN_RSHIFT, false, true);
   EXPECT_EQ(Platform::getModifierKeys(), 0u);
   const std::vector<KeyEventView> expected = {{KEY_RSHIFT, InputEvent::Make, 0, 0},
                                               {KEY_RSHIFT, InputEvent::Break, 0, 0}};
   EXPECT_EQ(keyEvents(game.inputs), expected);
}

TEST_F(WindowProcTest, CapsLockTogglesOnItsPressOnly)
{
   key(VK_CAPSLOCK, 0x3A, true);
   // Were a repeat to toggle as well, the lock would be off again after this line and the first
   // letter would come out as 'a'.
   key(VK_CAPSLOCK, 0x3A, true, true); // held: the repeats leave it on
   key(VK_CAPSLOCK, 0x3A, false, true);
   key(VK_A, 0x1E, true);
   key(VK_CAPSLOCK, 0x3A, true);
   key(VK_CAPSLOCK, 0x3A, false, true);
   key(VK_A, 0x1E, true);
   // Events 0 to 2 are the first press, repeat and release of caps lock, 3 is the upper-case
   // letter, 4 and 5 the second press and release, and 6 the lower-case letter.
   ASSERT_EQ(game.inputs.size(), 7u);
   EXPECT_EQ(game.inputs[1].action, InputEvent::Repeat);
   EXPECT_EQ(game.inputs[3].ascii, 'A');
   EXPECT_EQ(game.inputs[6].ascii, 'a');
}

TEST_F(WindowProcTest, KeyboardMessagesAreLeftToActiveInputDevices)
{
   // The two hooks act separately: with just the keyboard claimed, the key is dropped but the
   // mouse move still arrives.
   WindowServices::hooks().isInputKeyboardActive = [] { return true; };
   key(VK_A, 0x1E, true);
   moveTo(3, 4);
   EXPECT_TRUE(game.inputs.empty());
   EXPECT_EQ(game.moves.size(), 1u);
   // With the mouse claimed too, neither a move nor a button press gets through, so the counts
   // stay at one move and no inputs.
   WindowServices::hooks().isInputMouseActive = [] { return true; };
   moveTo(5, 6);
   send(MsgLButtonDown);
   EXPECT_EQ(game.moves.size(), 1u);
   EXPECT_TRUE(game.inputs.empty());
}

TEST_F(WindowProcTest, MouseButtonsMotionAndWheel)
{
   // Shift stays down for the whole test, so the mouse events must all carry ModLShift. Its own
   // key event is cleared away because the loop below expects mouse events only.
   key(VK_SHIFT, 0x2A, true);
   game.inputs.clear();
   // Outside the window on both axes; the coordinates must arrive unclamped.
   moveTo(-5, 300);
   send(MsgLButtonDown);
   // The press captures the mouse, so that the release reaches the window even when it happens
   // outside; the release gives the capture back.
   EXPECT_TRUE(system.captured);
   send(MsgLButtonUp);
   EXPECT_FALSE(system.captured);
   send(MsgMButtonDown);
   // A delta of 60 posts nothing, and it is not carried over either: the -120 that follows arrives
   // as exactly -120, not as -60.
   send(MsgMouseWheel, makeWheelData(60));
   send(MsgMouseWheel, makeWheelData(-120));

   ASSERT_EQ(game.moves.size(), 1u);
   EXPECT_EQ(game.moves[0].x, -5);
   EXPECT_EQ(game.moves[0].y, 300);
   EXPECT_EQ(game.moves[0].modifier, ModLShift);
   EXPECT_FALSE(system.cursorVisible);
   // A position past 16 bits (a window spanning several large screens) arrives whole.
   moveTo(40000, -40000);
   ASSERT_EQ(game.moves.size(), 2u);
   EXPECT_EQ(game.moves[1].x, 40000);
   EXPECT_EQ(game.moves[1].y, -40000);

   // Leaves out the device and modifier, which the loop checks once for all events.
   struct View
   {
      U16 objectType, code;
      U8 action;
      F32 value;
      bool operator==(const View&) const = default;
   };
   std::vector<View> got;
   for (const InputEvent& e : game.inputs)
   {
      EXPECT_EQ(e.deviceType, InputEvent::MouseDevice);
      EXPECT_EQ(e.modifier, ModLShift);
      got.push_back({e.objectType, e.objectCode, e.action, e.value});
   }
   // The left button is code 256 and the middle one 258. Moves are absent because they go to
   // processMouseMoveEvent, and the wheel's first delta is absent because it posted nothing.
   const std::vector<View> expected = {
      {InputEvent::ButtonObject, 256, InputEvent::Make, 1.0f},
      {InputEvent::ButtonObject, 256, InputEvent::Break, 0.0f},
      {InputEvent::ButtonObject, 258, InputEvent::Make, 1.0f},
      {InputEvent::ZAxisObject, 0, InputEvent::Move, -120.0f},
   };
   EXPECT_EQ(got, expected);

   // Motion over the window's client area hid the cursor; motion over its border must bring it
   // back.
   send(MsgNonClientMouseMove);
   EXPECT_TRUE(system.cursorVisible);
}

TEST_F(WindowProcTest, FocusLossReleasesHeldButtonsAndTellsTheScripts)
{
   // The script function appends its argument, so $focusSeen records both the values and their
   // order.
   Con::evaluate("function windowFocusChanged(%f) { $focusSeen = $focusSeen @ %f; }");
   Con::setVariable("$focusSeen", "");
   send(MsgActivate, 1);
   send(MsgRButtonDown);
   // No button-up message is sent. The second event below is a Break made up by the focus loss,
   // without which the game would believe the right button was still held.
   send(MsgActivate, 0);
   ASSERT_EQ(game.inputs.size(), 2u);
   EXPECT_EQ(game.inputs[1].objectCode, 257);
   EXPECT_EQ(game.inputs[1].action, InputEvent::Break);
   EXPECT_FALSE(system.captured);
   EXPECT_TRUE(system.cursorVisible);
   // Gaining focus appended 1 and losing it appended 0.
   EXPECT_EQ(std::string(Con::getVariable("$focusSeen")), "10");
   EXPECT_EQ(game.refreshes, 1u);

   send(MsgActivate, 0); // nothing is held any more
   EXPECT_EQ(game.inputs.size(), 2u);
}

TEST_F(WindowProcTest, LockedMousePostsAxisMovesAndRecentres)
{
   send(MsgActivate, 1);
   Platform::lockMouse(true);
   EXPECT_TRUE(system.confined);
   // The fake cursor does not follow messages, so the test puts it where the message says it is.
   system.cursorX = 105;
   system.cursorY = 50;
   moveTo(105, 50);
   send(MsgLButtonDown);
   EXPECT_FALSE(system.captured);
   EXPECT_TRUE(game.moves.empty());
   // The offset from the centre is 105 - 100 = 5 across and 50 - 50 = 0 down. A zero offset posts
   // no event, so the inputs are one x-axis move and the button press.
   ASSERT_EQ(game.inputs.size(), 2u);
   EXPECT_EQ(game.inputs[0].objectType, InputEvent::XAxisObject);
   EXPECT_EQ(game.inputs[0].action, InputEvent::Move);
   EXPECT_EQ(game.inputs[0].value, 5.0f);
   EXPECT_EQ(game.inputs[1].objectCode, 256);
   // The cursor is back in the middle, so the next offset is measured from there and not added to
   // this one.
   EXPECT_EQ(system.cursorX, 100);
   EXPECT_EQ(system.cursorY, 50);

   // Polled without any message: 40 - 50 = -10 on the y axis, and again nothing for the axis that
   // did not move.
   system.cursorY = 40;
   Platform::processLockedMouse();
   ASSERT_EQ(game.inputs.size(), 3u);
   EXPECT_EQ(game.inputs[2].objectType, InputEvent::YAxisObject);
   EXPECT_EQ(game.inputs[2].value, -10.0f);

   Platform::lockMouse(false);
   EXPECT_FALSE(system.confined);
   // A hundred pixels from the centre, which would give an event if the mouse were still locked.
   system.cursorX = 0;
   Platform::processLockedMouse();
   EXPECT_EQ(game.inputs.size(), 3u);
}

TEST_F(WindowProcTest, InputMessagesBecomeEventsAsDispatchedWhileInputIsOpen)
{
   Platform::windowProc({MsgMouseMove, 0, 0, 1, 1});
   Platform::windowProc({MsgMouseMove, 0, 0, 2, 2});
   Platform::windowProc({MsgMouseMove, 0, 0, 3, 3});
   // Successive moves are neither merged nor reordered: three messages give three events, each
   // with its own position.
   ASSERT_EQ(game.moves.size(), 3u);
   EXPECT_EQ(game.moves[0].x, 1);
   EXPECT_EQ(game.moves[2].x, 3);

   // Nothing arrives once input has closed.
   Platform::closeWindowMessages();
   moveTo(4, 4);
   EXPECT_EQ(game.moves.size(), 3u);
}

TEST_F(WindowProcTest, ImeCharactersArriveAsKeyPairs)
{
   // Each character becomes a Make and a Break with the same character. 0xE9 has no key and so
   // carries code 0, while 8 is recognised as KEY_BACKSPACE.
   send(MsgImeChar, 0x00E9);
   send(MsgImeChar, 8);
   ASSERT_EQ(game.inputs.size(), 4u);
   const std::vector<KeyEventView> expected = {
      {0, InputEvent::Make, 0, 0xE9}, {0, InputEvent::Break, 0, 0xE9},
      {KEY_BACKSPACE, InputEvent::Make, 0, 8}, {KEY_BACKSPACE, InputEvent::Break, 0, 8}};
   for (size_t i = 0; i < expected.size(); ++i)
   {
      const InputEvent& e = game.inputs[i];
      EXPECT_EQ((KeyEventView{e.objectCode, e.action, e.modifier, e.ascii}), expected[i]);
   }
}

TEST_F(WindowProcTest, TheCloseMessageEndsTheLoopAndTheCloseButtonAsksTheScript)
{
   Con::evaluate("function escapeFromApplication() { $escapes++; }");
   Con::setIntVariable("$escapes", 0);
   // Connects Platform::process to the message pump, so the posted messages below are taken from
   // the queue rather than handed straight to the window procedure.
   PlatformShell::hooks().pumpWindowMessages = Platform::pumpWindowMessages;
   Platform::postWindowMessage({MsgSysCommand, SystemCommandClose, 0});
   Platform::process();
   EXPECT_EQ(Con::getIntVariable("$escapes"), 1);
   // Where the script function exists, the close button only calls it; ending the program is left
   // to the script.
   EXPECT_EQ(game.quits, 0u);

   Platform::postWindowMessage({MsgClose, 0, 0});
   Platform::postWindowMessage({MsgMouseMove, 0, 0});
   Platform::process();
   // The fixture's destructor resets the hooks of WindowServices but not these, so the test does
   // it itself.
   PlatformShell::resetHooks();
   EXPECT_EQ(game.quits, 1u);
}

TEST_F(WindowProcTest, WithoutAScriptToAskTheCloseButtonEndsTheSessionAndFocusChangesAreQuiet)
{
   PlatformShell::hooks().pumpWindowMessages = Platform::pumpWindowMessages;
   game.setRunning(true);
   // This test defines neither script function, so both messages must notice that and avoid the
   // call; an attempt would leave "Unknown command" in the captured console text.
   Platform::postWindowMessage({MsgActivate, 0, 0});
   Platform::postWindowMessage({MsgSysCommand, SystemCommandClose, 0});
   Platform::process();
   PlatformShell::resetHooks();
   EXPECT_EQ(game.quits, 1u);
   EXPECT_FALSE(capture.contains("Unknown command")) << ::testing::PrintToString(capture.texts());
}

TEST_F(WindowProcTest, APassWaitsForInputOnlyWhileAnotherWindowIsInFront)
{
   // The fake window has focus at first, so the pass does not wait.
   EXPECT_FALSE(Platform::paceInBackground());
   system.focus = false;
   EXPECT_TRUE(Platform::paceInBackground());
   EXPECT_EQ(system.waits, 1u);
   // Without a window system the function must return false before using the pointer, and no
   // window counts as created.
   Platform::setWindowSystem(nullptr);
   EXPECT_FALSE(Platform::paceInBackground());
   EXPECT_FALSE(Platform::isWindowCreated());
}

TEST_F(WindowProcTest, MoveAndExposureRefreshTheWindow)
{
   // Each of the two messages asks for one refresh.
   send(MsgMove);
   send(MsgExposed);
   EXPECT_EQ(game.refreshes, 2u);
}
} // namespace
