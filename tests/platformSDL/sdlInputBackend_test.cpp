// The SDL input backend under the input manager: a virtual joystick's axes, buttons
// and hat become input events, and SDL key and mouse events reach an acquired
// keyboard and mouse.
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"
#include "platformSDL/inputManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
class RecordingGame : public GameInterface
{
public:
   std::vector<InputEvent> events;
   void processInputEvent(InputEvent* event) override { events.push_back(*event); }
};

// Given to Input::setFullScreenQuery, so that Input takes the game to be full screen although
// there is no window.
bool fullScreen()
{
   return true;
}

// Runs the input manager on SDL's joystick and event subsystems. A test calls Input::init(),
// Input::activate() and then process(); a virtual joystick is attached before init() so that the
// manager finds it.
class SDLInputBackendTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0)
         GTEST_SKIP() << "SDL joysticks unavailable: " << SDL_GetError();
      // Set only once SDL is up, because TearDown also runs after a skip and must not quit
      // subsystems that never started.
      started = true;
      Con::setBoolVariable("$enableDirectInput", true);
      DInputManager::setJoystickEnabled(true);
      DInputManager::setMouseEnabled(true);
      Input::setFullScreenQuery(fullScreen);
   }
   void TearDown() override
   {
      // Input goes first, while SDL is still running, so the manager can let go of its devices.
      // The virtual joystick is detached next and SDL quits last.
      Input::destroy();
      Input::setFullScreenQuery(nullptr);
      DInputManager::setJoystickEnabled(false);
      DInputManager::setMouseEnabled(false);
      if (virtualIndex >= 0)
         SDL_JoystickDetachVirtual(virtualIndex);
      if (started)
         SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
   }

   /// The events of one device type in one pass.
   std::vector<InputEvent> process(U16 deviceType)
   {
      // Cleared on each pass, so events of other device types are dropped and not kept for a later
      // call.
      game.events.clear();
      Input::process();
      std::vector<InputEvent> events;
      for (const InputEvent& event : game.events)
         if (event.deviceType == deviceType)
            events.push_back(event);
      return events;
   }

   bool started = false;
   // Stays -1 while no virtual joystick is attached, which tells TearDown to detach nothing.
   int virtualIndex = -1;
   RecordingGame game;
};

TEST_F(SDLInputBackendTest, VirtualJoystickPostsAxesButtonsAndHat)
{
   // Three axes, two buttons and one hat; the axes string below begins with that 3.
   virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 2, 1);
   ASSERT_GE(virtualIndex, 0) << SDL_GetError();
   // The test needs a handle of its own, because SDL's functions for setting virtual input take
   // one.
   SDL_Joystick* handle = SDL_JoystickOpen(virtualIndex);
   ASSERT_NE(handle, nullptr);

   Input::init();
   ASSERT_TRUE(Input::isEnabled());
   Input::activate();
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   ASSERT_TRUE(manager && manager->isJoystickActive());
   EXPECT_EQ(manager->getJoystickAxesString(U32(virtualIndex)), "3\tX\tY\tZ");

   // The ends of SDL's axis range, -32768 and 32767, have to arrive as exactly -1 and 1.
   SDL_JoystickSetVirtualAxis(handle, 0, SDL_JOYSTICK_AXIS_MIN);
   SDL_JoystickSetVirtualAxis(handle, 1, SDL_JOYSTICK_AXIS_MAX);
   SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_CENTERED);
   std::vector<InputEvent> events = process(InputEvent::JoystickDevice);
   ASSERT_EQ(events.size(), 3u); // the axes; buttons and hat wait for a change
   EXPECT_EQ(events[0].objectType, DInputDevice::XAxisObject);
   EXPECT_EQ(events[0].value, -1.0f);
   EXPECT_EQ(events[1].objectType, DInputDevice::XAxisObject + 1);
   EXPECT_EQ(events[1].value, 1.0f);
   EXPECT_EQ(events[0].deviceType, InputEvent::JoystickDevice);

   SDL_JoystickSetVirtualButton(handle, 1, SDL_PRESSED);
   SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_LEFT);
   events = process(InputEvent::JoystickDevice);
   // The three axes are posted again although they did not move, so the button is event 3 and the
   // hat event 4.
   ASSERT_EQ(events.size(), 5u);
   // 257 is the code of button index 1, the second button.
   EXPECT_EQ(events[3].objectCode, 257);
   EXPECT_EQ(events[3].action, InputEvent::Make);
   EXPECT_EQ(events[4].objectCode, 520);
   EXPECT_EQ(events[4].action, InputEvent::Make);

   SDL_JoystickClose(handle);
}

TEST_F(SDLInputBackendTest, AcquiredMouseTakesSDLMouseEvents)
{
   Input::init();
   Input::activate();
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   ASSERT_TRUE(manager && manager->isMouseActive());
   // This pass takes away anything waiting since activation, so the count below covers only the
   // events pushed here.
   process(InputEvent::MouseDevice);

   SDL_Event event = {};
   event.type = SDL_MOUSEBUTTONDOWN;
   event.button.button = SDL_BUTTON_RIGHT;
   SDL_PushEvent(&event);
   event = {};
   event.type = SDL_MOUSEWHEEL;
   event.wheel.y = -1;
   SDL_PushEvent(&event);
   event = {};
   event.type = SDL_MOUSEMOTION;
   event.motion.xrel = 5;
   SDL_PushEvent(&event);

   std::vector<InputEvent> events = process(InputEvent::MouseDevice);
   // The motion has only xrel set, so it gives one event for x and none for y.
   ASSERT_EQ(events.size(), 3u);
   // SDL numbers the right button 3, after the middle one, yet it has to arrive with the code of a
   // second button, 257.
   EXPECT_EQ(events[0].objectCode, 257);
   EXPECT_EQ(events[0].action, InputEvent::Make);
   EXPECT_EQ(events[1].objectType, InputEvent::ZAxisObject);
   EXPECT_EQ(events[1].value, -120.0f);
   EXPECT_EQ(events[2].objectType, InputEvent::XAxisObject);
   EXPECT_EQ(events[2].value, 5.0f);

   // Released, the mouse leaves SDL's events to the window.
   Input::deactivate();
   // event still holds the motion from above. Pushed while the mouse is released, it must not turn
   // up as input after the next activation.
   SDL_PushEvent(&event);
   Input::activate();
   EXPECT_TRUE(process(InputEvent::MouseDevice).empty());
   // SDL's queue is shared by the whole process, so leftovers are removed before the next test.
   SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
TEST_F(SDLInputBackendTest, AcquiredKeyboardTakesSDLKeyEvents)
{
   Input::init();
   Input::activate();
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   ASSERT_TRUE(manager && manager->isKeyboardActive());
   process(InputEvent::KeyboardDevice);

   // Q is pressed, repeated and released, with a keypad key pressed in between, so four SDL events
   // lead to three inputs.
   const struct
   {
      SDL_Scancode scancode;
      Uint32 type;
      Uint8 repeat;
   } keys[] = {{SDL_SCANCODE_Q, SDL_KEYDOWN, 0}, {SDL_SCANCODE_Q, SDL_KEYDOWN, 1}, {SDL_SCANCODE_KP_DIVIDE, SDL_KEYDOWN, 0},
               {SDL_SCANCODE_Q, SDL_KEYUP, 0}};
   for (const auto& key : keys)
   {
      SDL_Event event = {};
      event.type = key.type;
      event.key.state = key.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.repeat = key.repeat;
      event.key.keysym.scancode = key.scancode;
      SDL_PushEvent(&event);
   }
   const std::vector<InputEvent> events = process(InputEvent::KeyboardDevice);
   ASSERT_EQ(events.size(), 3u); // the auto-repeat is no change of the key
   // The press and the release of Q must carry the same code, 49, so that the release matches its
   // press; the keypad's divide key has its own, 85.
   EXPECT_EQ(events[0].objectCode, 49);
   EXPECT_EQ(events[0].action, InputEvent::Make);
   EXPECT_EQ(events[1].objectCode, 85);
   EXPECT_EQ(events[2].objectCode, 49);
   EXPECT_EQ(events[2].action, InputEvent::Break);
   SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
} // namespace
