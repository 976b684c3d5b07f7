// SDL events translated into window messages, without a display: the events are
// made here and go through the pump as the system's would.
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/keyCodes.h"
#include "platformSDL/keyTranslator.h"
#include "platformSDL/sdlEvents.h"
#include "platformSDL/windowProc.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
class RecordingGame : public GameInterface
{
public:
   std::vector<InputEvent> inputs;
   // Stores a copy, because the event passed in belongs to the caller.
   void processInputEvent(InputEvent* event) override { inputs.push_back(*event); }
};

// SDLEvents::translate() turns an SDL event into window messages, and
// Platform::pumpWindowMessages() delivers them to the game. A test therefore has to pump before it
// looks at the recorded inputs.
class SDLEventsTest : public morvel::test::ConsoleTest
{
protected:
   SDLEventsTest()
   {
      Platform::initWindowState();
      Platform::openWindowMessages();
   }
   ~SDLEventsTest() override
   {
      // The message queue and the layout chosen with useLayout are shared state, so both are given
      // up after each test.
      Platform::closeWindowMessages();
      KeyTranslator::release();
   }

   // Sends one key event as SDL would: scancode is the place on the keyboard, sym the key the
   // layout has there. Held modifiers are not tracked here, so a test passes them in mod with each
   // key.
   void key(SDL_Scancode scancode, SDL_Keycode sym, bool down, U16 mod = KMOD_NONE)
   {
      SDL_Event event = {};
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.scancode = scancode;
      event.key.keysym.sym = sym;
      event.key.keysym.mod = mod;
      SDLEvents::translate(event);
   }

   RecordingGame game;
};

TEST_F(SDLEventsTest, AltGrComesWithLeftControlAndGivesTheThirdLevel)
{
   ASSERT_TRUE(KeyTranslator::useLayout("de"));
   key(SDL_SCANCODE_RALT, SDLK_RALT, true);
   // Only the right Alt is passed, so the left Control in the result has to come from the
   // translation.
   key(SDL_SCANCODE_Q, SDLK_q, true, KMOD_RALT);
   key(SDL_SCANCODE_Q, SDLK_q, false, KMOD_RALT);
   key(SDL_SCANCODE_RALT, SDLK_RALT, false);
   EXPECT_TRUE(Platform::pumpWindowMessages());

   std::vector<std::vector<U32>> got;
   for (const InputEvent& e : game.inputs)
      got.push_back({e.objectCode, e.action, e.modifier, e.ascii});
   // Four SDL events give six inputs. Left Control is pressed before AltGr and released after it,
   // and q carries both modifiers with @, its third-level character on the German layout.
   const std::vector<std::vector<U32>> expected = {
      {KEY_LCONTROL, InputEvent::Make, 0, 0},
      {KEY_RALT, InputEvent::Make, 0, 0},
      {KEY_A + 'q' - 'a', InputEvent::Make, ModLControl | ModRAlt, '@'},
      {KEY_A + 'q' - 'a', InputEvent::Break, ModLControl | ModRAlt, '@'},
      {KEY_RALT, InputEvent::Break, 0, 0},
      {KEY_LCONTROL, InputEvent::Break, 0, 0},
   };
   EXPECT_EQ(got, expected);
}

TEST_F(SDLEventsTest, RightAltIsPlainAltWhereTheLayoutHasNoAltGr)
{
   ASSERT_TRUE(KeyTranslator::useLayout("us"));
   key(SDL_SCANCODE_RALT, SDLK_RALT, true);
   // No Control is added, and Alt alone leaves the character as q.
   key(SDL_SCANCODE_Q, SDLK_q, true, KMOD_RALT);
   Platform::pumpWindowMessages();
   ASSERT_EQ(game.inputs.size(), 2u);
   EXPECT_EQ(game.inputs[0].objectCode, KEY_RALT);
   EXPECT_EQ(game.inputs[1].modifier, ModRAlt);
   EXPECT_EQ(game.inputs[1].ascii, 'q');
}

TEST_F(SDLEventsTest, LetterKeysFollowTheLayout)
{
   ASSERT_TRUE(KeyTranslator::useLayout("de"));
   key(SDL_SCANCODE_Y, SDLK_z, true); // the key at the place of y is z here
   // A letter takes its code from the layout, but this key keeps the code of its place, KEY_TILDE,
   // while its character is the layout's ^.
   key(SDL_SCANCODE_GRAVE, SDLK_CARET, true);
   Platform::pumpWindowMessages();
   ASSERT_EQ(game.inputs.size(), 2u);
   EXPECT_EQ(game.inputs[0].objectCode, KEY_Z);
   EXPECT_EQ(game.inputs[0].ascii, 'z');
   EXPECT_EQ(game.inputs[1].objectCode, KEY_TILDE);
   EXPECT_EQ(game.inputs[1].ascii, '^');
}

TEST_F(SDLEventsTest, WheelNotchesAreUnitsOf120AndStayInRange)
{
   // 32760 is 273 notches of 120, the largest multiple that fits a signed 16-bit number; 274 would
   // give 32880, above 32767. A flipped wheel reverses the sign.
   struct Case
   {
      S32 y;
      U32 direction;
      F32 delta;
   } cases[] = {
      {1, SDL_MOUSEWHEEL_NORMAL, 120.0f},
      {-2, SDL_MOUSEWHEEL_NORMAL, -240.0f},
      {1, SDL_MOUSEWHEEL_FLIPPED, -120.0f},
      {100000, SDL_MOUSEWHEEL_NORMAL, 32760.0f},
      {-100000, SDL_MOUSEWHEEL_NORMAL, -32760.0f},
   };
   for (const Case& c : cases)
   {
      game.inputs.clear();
      SDL_Event event = {};
      event.type = SDL_MOUSEWHEEL;
      event.wheel.y = c.y;
      event.wheel.direction = c.direction;
      SDLEvents::translate(event);
      Platform::pumpWindowMessages();
      ASSERT_EQ(game.inputs.size(), 1u) << c.y;
      EXPECT_EQ(game.inputs[0].objectType, InputEvent::ZAxisObject);
      EXPECT_EQ(game.inputs[0].value, c.delta) << c.y;
   }
}

TEST_F(SDLEventsTest, OnlyComposedTextArrivesAsInputMethodCharacters)
{
   SDL_Event text = {};
   text.type = SDL_TEXTINPUT;
   SDL_strlcpy(text.text.text, "a", sizeof(text.text.text));
   SDLEvents::translate(text); // plain typing: the key events carry it
   SDL_Event edit = {};
   edit.type = SDL_TEXTEDITING;
   SDL_strlcpy(edit.edit.text, "ka", sizeof(edit.edit.text));
   // The editing event marks a composition, so the text that follows counts as composed while the
   // plain "a" before it does not.
   SDLEvents::translate(edit);
   SDL_strlcpy(text.text.text, "\xE3\x81\x8B\xC3\xA9", sizeof(text.text.text));
   SDLEvents::translate(text);
   Platform::pumpWindowMessages();
   // Two characters with a make and a break each: three UTF-8 bytes become 0x304B and the next two
   // 0xE9. The plain "a" left nothing.
   ASSERT_EQ(game.inputs.size(), 4u);
   EXPECT_EQ(game.inputs[0].ascii, 0x304B);
   EXPECT_EQ(game.inputs[1].action, InputEvent::Break);
   EXPECT_EQ(game.inputs[2].ascii, 0xE9);
}

TEST_F(SDLEventsTest, FocusChangesAreTheActivationPairAndOtherWindowsAreIgnored)
{
   // Appending keeps the order of the calls: gaining focus adds 1 and losing it adds 0. A third
   // digit would mean that the event for window 77 got through.
   Con::evaluate("function windowFocusChanged(%f) { $focusSeen = $focusSeen @ %f; }");
   Con::setVariable("$focusSeen", "");
   SDL_Event event = {};
   event.type = SDL_WINDOWEVENT;
   // The zeroed event has window ID 0, which is accepted as the game window here.
   event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
   SDLEvents::translate(event);
   event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
   SDLEvents::translate(event);
   event.window.windowID = 77; // not the game window
   SDLEvents::translate(event);
   Platform::pumpWindowMessages();
   EXPECT_STREQ(Con::getVariable("$focusSeen"), "10");
}
} // namespace
