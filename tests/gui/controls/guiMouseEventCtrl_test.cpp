/*
 * Verifies how a mouse-event control reports canvas mouse activity to script, and how its
 * lockMouse field changes who receives a drag. Moves and button events enter through the canvas,
 * which picks the receiver from the cursor position or the lock. The control's callbacks are
 * recorded as text, while the probe beside it keeps its own log, so a drag that leaves the control
 * can be followed to its new receiver.
 */
#include "gui/controls/guiMouseEventCtrl.h"
#include "gui/harness/guiProbeCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
/// A mouse-event control named Mouse at (100,100) 100 x 100 beside a probe control
/// named Probe at (300,100); every callback of Mouse is recorded.
class MouseEvents : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true;");
      GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      mouse = makeControl<GuiMouseEventCtrl>(root, "Mouse", "position = \"100 100\"; extent = \"100 100\";");
      probe = makeControl<GuiProbeCtrl>(root, "Probe", "position = \"300 100\"; extent = \"100 100\";");
      for (const char* callback : {"onMouseDown", "onMouseUp", "onMouseMove", "onMouseDragged", "onMouseEnter",
                                   "onMouseLeave", "onRightMouseDown", "onRightMouseUp", "onRightMouseDragged"})
         recordMethod("Mouse", callback);
      // The probe log is reached through the class, not one object, so whatever setup left in it
      // is emptied before a test starts.
      GuiProbeCtrl::takeLog();
   }

   // Sends a button event at the place of the last moveTo, so the order of the calls decides which
   // control gets it. Button 0 leads to the plain callbacks and button 1 to the onRight ones.
   void button(U32 which, U8 action, U8 modifier = 0)
   {
      InputEvent event = GuiInput::button(which, action, modifier);
      canvas->processInputEvent(&event);
   }

   GuiMouseEventCtrl* mouse = nullptr;
   GuiProbeCtrl* probe = nullptr;
};
} // namespace

TEST_F(MouseEvents, ModifierVariablesArePublished)
{
   // The names without a side combine the left and right bits: 1 + 2 = 3, 4 + 8 = 12 and 16 + 32 =
   // 48.
   const struct
   {
      const char* name;
      S32 value;
   } variables[] = {
      {"$EventModifier::LSHIFT", 1}, {"$EventModifier::RSHIFT", 2}, {"$EventModifier::SHIFT", 3},
      {"$EventModifier::LCTRL", 4},  {"$EventModifier::RCTRL", 8},  {"$EventModifier::CTRL", 12},
      {"$EventModifier::LALT", 16},  {"$EventModifier::RALT", 32},  {"$EventModifier::ALT", 48},
   };
   for (const auto& v : variables)
      EXPECT_EQ(Con::getIntVariable(v.name), v.value) << v.name;
}

TEST_F(MouseEvents, EveryMouseEventIsReportedWithModifiersPointAndClicks)
{
   moveTo(110, 120);
   button(0, InputEvent::Make, ModLShift);
   moveTo(115, 125);
   button(0, InputEvent::Break);
   button(1, InputEvent::Make);
   moveTo(116, 126);
   button(1, InputEvent::Break);
   moveTo(500, 500);
   // The arguments are modifier, point and click count. Points are in canvas coordinates: 110 120
   // is reported as such although the control starts at 100 100. Shift is given to the first press
   // alone, so the drag after it shows 0. The count is 0 until the first press and stays at 1
   // afterwards, even for the leave.
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                             "Mouse.onMouseEnter(0,110 120,0)",
                             "Mouse.onMouseMove(0,110 120,0)",
                             "Mouse.onMouseDown(1,110 120,1)",
                             "Mouse.onMouseDragged(0,115 125,1)",
                             "Mouse.onMouseUp(0,115 125,1)",
                             "Mouse.onRightMouseDown(0,115 125,1)",
                             "Mouse.onRightMouseDragged(0,116 126,1)",
                             "Mouse.onRightMouseUp(0,116 126,1)",
                             "Mouse.onMouseLeave(0,500 500,1)",
                          }));
}

TEST_F(MouseEvents, LockMouseKeepsTheDragAcrossTheBorder)
{
   for (bool lock : {false, true})
   {
      mouse->setStaticField("lockMouse", lock ? "1" : "0");
      moveTo(150, 150);
      button(0, InputEvent::Make);
      // Drops the calls made by entering and pressing, so the lists below begin with the drag.
      takeCalls();
      GuiProbeCtrl::takeLog();
      moveTo(350, 150);
      moveTo(360, 150);
      moveTo(160, 150);
      button(0, InputEvent::Break);
      if (lock)
      {
         // The lock does not hide the border: leave and enter are still reported, but the drags at
         // 350 and 360, which lie over the probe, come here as well.
         EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                                   "Mouse.onMouseLeave(0,350 150,1)", "Mouse.onMouseDragged(0,350 150,1)",
                                   "Mouse.onMouseDragged(0,360 150,1)", "Mouse.onMouseEnter(0,160 150,1)",
                                   "Mouse.onMouseDragged(0,160 150,1)", "Mouse.onMouseUp(0,160 150,1)"}));
         EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
      }
      else
      {
         // The drag goes to whatever lies under the cursor.
         EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Mouse.onMouseLeave(0,350 150,1)",
                                                          "Mouse.onMouseEnter(0,160 150,1)",
                                                          "Mouse.onMouseDragged(0,160 150,1)",
                                                          "Mouse.onMouseUp(0,160 150,1)"}));
         // The drags at 350 and 360 are missing from the list above because the probe received
         // them.
         EXPECT_FALSE(GuiProbeCtrl::takeLog().empty());
      }
      // Leaves the control and lets a second pass, so the second round enters it afresh and its
      // press again counts as click 1.
      moveTo(500, 500);
      advanceTime(1000);
      takeCalls();
   }
}
