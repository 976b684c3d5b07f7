// Scripts delete controls, cursors and profiles from inside their own callbacks; the
// canvas and the tree walks must go on without touching freed memory (the sanitizer
// build checks that), and the objects must be gone afterwards.
#include "gui/harness/guiProbeCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

/// A control whose wake always fails.
class GuiFailingWakeCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   // Returning false makes awaken report the failure and delete the control.
   // FailedWakeMidWalkLeavesTheRestAwake uses this to remove a child while its parent is still
   // walking the children.
   bool onWake() override { return false; }
   DECLARE_CONOBJECT(GuiFailingWakeCtrl);
};
IMPLEMENT_CONOBJECT(GuiFailingWakeCtrl);

namespace
{
constexpr U16 KeyA = 33;

// The content is an active-capable probe with a modal, focusable profile, so mouse and keyboard
// still have somewhere to go once a test has deleted its own controls.
class GuiDeletionTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      makeProfile("ButtonProfile", "modal = true; tab = true; canKeyFocus = true;");
      content = makeControl<GuiProbeCtrl>(nullptr, "Content", "extent = \"800 600\"; profile = ButtonProfile;");
      canvas->setContentControl(content);
   }

   GuiProbeCtrl* button(GuiControl* parent, const char* name, const std::string& fields = "")
   {
      // The caller's fields come after the defaults, and the later assignment to a field wins.
      // ProfileDeletedWhileControlsUseItLivesUntilTheyLetGo relies on this to replace
      // ButtonProfile.
      GuiProbeCtrl* control = makeControl<GuiProbeCtrl>(
         parent, name, "profile = ButtonProfile; position = \"10 10\"; extent = \"50 20\"; " + fields);
      control->setActive(true);
      return control;
   }

   /// More input and frames after a deletion.
   void keepGoing()
   {
      // Clicks, keys, moves and frames follow each other so that a pointer still kept for the
      // mouse, the focus or drawing would be used here.
      click();
      press(KeyA);
      moveTo(400, 300);
      moveTo(20, 20);
      click();
      InputEvent release = GuiInput::key(KeyA, InputEvent::Break);
      canvas->processInputEvent(&release);
      canvas->renderFrame(false, true);
      canvas->renderFrame(true, true);
   }

   GuiProbeCtrl* content = nullptr;
};
} // namespace

TEST_F(GuiDeletionTest, ButtonCommandDeletesItsDialog)
{
   GuiControl* dialog = makeControl(nullptr, "Dialog", "extent = \"800 600\";");
   // The accelerator lets a key press run the command. The command deletes the button's own
   // parent, so the button is destroyed while its action is still running.
   GuiProbeCtrl* ok = button(dialog, "Ok", "command = \"Dialog.delete();\"; accelerator = \"a\";");
   canvas->pushDialogControl(dialog, 0);
   // The watch turns null when the object is deleted, so it can be asked afterwards. The raw
   // pointer ok must not be used after the key press.
   SimObjectPtr<GuiControl> watch = ok;
   press(KeyA);
   EXPECT_TRUE(watch.isNull());
   EXPECT_EQ(Sim::findObject("Dialog"), nullptr);
   // Only the content set in SetUp is left on the canvas.
   EXPECT_EQ(canvas->size(), 1u);
   keepGoing();
}

TEST_F(GuiDeletionTest, OnMouseUpDeletesTheControlThatHasTheMouse)
{
   GuiProbeCtrl* target = button(content, "Target");
   // The press gives Target the mouse lock. Its release callback then deletes it while the canvas
   // still has it down as the locked control.
   target->lockOnMouseDown = true;
   script("function Target::onMouseUp(%this) { %this.delete(); }");
   moveTo(20, 20);
   SimObjectPtr<GuiControl> watch = target;
   click();
   EXPECT_TRUE(watch.isNull());
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   keepGoing();
}

TEST_F(GuiDeletionTest, FocusedAndAcceleratorControlsDeletedByScript)
{
   GuiProbeCtrl* field = button(content, "Field");
   // The command deletes its own control first and then the one that holds the keyboard, so both
   // the running action and the key's route lose their object.
   button(content, "Shortcut", "accelerator = \"a\"; command = \"Shortcut.delete(); Field.delete();\";");
   // SetUp made this the content while it had no children. It is set again so that the canvas
   // takes it in with Shortcut and its accelerator.
   canvas->setContentControl(content);
   canvas->setFirstResponder(field);
   EXPECT_TRUE(press(KeyA));
   EXPECT_EQ(Sim::findObject("Shortcut"), nullptr);
   EXPECT_EQ(canvas->getFirstResponder(), nullptr);
   EXPECT_EQ(content->getFirstResponder(), nullptr);
   keepGoing();
   // The accelerator entry stays but names nothing: the key is consumed, nothing runs.
   EXPECT_TRUE(press(KeyA));
}

TEST_F(GuiDeletionTest, DefaultCursorDeleted)
{
   script("new GuiCursor(Arrow) { hotSpot = \"1 1\"; }; Canvas.setCursor(Arrow); Canvas.setCursor(NoSuch);");
   EXPECT_TRUE(capture.contains("NoSuch is not a valid cursor."));
   // The unknown name is reported and the cursor set before it, Arrow, stays in use.
   EXPECT_NE(canvas->getDefaultCursor(), nullptr);
   script("Arrow.delete();");
   // The canvas's reference must turn null along with the object, so that the next frame does not
   // draw with a deleted cursor.
   EXPECT_EQ(canvas->getDefaultCursor(), nullptr);
   keepGoing();
}

TEST_F(GuiDeletionTest, ProfileDeletedWhileControlsUseItLivesUntilTheyLetGo)
{
   GuiControlProfile* shared = makeProfile("SharedProfile", "modal = true; fillColor = \"1 2 3 4\";");
   GuiProbeCtrl* awake = button(content, "AwakeUser", "profile = SharedProfile;");
   GuiControl* asleep = makeControl(nullptr, "AsleepUser", "profile = SharedProfile;");
   // The name disappears at once, but the object lives on while controls count references to it.
   // One user is awake and one has never been, so both kinds of reference are covered.
   script("SharedProfile.delete();");
   EXPECT_EQ(Sim::findObject("SharedProfile"), nullptr);
   // Both still read their style.
   EXPECT_EQ(awake->getControlProfile(), shared);
   EXPECT_EQ(asleep->getControlProfile()->mFillColor, ColorI(1, 2, 3, 4));
   keepGoing();
   // Deleting one user and moving the other to the default profile drops the last references. The
   // pointer shared must not be used from here on.
   script("AwakeUser.delete(); AsleepUser.setProfile(GuiDefaultProfile); AsleepUser.profile = GuiDefaultProfile;");
   keepGoing();
}

TEST_F(GuiDeletionTest, FailedWakeMidWalkLeavesTheRestAwake)
{
   GuiControl* box = makeControl(nullptr, "Box");
   GuiControl* first = makeControl(box, "WakeFirst");
   SimObjectPtr<GuiControl> failing = makeControl<GuiFailingWakeCtrl>(box, "Failing");
   GuiControl* last = makeControl(box, "WakeLast");
   // A sibling deleted by another child's wake callback is skipped.
   GuiControl* doomed = makeControl(box, "WakeDoomed");
   // WakeFirst is the first child and WakeDoomed the last. The deletion thus happens in the middle
   // of the walk, to a sibling that has not been reached yet.
   script("function WakeFirst::onWake(%this) { WakeDoomed.delete(); }");
   SimObjectPtr<GuiControl> doomedWatch = doomed;
   // The content is awake, so adding Box wakes it and walks through its children.
   content->addObject(box);
   EXPECT_TRUE(failing.isNull());
   EXPECT_TRUE(doomedWatch.isNull());
   EXPECT_TRUE(first->isAwake());
   // WakeLast comes after the child that failed, so this shows that the walk went on instead of
   // stopping there.
   EXPECT_TRUE(last->isAwake());
   EXPECT_TRUE(box->isAwake());
   EXPECT_TRUE(capture.contains("GuiControl::awaken: failed onWake for obj: Failing"));
   keepGoing();
}
