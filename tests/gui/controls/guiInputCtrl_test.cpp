/*
 * Checks that an input-capturing control takes the canvas's mouse lock and first-responder role
 * while awake, and that deleting it gives both back. Events are then passed straight to the
 * control, and its return value is compared with the onInputEvent calls that reached script. A
 * last key press goes through the canvas to show that normal dispatch arrives at the same
 * callback.
 */
#include "gui/controls/guiInputCtrl.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
class InputCapture : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      // The control below is made without naming a profile, yet the first test expects it to carry
      // this one, so it has to exist before makeControl runs.
      makeProfile("GuiInputCtrlProfile", "tab = true; canKeyFocus = true; modal = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      input = makeControl<GuiInputCtrl>(root, "Input");
      ASSERT_TRUE(input && input->isAwake());
      recordMethod("Input", "onInputEvent");
   }

   // Fills in a joystick button event field by field. The instance and button offset show up in
   // the script names: joystick 2 with FirstButtonCode + 3 is reported as joystick2 and button3.
   static InputEvent joystickButton(U32 joystick, U16 button, U8 action)
   {
      InputEvent event;
      event.deviceType = InputEvent::JoystickDevice;
      event.deviceInstance = joystick;
      event.objectType = InputEvent::ButtonObject;
      event.objectCode = button;
      event.action = action;
      return event;
   }

   GuiControl* root = nullptr;
   GuiInputCtrl* input = nullptr;
};
} // namespace

TEST_F(InputCapture, TakesTheMouseAndKeysWhileAwake)
{
   EXPECT_EQ(input->getControlProfile()->getName(), std::string("GuiInputCtrlProfile"));
   EXPECT_EQ(canvas->getMouseLockedControl(), input);
   EXPECT_TRUE(input->isFirstResponder());
   input->deleteObject();
   // The input pointer dangles after deleteObject, so from here the canvas alone is asked.
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   EXPECT_EQ(canvas->getFirstResponder(), nullptr);
}

TEST_F(InputCapture, ReportsPressesAndTheReleaseOfModifierKeys)
{
   // Rows share one control and run in order. An event that is not consumed must also make no
   // script call, so both are checked for each row.
   const struct
   {
      InputEvent event;
      bool consumed;
      std::vector<std::string> calls;
   } cases[] = {
      {GuiInput::key(KEY_LSHIFT, InputEvent::Make, ModLShift), false, {}},
      {GuiInput::key(KEY_LSHIFT, InputEvent::Break), true, {"Input.onInputEvent(keyboard,lshift,0)"}},
      {GuiInput::key(KEY_RCONTROL, InputEvent::Break), true, {"Input.onInputEvent(keyboard,rcontrol,0)"}},
      {GuiInput::key(KEY_A, InputEvent::Make, ModLControl), true, {"Input.onInputEvent(keyboard,ctrl a,1)"}},
      {GuiInput::key(KEY_A, InputEvent::Break), false, {}},
      {GuiInput::key(KEY_A, InputEvent::Repeat), false, {}},
      {GuiInput::button(1, InputEvent::Make), true, {"Input.onInputEvent(mouse0,button1,1)"}},
      {GuiInput::button(1, InputEvent::Break), false, {}},
      {joystickButton(2, InputEvent::FirstButtonCode + 3, InputEvent::Make), true, {"Input.onInputEvent(joystick2,button3,1)"}},
      {GuiInput::axis(InputEvent::XAxisObject, 4), false, {}},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(input->onInputEvent(c.event), c.consumed) << int(c.event.objectCode);
      EXPECT_EQ(takeCalls(), c.calls) << int(c.event.objectCode);
   }
   // The canvas offers every event to the capturing control first.
   EXPECT_TRUE(press(KEY_A, ModLControl));
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"Input.onInputEvent(keyboard,ctrl a,1)"});
}
