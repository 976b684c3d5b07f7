// A real window under the test display: SDL events pushed into it come out of the
// pump as the expected input events, and the clipboard round-trips text.
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/keyCodes.h"
#include "platformSDL/keyTranslator.h"
#include "platformSDL/sdlWindowSystem.h"
#include "platformSDL/windowProc.h"
#include "platformSDL/windowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Keeps a copy of each event, so a test can compare them after the pump has returned without
// relying on the pointer it passed in.
class RecordingGame : public GameInterface
{
public:
   std::vector<InputEvent> inputs;
   std::vector<MouseMoveEvent> moves;
   void processInputEvent(InputEvent* event) override { inputs.push_back(*event); }
   void processMouseMoveEvent(MouseMoveEvent* event) override { moves.push_back(*event); }
};

bool hasDisplay()
{
   // A DISPLAY that is set but empty counts as no display, just like one that is not set.
   const char* display = std::getenv("DISPLAY");
   return display && *display;
}

class SDLWindowTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      // A skip here keeps the test body from running, but Google Test still calls TearDown, with
      // window still null.
      if (!hasDisplay())
         GTEST_SKIP() << "no display";
      // The expected ascii values, such as 'A' with shift held, depend on a layout, so one is
      // fixed before any key is translated.
      KeyTranslator::useLayout("us");
      window = GameWindow::open("Morvel window test", 320, 240);
      ASSERT_NE(window, nullptr);
      Platform::setWindowSystem(SDLWindowSystem::get());
      Platform::initWindowState();
      Platform::openWindowMessages();
      // Whatever the window system says on its own (exposure, focus) is not under test.
      Platform::pumpWindowMessages();
      // The pump above may already have delivered events to the recorder, so both lists are
      // emptied before the test body looks at them.
      game.inputs.clear();
      game.moves.clear();
   }

   void TearDown() override
   {
      // Messages are closed while the window system is still installed. Only then is that pointer
      // reset and video stopped.
      Platform::closeWindowMessages();
      Platform::setWindowSystem(nullptr);
      GameWindow::stopVideo();
      KeyTranslator::release();
   }

   // Queues a key event addressed to the test window. Nothing reaches the game until the next
   // pump, so several calls build up one ordered sequence.
   void pushKey(SDL_Scancode scancode, bool down, U16 mod = KMOD_NONE)
   {
      SDL_Event event = {};
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.windowID = SDL_GetWindowID(window);
      event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.scancode = scancode;
      event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
      // Pushing an event does not change SDL's own keyboard state, so the modifiers held at that
      // moment have to be given by the caller.
      event.key.keysym.mod = mod;
      // SDL_PushEvent returns 1 only when the event was queued: 0 means a filter dropped it and a
      // negative value is an error.
      ASSERT_EQ(SDL_PushEvent(&event), 1);
   }

   // The position stays at 0, 0 from the zeroed event, yet button events are not expected to add a
   // mouse move.
   void pushButton(U8 button, bool down)
   {
      SDL_Event event = {};
      event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.windowID = SDL_GetWindowID(window);
      event.button.button = button;
      event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      ASSERT_EQ(SDL_PushEvent(&event), 1);
   }

   RecordingGame game;
   SDL_Window* window = nullptr;
};

// Queues ten SDL events, pumps once and compares the whole result, so a missing, extra or
// reordered event fails the test as well as a wrong field.
TEST_F(SDLWindowTest, PushedEventsArriveAsInputEvents)
{
   // The shift press and release carry no modifier themselves and are expected with modifier 0.
   // Only the two A events between them carry ModLShift.
   pushKey(SDL_SCANCODE_LSHIFT, true);
   pushKey(SDL_SCANCODE_A, true, KMOD_LSHIFT);
   pushKey(SDL_SCANCODE_A, false, KMOD_LSHIFT);
   pushKey(SDL_SCANCODE_LSHIFT, false);
   pushKey(SDL_SCANCODE_KP_DIVIDE, true);
   // Right control is never released. SDL mouse events have no modifier field, so the ModRControl
   // expected on the button and wheel events has to be remembered from this press.
   pushKey(SDL_SCANCODE_RCTRL, true);

   SDL_Event motion = {};
   motion.type = SDL_MOUSEMOTION;
   motion.motion.windowID = SDL_GetWindowID(window);
   motion.motion.x = 17;
   motion.motion.y = 23;
   ASSERT_EQ(SDL_PushEvent(&motion), 1);
   pushButton(SDL_BUTTON_RIGHT, true);
   pushButton(SDL_BUTTON_RIGHT, false);
   SDL_Event wheel = {};
   wheel.type = SDL_MOUSEWHEEL;
   wheel.wheel.windowID = SDL_GetWindowID(window);
   // One wheel step of -1 is expected as a Move event with value -120, so a step counts as 120.
   wheel.wheel.y = -1;
   ASSERT_EQ(SDL_PushEvent(&wheel), 1);

   EXPECT_TRUE(Platform::pumpWindowMessages());

   // Holds the InputEvent fields under test and compares them member by member, which lets two
   // whole vectors be checked at once.
   struct View
   {
      U16 device, code;
      U8 action, modifier;
      U16 ascii;
      F32 value;
      bool operator==(const View&) const = default;
   };
   std::vector<View> got;
   for (const InputEvent& e : game.inputs)
      got.push_back({e.deviceType, e.objectCode, e.action, e.modifier, e.ascii, e.value});
   // Nine rows for ten pushed events: the motion goes to processMouseMoveEvent instead and is
   // checked separately below.
   const std::vector<View> expected = {
      {InputEvent::KeyboardDevice, KEY_LSHIFT, InputEvent::Make, 0, 0, 1.0f},
      {InputEvent::KeyboardDevice, KEY_A, InputEvent::Make, ModLShift, 'A', 1.0f},
      {InputEvent::KeyboardDevice, KEY_A, InputEvent::Break, ModLShift, 'A', 0.0f},
      {InputEvent::KeyboardDevice, KEY_LSHIFT, InputEvent::Break, 0, 0, 0.0f},
      {InputEvent::KeyboardDevice, KEY_DIVIDE, InputEvent::Make, 0, '/', 1.0f},
      {InputEvent::KeyboardDevice, KEY_RCONTROL, InputEvent::Make, 0, 0, 1.0f},
      {InputEvent::MouseDevice, 257, InputEvent::Make, ModRControl, 0, 1.0f},
      {InputEvent::MouseDevice, 257, InputEvent::Break, ModRControl, 0, 0.0f},
      {InputEvent::MouseDevice, 0, InputEvent::Move, ModRControl, 0, -120.0f},
   };
   EXPECT_EQ(got, expected);
   ASSERT_EQ(game.moves.size(), 1u);
   EXPECT_EQ(game.moves[0].x, 17);
   EXPECT_EQ(game.moves[0].y, 23);
}

// Closing the window only calls the script function and the pump still returns true, so the script
// decides what happens. SDL_QUIT makes the pump return false.
TEST_F(SDLWindowTest, TheCloseButtonAsksTheScriptAndAQuitRequestEndsThePump)
{
   Con::evaluate("function escapeFromApplication() { $escapes++; }");
   Con::setIntVariable("$escapes", 0);
   SDL_Event close = {};
   close.type = SDL_WINDOWEVENT;
   close.window.windowID = SDL_GetWindowID(window);
   close.window.event = SDL_WINDOWEVENT_CLOSE;
   ASSERT_EQ(SDL_PushEvent(&close), 1);
   EXPECT_TRUE(Platform::pumpWindowMessages());
   EXPECT_EQ(Con::getIntVariable("$escapes"), 1);

   SDL_Event quit = {};
   quit.type = SDL_QUIT;
   ASSERT_EQ(SDL_PushEvent(&quit), 1);
   EXPECT_FALSE(Platform::pumpWindowMessages());
}

TEST_F(SDLWindowTest, TheClipboardRoundTripsText)
{
   // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
   // and the next letter, e, is one. The text mixes two- and three-byte UTF-8 sequences with
   // quotes.
   const char* text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \"quoted\"";
   ASSERT_TRUE(Platform::setClipboard(text));
   EXPECT_EQ(std::string(Platform::getClipboard()), text);
   EXPECT_FALSE(Platform::setClipboard(nullptr));
}

// Uses no fixture, so no window is opened. Video is stopped first so that an earlier test's
// connection cannot serve the clipboard.
TEST(Clipboard, WithoutADisplayReadsEmptyAndRefusesWrites)
{
   GameWindow::stopVideo();
   const char* display = std::getenv("DISPLAY");
   // Copied before the variable is removed, because the pointer from getenv may not survive that.
   // Afterwards display only tells whether there was a value to restore.
   const std::string saved = display ? display : "";
   ::unsetenv("DISPLAY");
   EXPECT_EQ(std::string(Platform::getClipboard()), "");
   EXPECT_FALSE(Platform::setClipboard("text"));
   if (display)
      ::setenv("DISPLAY", saved.c_str(), 1);
}
} // namespace
