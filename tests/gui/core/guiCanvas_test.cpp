// The canvas without drawing: input routing, click counting, Tab and accelerators,
// the cursor switch, capture with enter and leave, dialog layers and update regions.
#include "gui/harness/guiProbeCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
constexpr U16 TabKey = 2;
constexpr U16 KeyA = 33;

// Three profiles are ready before each test. GuiDefaultProfile is not modal, so a control that
// ends up with it is passed over by the mouse. ModalProfile makes a control a mouse target, and
// FocusProfile also lets it take the keyboard and be a Tab stop.
class GuiCanvasTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      makeProfile("ModalProfile", "modal = true;");
      makeProfile("FocusProfile", "modal = true; tab = true; canKeyFocus = true;");
      // takeLog is static, so the probes' log does not belong to one fixture object. Emptying it
      // here keeps entries of earlier activity out of the first comparison of a test.
      GuiProbeCtrl::takeLog();
   }

   // Returns a logging control that is already active. Controls from plain makeControl stay
   // inactive, and MouseDownOnAnInactiveNonModalControlFallsThrough needs exactly that for its
   // dialog.
   GuiProbeCtrl* probe(GuiControl* parent, const char* name, const std::string& fields)
   {
      GuiProbeCtrl* control = makeControl<GuiProbeCtrl>(parent, name, fields);
      control->setActive(true);
      return control;
   }

   // The event is taken by value so that temporaries and entries of const tables can be passed,
   // although processInputEvent wants an address. The result is whether the canvas consumed the
   // event.
   bool send(InputEvent event) { return canvas->processInputEvent(&event); }

   // Lists the canvas's children in stored order, which runs from the bottom layer to the top one.
   // DialogLayersStackAndPop compares this list after each change.
   std::vector<std::string> names() const
   {
      std::vector<std::string> result;
      for (SimObject* child : *canvas)
         result.push_back(child->getName());
      return result;
   }
};
} // namespace

TEST_F(GuiCanvasTest, ClicksAreCountedPerButtonAndInterval)
{
   struct Press
   {
      U32 button;
      // Milliseconds added to the clock before this press. Nothing advances the clock between a
      // press and its release, so this is also the distance from the press in the row above.
      U32 waitBefore;
      U8 wantCount;
   };
   // The rows run in sequence on one canvas, so each count builds on the row before. Left waits of
   // 500 and 500 give 2 and 3, then 501 starts again at 1. The first middle press comes 10 ms
   // after a right press and wants 2, so the middle button carries on the right button's count.
   // Reordering rows changes the wanted numbers.
   const Press presses[] = {
      {0, 1000, 1}, {0, 500, 2}, {0, 500, 3}, {0, 501, 1}, // left: 500 ms still counts
      {1, 0, 1},                                           // right right after a left
      {1, 50, 2},   {1, 51, 1},                            // right: 50 ms
      {2, 10, 2},   {2, 60, 1},                            // middle follows the 50 ms rule
      {0, 0, 1},                                           // left after another button
   };
   probe(nullptr, "Content", "extent = \"800 600\"; profile = ModalProfile;");
   canvas->setContentControl(static_cast<GuiControl*>(Sim::findObject("Content")));
   for (const Press& press : presses)
   {
      advanceTime(press.waitBefore);
      // The count is read between press and release, while the last event still describes the
      // press.
      send(GuiInput::button(press.button, InputEvent::Make));
      EXPECT_EQ(canvas->getLastEvent().mouseClickCount, press.wantCount)
         << "button " << press.button << " after " << press.waitBefore;
      send(GuiInput::button(press.button, InputEvent::Break));
   }
}

TEST_F(GuiCanvasTest, WhichEventsAreConsumed)
{
   GuiProbeCtrl* content = probe(nullptr, "Content", "extent = \"800 600\"; profile = ModalProfile;");
   canvas->setContentControl(content);
   struct Case
   {
      const char* what;
      InputEvent event;
      bool consumed;
   };
   // Being consumed is not the same as being delivered: the wheel rows return false although a
   // control hears them. An axis event without movement is still consumed, and so is a key repeat,
   // even though the first press of that key is not. The left button is never released, so the
   // rows after it run with it held down.
   const Case cases[] = {
      {"wheel up", GuiInput::axis(InputEvent::ZAxisObject, 120), false},
      {"wheel down", GuiInput::axis(InputEvent::ZAxisObject, -120), false},
      {"x axis without movement", GuiInput::axis(InputEvent::XAxisObject, 0), true},
      {"y axis", GuiInput::axis(InputEvent::YAxisObject, 3), true},
      {"left button", GuiInput::button(0, InputEvent::Make), true},
      {"fourth button", GuiInput::button(3, InputEvent::Make), false},
      {"key nobody wants", GuiInput::key(KeyA, InputEvent::Make), false},
      {"key repeat", GuiInput::key(KeyA, InputEvent::Repeat), true},
   };
   for (const Case& c : cases)
      EXPECT_EQ(send(c.event), c.consumed) << c.what;
   // The wheel still reached the control under the cursor.
   bool sawWheel = false;
   // A log entry can carry a position after the event name, as in "Content.down 10,10", so only
   // the start of the text is compared.
   for (const std::string& entry : GuiProbeCtrl::takeLog())
      sawWheel |= entry.rfind("Content.wheelUp", 0) == 0;
   EXPECT_TRUE(sawWheel);
}

TEST_F(GuiCanvasTest, TabMovesFocusButCtrlTabIsAnAccelerator)
{
   GuiControl* content = makeControl(nullptr, "Content", "extent = \"800 600\";");
   GuiProbeCtrl* first = probe(content, "First", "profile = FocusProfile;");
   probe(content, "Second", "profile = FocusProfile;");
   // Button gets no focus profile, so Tab does not stop on it. It can only show up in the log
   // through its accelerator.
   GuiProbeCtrl* button = probe(content, "Button", "accelerator = \"ctrl tab\";");
   canvas->setContentControl(content);
   canvas->setFirstResponder(first);
   GuiProbeCtrl::takeLog();

   struct Case
   {
      U8 modifier;
      const char* wantFocus;
      bool accelerator;
   };
   // Focus carries over from row to row, starting on First. Plain Tab moves it to Second and 0x01
   // brings it back. 0x04, 0x08 and both together (0x0C) fire the "ctrl tab" accelerator and leave
   // focus alone. 0x10 does neither: focus stays on First and nothing fires.
   const Case cases[] = {
      {0x00, "Second", false}, {0x01, "First", false}, {0x04, "First", true},
      {0x08, "First", true},   {0x0C, "First", true},  {0x10, "First", false},
   };
   for (const Case& c : cases)
   {
      press(TabKey, c.modifier);
      EXPECT_STREQ(canvas->getFirstResponder()->getName(), c.wantFocus) << int(c.modifier);
      bool fired = false;
      // Taking the log also empties it, so each row sees only the entries of its own key press.
      for (const std::string& entry : GuiProbeCtrl::takeLog())
         fired |= entry == "Button.accelerator";
      EXPECT_EQ(fired, c.accelerator) << int(c.modifier);
   }
   (void)button;
}

TEST_F(GuiCanvasTest, WithTheCursorOffKeysStillWorkButButtonsDoNot)
{
   GuiProbeCtrl* content = probe(nullptr, "Content", "extent = \"800 600\"; profile = ModalProfile;");
   GuiProbeCtrl* field = probe(content, "Field", "profile = FocusProfile; extent = \"100 100\";");
   probe(content, "Button", "accelerator = \"a\"; position = \"200 200\";");
   canvas->setContentControl(content);
   canvas->setFirstResponder(field);
   canvas->setCursorON(false);
   GuiProbeCtrl::takeLog();

   // The point lies inside Content, whose profile is modal. The press below is therefore refused
   // because the cursor is off and not for want of a target.
   canvas->setCursorPos(Point2I(210, 210));
   EXPECT_FALSE(send(GuiInput::button(0, InputEvent::Make)));
   EXPECT_TRUE(press(KeyA));
   EXPECT_FALSE(press(TabKey)) << "no Tab move while the cursor is off";
   EXPECT_EQ(canvas->getFirstResponder(), field);
   // The first three entries come from KeyA: the focused field is asked, then its parent, and as
   // neither takes the key the accelerator fires. The last two come from Tab, which goes the same
   // way and finds no taker. The refused button press left no entry.
   EXPECT_EQ(GuiProbeCtrl::takeLog(),
             (std::vector<std::string>{"Field.keyDown", "Content.keyDown", "Button.accelerator", "Field.keyDown",
                                       "Content.keyDown"}));
}

TEST_F(GuiCanvasTest, DialogLayersStackAndPop)
{
   GuiControl* content = makeControl(nullptr, "Content");
   canvas->setContentControl(content);
   GuiControl* layer0 = makeControl(nullptr, "Layer0");
   GuiControl* layer1 = makeControl(nullptr, "Layer1");
   GuiControl* layer2 = makeControl(nullptr, "Layer2");
   canvas->pushDialogControl(layer0, 0);
   canvas->pushDialogControl(layer2, 2);
   // The dialogs are pushed as 0, 2, 1. The ascending list below shows that the layer number
   // decides the place and not the order of the calls.
   canvas->pushDialogControl(layer1, 1);
   EXPECT_EQ(names(), (std::vector<std::string>{"Content", "Layer0", "Layer1", "Layer2"}));

   // No dialog sits on layer 5, so the call must leave the list as it was.
   script("Canvas.popLayer(5);");
   EXPECT_EQ(names(), (std::vector<std::string>{"Content", "Layer0", "Layer1", "Layer2"}));
   script("Canvas.popDialog();");
   EXPECT_EQ(names(), (std::vector<std::string>{"Content", "Layer1", "Layer2"}));
   EXPECT_FALSE(layer0->isAwake());
   // Popping puts a dialog to sleep and hands it back to GuiGroup. It is not deleted, so the
   // pointer stays valid.
   EXPECT_EQ(layer0->getGroup(), Sim::findObject("GuiGroup"));

   // New content goes under the dialogs on other layers.
   GuiControl* other = makeControl(nullptr, "Other");
   script("Canvas.setContent(Other);");
   EXPECT_EQ(names(), (std::vector<std::string>{"Other", "Layer1", "Layer2"}));
   EXPECT_FALSE(content->isAwake());
   EXPECT_TRUE(other->isAwake());
   // Without an argument only layer 0 is popped.
   script("Canvas.popDialog(Layer2); Canvas.popDialog(); Canvas.popDialog();");
   // The content itself counts as layer 0. Layer2 left by name, the first bare popDialog took
   // Other, and the second found layer 0 empty and did nothing.
   EXPECT_EQ(names(), std::vector<std::string>{"Layer1"});
   script("Canvas.popLayer(1);");
   EXPECT_TRUE(names().empty());
   script("$content = Canvas.getContent(); Canvas.pushDialog(NoSuchControl);");
   // With no children left on the canvas there is no content, and the script gets -1 instead of an
   // object id.
   EXPECT_EQ(Con::getIntVariable("$content"), -1);
   EXPECT_TRUE(capture.contains("pushDialog(): Invalid control: NoSuchControl"));
}

TEST_F(GuiCanvasTest, ADialogOverNewContentKeepsTheKeyboard)
{
   GuiControl* content = makeControl(nullptr, "Content", "extent = \"800 600\";");
   probe(content, "ContentField", "profile = FocusProfile;");
   canvas->setContentControl(content);
   GuiControl* console = makeControl(nullptr, "Console", "extent = \"800 600\";");
   GuiProbeCtrl* entry = probe(console, "Entry", "profile = FocusProfile;");
   // Pushing the dialog moves the keyboard to its first field, away from ContentField, which could
   // have held it until now.
   canvas->pushDialogControl(console, 99);
   ASSERT_EQ(canvas->getFirstResponder(), entry);

   GuiControl* other = makeControl(nullptr, "Other", "extent = \"800 600\";");
   probe(other, "OtherField", "profile = FocusProfile;");
   canvas->setContentControl(other);
   // OtherField could take the keyboard too, but the content goes in below the dialog on layer 99
   // and must not pull focus away from it.
   EXPECT_EQ(canvas->getFirstResponder(), entry);
   GuiProbeCtrl::takeLog();
   press(KeyA);
   EXPECT_EQ(GuiProbeCtrl::takeLog(), std::vector<std::string>{"Entry.keyDown"});

   // Without the dialog the content's first field takes it.
   canvas->popDialogControl(console);
   // Content was replaced earlier but not deleted, so it can be set as the content again.
   canvas->setContentControl(content);
   EXPECT_STREQ(canvas->getFirstResponder()->getName(), "ContentField");
}

TEST_F(GuiCanvasTest, MouseDownOnAnInactiveNonModalControlFallsThrough)
{
   GuiProbeCtrl* content = probe(nullptr, "Content", "extent = \"800 600\"; profile = ModalProfile;");
   canvas->setContentControl(content);
   // This control covers the whole window, yet it is inactive and has the default, non-modal
   // profile. A press at 10,10 has to pass through it to the content below.
   GuiControl* dialog = makeControl(nullptr, "Dialog", "extent = \"800 600\";");
   canvas->pushDialogControl(dialog, 0);
   canvas->setCursorPos(Point2I(10, 10));
   GuiProbeCtrl::takeLog();
   send(GuiInput::button(0, InputEvent::Make));
   EXPECT_EQ(GuiProbeCtrl::takeLog(), std::vector<std::string>{"Content.down 10,10"});
}

TEST_F(GuiCanvasTest, CapturedControlHearsDragsAndItsOwnEnterAndLeave)
{
   GuiProbeCtrl* content = probe(nullptr, "Content", "extent = \"800 600\"; profile = ModalProfile;");
   GuiProbeCtrl* knob = probe(content, "Knob", "profile = ModalProfile; position = \"100 100\"; extent = \"20 20\";");
   GuiProbeCtrl* other = probe(content, "Other", "profile = ModalProfile; position = \"300 100\"; extent = \"20 20\";");
   // With this flag the probe locks the mouse when it is pressed. From then until the release,
   // mouse events go to Knob wherever the cursor is.
   knob->lockOnMouseDown = true;
   canvas->setContentControl(content);
   moveTo(110, 110);
   send(GuiInput::button(0, InputEvent::Make));
   ASSERT_EQ(canvas->getMouseLockedControl(), knob);
   GuiProbeCtrl::takeLog();

   moveTo(310, 110); // over another control
   moveTo(-5, 700);  // outside the window: clamped
   moveTo(115, 115); // back in
   send(GuiInput::button(0, InputEvent::Break));
   // At 310,110 the cursor is over Other, but Knob alone hears of it: first the leave, then the
   // drag. The point -5,700 is clamped to 0,599 and brings only a drag, since Knob has been left
   // already. 115,115 lies in Knob's square from 100 to 119, so an enter comes before the drag.
   EXPECT_EQ(GuiProbeCtrl::takeLog(),
             (std::vector<std::string>{"Knob.leave 310,110", "Knob.drag 310,110", "Knob.drag 0,599",
                                       "Knob.enter 115,115", "Knob.drag 115,115", "Knob.up 115,115"}));
   // The release ends the capture, otherwise later moves would still go to Knob.
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   (void)other;
}

TEST_F(GuiCanvasTest, CursorStaysInsideTheWindow)
{
   struct Case
   {
      S32 x, y;
      Point2I want;
   };
   // The window is 800 by 600, so the last valid position is 799,599. Each row leaves the window
   // on one axis only, which shows that the other axis is not touched.
   const Case cases[] = {{-5, 10, {0, 10}}, {800, 10, {799, 10}}, {10, 600, {10, 599}}, {10, -1, {10, 0}}};
   for (const Case& c : cases)
   {
      moveTo(c.x, c.y);
      EXPECT_EQ(canvas->getCursorPos(), c.want) << c.x << "," << c.y;
   }
   // Axis movement is scaled by the sensitivity and clamped the same way.
   canvas->setCursorSensitivity(2.0f);
   canvas->setCursorPos(Point2I(10, 10));
   send(GuiInput::axis(InputEvent::XAxisObject, 3));
   // A movement of 3 times the sensitivity of 2 is 6, and 10 + 6 gives 16.
   EXPECT_EQ(canvas->getCursorPos(), Point2I(16, 10));
   // This value is far beyond what an S32 holds, and converting such a float to an integer is
   // undefined in C++. The position has to be limited while it is still floating point for the
   // cursor to end at the right edge.
   send(GuiInput::axis(InputEvent::XAxisObject, 1e30f));
   EXPECT_EQ(canvas->getCursorPos(), Point2I(799, 10));
}

TEST_F(GuiCanvasTest, UpdateRegionsUniteAndShift)
{
   canvas->resetUpdateRegions();
   RectI all;
   canvas->buildUpdateUnion(&all);
   // A reset marks the whole window, so the next frame repaints everything.
   EXPECT_EQ(all, RectI(0, 0, 800, 600));
   // Each call closes a frame and moves the history on by one. Two further calls push the
   // full-window rectangle of the reset out of the two frames that are remembered.
   canvas->buildUpdateUnion(&all);
   canvas->buildUpdateUnion(&all);
   // The two previous frames were empty: only this frame's requests (and the empty
   // rectangle's corner at the origin) count.
   canvas->addUpdateRegion(Point2I(10, 20), Point2I(5, 5));
   canvas->addUpdateRegion(Point2I(30, 40), Point2I(10, 10));
   // The second rectangle ends at 30 + 10 = 40 and 40 + 10 = 50. From the corner 10,20 that makes
   // a union of 30 by 30.
   EXPECT_EQ(canvas->getCurrentUpdateRect(), RectI(10, 20, 30, 30));
   canvas->buildUpdateUnion(&all);
   // The empty rectangles of the earlier frames sit at 0,0, so the union starts there and reaches
   // to 40,50.
   EXPECT_EQ(all, RectI(0, 0, 40, 50));
}
