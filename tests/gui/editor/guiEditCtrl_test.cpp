// The GUI editor driven through the canvas: knobs, sizing, moving, marquee and Shift
// selection, alignment, order, the clipboard file, and controls that script deletes
// under the editor.
#include "gui/core/guiEditorHooks.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
/// Content (400 x 300 at the canvas origin) under an editor laid over it, with
/// A (10,10 50x20), B (100,10 30x30) and a Panel (200,100 100x100) holding P1.
class EditorTest : public GuiTest
{
protected:
   // The editor is added to Root after Content and covers the same area, so mouse events reach it
   // instead of the controls being edited. Calls caused by the set-up are taken and dropped at the
   // end, so each test starts with an empty record.
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true; canKeyFocus = true; fontType = Fixture; fontSize = 12;");
      GuiControl* root = makeControl(nullptr, "Root", "extent = \"800 600\";");
      canvas->setContentControl(root);
      content = makeControl(root, "Content", "extent = \"400 300\";");
      a = makeControl(content, "A", "position = \"10 10\"; extent = \"50 20\";");
      b = makeControl(content, "B", "position = \"100 10\"; extent = \"30 30\";");
      panel = makeControl(content, "Panel", "position = \"200 100\"; extent = \"100 100\";");
      p1 = makeControl(panel, "P1", "position = \"10 10\"; extent = \"20 20\";");
      editor = makeControl<GuiEditCtrl>(root, "Editor", "extent = \"400 300\";");
      ASSERT_TRUE(editor && editor->isAwake());
      for (const char* callback : {"onClearSelected", "onSelect", "onAddSelected", "onRemoveSelected", "onDelete"})
         recordMethod("Editor", callback);
      script("Editor.setRoot(Content);");
      canvas->renderFrame(false, false);
      takeCalls();
   }

   // Button 0 is the left one and 1 the right one. The event carries no position of its own here,
   // so the mouse has to be moved to the target first.
   void button(bool down, U8 modifier = 0, U32 which = 0)
   {
      InputEvent event = GuiInput::button(which, down ? InputEvent::Make : InputEvent::Break, modifier);
      canvas->processInputEvent(&event);
   }
   // Hides the harness's function of the same name to add the modifier keys, which the editor
   // reads from the event.
   void moveTo(S32 x, S32 y, U8 modifier = 0)
   {
      MouseMoveEvent event = GuiInput::move(x, y, modifier);
      canvas->processMouseMoveEvent(&event);
   }
   void clickAt(S32 x, S32 y, U8 modifier = 0)
   {
      moveTo(x, y, modifier);
      button(true, modifier);
      button(false, modifier);
   }
   // The modifier is held for the whole drag. Tests that need Shift only after the button is down
   // send the steps themselves.
   void dragFromTo(Point2I from, Point2I to, U8 modifier = 0)
   {
      moveTo(from.x, from.y, modifier);
      button(true, modifier);
      moveTo(to.x, to.y, modifier);
      button(false, modifier);
   }
   std::string selected() { return Con::evaluate("Editor.getSelected();", false); }
   // Follows the format of Editor.getSelected(), with a space after the last id too, so the two
   // can be compared directly. The order of the controls counts.
   static std::string ids(std::initializer_list<GuiControl*> controls)
   {
      std::string text;
      for (GuiControl* control : controls)
         text += std::to_string(control->getId()) + " ";
      return text;
   }
   // Gives "x y width height" with the position relative to the parent, so P1 reads "10 10 20 20"
   // although it lies at (210, 110) on the canvas.
   static std::string bounds(GuiControl* control)
   {
      const RectI& r = control->getBounds();
      return std::to_string(r.point.x) + " " + std::to_string(r.point.y) + " " + std::to_string(r.extent.x) + " " +
             std::to_string(r.extent.y);
   }

   GuiControl* content = nullptr;
   GuiControl *a = nullptr, *b = nullptr, *panel = nullptr, *p1 = nullptr;
   GuiEditCtrl* editor = nullptr;
};
} // namespace

TEST(EditorKnobs, HitWithinThreePixelsAndCornersBeforeEdges)
{
   // Left 10, top 10, right 59, bottom 29, centre (34, 19).
   const RectI rect(10, 10, 50, 20);
   // Knob numbers are sums of sides: left 1, right 2, top 4, bottom 8. The top-left corner is
   // therefore 5 and the bottom-right one 10. A point 3 pixels off still hits, as (7, 7) does,
   // while (6, 10) is 4 pixels from the left edge and misses.
   const struct
   {
      Point2I point;
      S32 knob;
   } cases[] = {
      {{7, 7}, 5},   {{13, 13}, 5}, {{6, 10}, 0},  {{14, 10}, 0},  {{34, 7}, 4},  {{62, 10}, 6},
      {{10, 32}, 9}, {{31, 29}, 8}, {{62, 32}, 10}, {{7, 19}, 1}, {{59, 22}, 2}, {{34, 19}, 0},
   };
   for (const auto& c : cases)
      EXPECT_EQ(GuiEditCtrl::getSizingKnob(c.point, rect), c.knob) << c.point.x << "," << c.point.y;
   // On a rectangle this small every knob is in reach: the corner is tried first.
   EXPECT_EQ(GuiEditCtrl::getSizingKnob(Point2I(1, 1), RectI(0, 0, 5, 5)), 5);
   // This point is nearer to the bottom-right corner at (4, 4), yet the top-left one is tried
   // first and is just within reach.
   EXPECT_EQ(GuiEditCtrl::getSizingKnob(Point2I(3, 3), RectI(0, 0, 5, 5)), 5);
}

TEST_F(EditorTest, ClickSelectsAndMouseUpReportsTheOnlySelection)
{
   clickAt(20, 20);
   EXPECT_EQ(selected(), ids({a}));
   const std::string id = std::to_string(a->getId());
   // The first two calls come from the press, which replaces the selection. The last comes from
   // the release, which reports a control only when it is the sole one selected.
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Editor.onClearSelected()", "Editor.onAddSelected(" + id + ")",
                                                    "Editor.onSelect(" + id + ")"}));
   // Shift-click on a selected control takes it out.
   clickAt(20, 20, ModLShift);
   EXPECT_EQ(selected(), "");
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Editor.onRemoveSelected(" + id + ")"}));
}

TEST_F(EditorTest, LeftKnobStopsAtTheMinimumWidthKeepingTheRightEdge)
{
   script("A.minExtent = \"8 2\";");
   clickAt(20, 20);
   // A covers x 10 to 60, and the mouse goes past its right edge. The width stops at the minimum
   // of 8 and the right edge stays at 60, so the left one ends at 60 - 8 = 52.
   dragFromTo(Point2I(10, 19), Point2I(70, 19));
   EXPECT_EQ(bounds(a), "52 10 8 20");
   // Every size step reports the control.
   EXPECT_EQ(takeCalls().back(), "Editor.onSelect(" + std::to_string(a->getId()) + ")");

   // Bottom-right knob: the far edge follows the mouse.
   dragFromTo(Point2I(59, 29), Point2I(80, 50));
   // The size is measured from A's origin to the mouse: 80 - 52 = 28 wide and 50 - 10 = 40 high.
   EXPECT_EQ(bounds(a), "52 10 28 40");
}

TEST_F(EditorTest, JustifyModes)
{
   // Modes 1, 2 and 4 align to the box around the whole selection. That box spans x 10 to 80 in
   // the first two cases, so mode 2 puts A at 80 - 20 = 60 and mode 1 centres it on 45, at 35.
   // Modes 5 and 6 even out the gaps: in mode 6 the free 110 - 40 = 70 pixels make two gaps of 35,
   // so B goes to 10 + 35 = 45. Mode 9 moves nothing.
   const struct
   {
      const char* layout; // positions and extents of A, B, P... set by script
      S32 mode;
      const char* want;   // A's, B's and C's bounds
   } cases[] = {
      {"A.position = \"10 0\"; A.extent = \"20 10\"; B.position = \"50 30\"; B.extent = \"30 10\";", 2,
       "60 0 20 10|50 30 30 10"},
      {"A.position = \"10 0\"; A.extent = \"20 10\"; B.position = \"50 30\"; B.extent = \"30 10\";", 1,
       "35 0 20 10|30 30 30 10"},
      {"A.position = \"10 5\"; A.extent = \"20 10\"; B.position = \"50 30\"; B.extent = \"30 15\";", 4,
       "10 35 20 10|50 30 30 15"},
      {"A.position = \"0 0\"; A.extent = \"10 10\"; B.position = \"0 50\"; B.extent = \"10 10\";"
       "C.position = \"0 20\"; C.extent = \"10 10\";",
       5, "0 0 10 10|0 50 10 10|0 25 10 10"},
      {"A.position = \"0 0\"; A.extent = \"10 10\"; B.position = \"40 0\"; B.extent = \"20 10\";"
       "C.position = \"100 0\"; C.extent = \"10 10\";",
       6, "0 0 10 10|45 0 20 10|100 0 10 10"},
      {"A.position = \"7 7\"; A.extent = \"10 10\"; B.position = \"40 0\"; B.extent = \"20 10\";", 9,
       "7 7 10 10|40 0 20 10"},
   };
   GuiControl* c = makeControl(content, "C");
   for (const auto& test : cases)
   {
      script(test.layout);
      // C is selected last even where it lies in the middle, so modes 5 and 6 have to order the
      // controls by position, not by selection.
      script("Editor.clearSelection(); Editor.addSelection(A.getId()); Editor.addSelection(B.getId());");
      // The layout text itself tells whether a case uses C. Where it does not, C keeps its earlier
      // bounds and must stay out of both the selection and the result.
      if (std::string(test.layout).find("C.position") != std::string::npos)
         script("Editor.addSelection(C.getId());");
      script("Editor.justify(" + std::to_string(test.mode) + ");");
      std::string got = bounds(a) + "|" + bounds(b);
      if (std::string(test.layout).find("C.position") != std::string::npos)
         got += "|" + bounds(c);
      EXPECT_EQ(got, test.want) << "mode " << test.mode;
   }
   // One control: nothing moves.
   script("A.position = \"10 0\"; Editor.clearSelection(); Editor.addSelection(A.getId()); Editor.justify(2);");
   // The extent of 10 by 10 is left over from the last case in the table.
   EXPECT_EQ(bounds(a), "10 0 10 10");
}

TEST_F(EditorTest, MarqueeSelectsOnlyWhollyEnclosedChildren)
{
   // From the content's own area over all of A and half of B.
   dragFromTo(Point2I(5, 5), Point2I(115, 45));
   EXPECT_EQ(selected(), ids({a}));
   // Enclosing both: A is not added twice, B joins.
   dragFromTo(Point2I(5, 5), Point2I(140, 45), ModLShift);
   EXPECT_EQ(selected(), ids({a, b}));
}

TEST_F(EditorTest, ShiftMoveStaysOnItsRowWithinNinePixels)
{
   clickAt(20, 20);
   moveTo(20, 20);
   // The button goes down without Shift, because a Shift press on a selected control would take it
   // out of the selection. Shift then joins during the move: the step is (40, 5), and the 5 pixels
   // down are ignored.
   button(true);
   moveTo(60, 25, ModLShift);
   button(false, ModLShift);
   EXPECT_EQ(bounds(a), "50 10 50 20");
   // Beyond the band both axes move.
   dragFromTo(Point2I(60, 20), Point2I(70, 40));
   EXPECT_EQ(bounds(a), "60 30 50 20");
}

TEST_F(EditorTest, ShiftClickOutsideTheAddSetReplacesTheSelection)
{
   clickAt(20, 20);
   // The point lies on P1, whose parent is Panel, while the add set is still Content. Shift cannot
   // extend the selection across parents, so P1 replaces A and Panel becomes the add set.
   clickAt(215, 115, ModLShift);
   EXPECT_EQ(selected(), ids({p1}));
   EXPECT_EQ(editor->getCurrentAddSet(), panel);
   // Shift-click on a sibling inside the add set adds it.
   GuiControl* p2 = makeControl(panel, "P2", "position = \"50 50\"; extent = \"20 20\";");
   clickAt(255, 155, ModLShift);
   EXPECT_EQ(selected(), ids({p1, p2}));
}

TEST_F(EditorTest, GetSelectedListsEveryIdInOrder)
{
   script("Editor.addSelection(B.getId()); Editor.addSelection(A.getId());");
   EXPECT_EQ(selected(), ids({b, a}));
   // A list longer than a small fixed buffer comes back whole.
   std::string want;
   for (int i = 0; i < 40; i++)
   {
      GuiControl* extra = makeControl(content);
      script("Editor.addSelection(" + std::to_string(extra->getId()) + ");");
      want += std::to_string(extra->getId()) + " ";
   }
   EXPECT_EQ(selected(), ids({b, a}) + want);
}

TEST_F(EditorTest, ToggleClearsOnceAndHandsMouseEventsOn)
{
   clickAt(20, 20);
   takeCalls();
   // The fixture does not record this callback. Releases are not recorded either, so the click
   // below leaves a single entry.
   recordMethod("Editor", "onMouseDown");
   script("Editor.toggle();");
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Editor.onClearSelected()"}));
   clickAt(20, 20);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Editor.onMouseDown()"}));
   EXPECT_EQ(selected(), "");
}

TEST_F(EditorTest, LockedControlsAreNeverPickedButAddSelectionTakesThem)
{
   script("A.locked = true;");
   clickAt(20, 20);
   EXPECT_EQ(selected(), "");
   script("Editor.selectAll();");
   // Only children of the add set are taken, so P1 inside Panel is missing as well as the locked
   // A.
   EXPECT_EQ(selected(), ids({b, panel}));
   script("Editor.select(A);");
   // Selecting a locked control still drops the earlier selection, so B and Panel are gone too.
   EXPECT_EQ(selected(), "");
   script("Editor.addSelection(A.getId());");
   EXPECT_EQ(selected(), ids({a}));
}

TEST_F(EditorTest, RightClickChoosesTheAddSet)
{
   clickAt(20, 20);
   takeCalls();
   // A point inside Panel but outside P1, so Panel itself is hit.
   moveTo(250, 150);
   button(true, 0, 1);
   button(false, 0, 1);
   EXPECT_EQ(editor->getCurrentAddSet(), panel);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Editor.onClearSelected()"}));
   // New controls go into it.
   GuiControl* fresh = makeControl(nullptr, "Fresh");
   script("Editor.addNewCtrl(Fresh);");
   EXPECT_EQ(fresh->getParent(), panel);
   EXPECT_EQ(selected(), ids({fresh}));
}

TEST_F(EditorTest, OrderAndSetCurrentAddSet)
{
   script("Editor.select(A); Editor.bringToFront();");
   // The last child is drawn on top, so the front of the order is the end of the list.
   EXPECT_EQ(content->last(), a);
   script("Editor.pushToBack();");
   EXPECT_EQ(content->first(), a);
   script("Editor.setCurrentAddSet(NoSuchThing);");
   EXPECT_TRUE(capture.contains("setCurrentAddSet(): Invalid control: NoSuchThing"));
   // An unknown name leaves the add set as it was instead of clearing it.
   EXPECT_EQ(editor->getCurrentAddSet(), content);
}

TEST_F(EditorTest, SelectionFileRoundTripAddsSelectedCopies)
{
   scratch.makeDir("edit");
   script("A.text = \"first\"; Editor.select(A); Editor.addSelection(B.getId()); Editor.saveSelection(\"edit/clip.gui\");");
   // Counted after saving, so the comparison at the end shows that loading puts nothing into
   // Content.
   const U32 before = content->size();
   takeCalls();
   script("Editor.setCurrentAddSet(Panel); Editor.loadSelection(\"edit/clip.gui\");");
   // Panel holds P1 and the two copies. A smaller count has to stop the test here, because the
   // lines below read children 1 and 2.
   ASSERT_EQ(panel->size(), 3u) << ::testing::PrintToString(capture.texts());
   GuiControl* copyA = static_cast<GuiControl*>(panel->at(1));
   GuiControl* copyB = static_cast<GuiControl*>(panel->at(2));
   // Positions are kept relative to the parent: the copy has A's numbers although it now lies in
   // Panel.
   EXPECT_EQ(bounds(copyA), bounds(a));
   EXPECT_STREQ(copyA->getDataField("text", nullptr), "first");
   EXPECT_EQ(selected(), ids({copyA, copyB}));
   std::vector<std::string> calls = takeCalls();
   EXPECT_EQ(calls, (std::vector<std::string>{"Editor.onClearSelected()", "Editor.onClearSelected()",
                                              "Editor.onAddSelected(" + std::to_string(copyA->getId()) + ")",
                                              "Editor.onAddSelected(" + std::to_string(copyB->getId()) + ")"}));
   EXPECT_EQ(content->size(), before);
   EXPECT_EQ(Sim::findObject("guiClipboard"), nullptr);
}

TEST_F(EditorTest, ASelectionTooDeepToLoadBackIsNotSaved)
{
   scratch.makeDir("edit");
   // Each new control becomes the parent of the next, which makes a chain of 40 below A, past the
   // limit of 33.
   script("$parent = A;"
          "for ($i = 0; $i < 40; $i++) { $child = new GuiControl(); $parent.add($child); $parent = $child; }"
          "Editor.select(A); Editor.saveSelection(\"edit/deep.gui\");");
   EXPECT_TRUE(capture.contains("GuiEditCtrl::saveSelection - objects nested more than 33 deep cannot be saved"));
   // The depth is checked before anything is written, and the temporary group used for saving must
   // not stay behind under its name.
   EXPECT_EQ(scratch.readFile("edit/deep.gui"), "");
   EXPECT_EQ(Sim::findObject("guiClipboard"), nullptr);
}

//------------------------------------------------------------------------------
// Controls deleted by script under the editor.

TEST_F(EditorTest, SelectedControlsDeletedByScriptDropOut)
{
   clickAt(20, 20);
   script("Editor.addSelection(B.getId()); A.delete();");
   canvas->renderFrame(false, false);
   // A is gone from the selection, so the step reaches B alone and takes it from 100 10 to 105 15.
   script("Editor.moveSelection(5, 5);");
   EXPECT_EQ(bounds(b), "105 15 30 30");
   EXPECT_EQ(selected(), ids({b}));
   // Deleted during a drag: the move goes on with what is left.
   moveTo(110, 20);
   button(true);
   // The button is still down, so the editor is in the middle of a move whose only control
   // disappears.
   script("B.delete();");
   moveTo(130, 40);
   button(false);
   EXPECT_EQ(selected(), "");
   // The content itself deleted: clicks of either button do nothing.
   script("Content.delete();");
   clickAt(20, 20);
   button(true, 0, 1);
   button(false, 0, 1);
   moveTo(40, 40);
   canvas->renderFrame(false, false);
   EXPECT_EQ(selected(), "");
}

TEST_F(EditorTest, DeleteSelectionDeletesEachControlOnce)
{
   clickAt(390, 290); // the content's own area: the editor takes key focus
   // A is given twice, and P1 is a child of Panel. Deleting Panel takes P1 with it, so P1 must not
   // be deleted a second time.
   script("Editor.addSelection(A.getId()); Editor.addSelection(A.getId()); Editor.addSelection(Panel.getId()); Editor.addSelection(P1.getId());");
   takeCalls();
   InputEvent key = GuiInput::key(KEY_DELETE, InputEvent::Make);
   canvas->processInputEvent(&key);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Editor.onDelete()"}));
   EXPECT_EQ(Sim::findObject("A"), nullptr);
   EXPECT_EQ(Sim::findObject("Panel"), nullptr);
   EXPECT_EQ(Sim::findObject("P1"), nullptr);
   EXPECT_EQ(selected(), "");
}

TEST_F(EditorTest, CallbacksThatDeleteTheEditorEndTheOperation)
{
   // Replaces the recording function. The editor disappears at the first control added, while
   // selectAll still has others to go through, so it has to notice this and stop.
   script("function Editor::onAddSelected(%this, %id) { %this.delete(); }");
   script("Editor.selectAll();");
   // From here the fixture's editor pointer is dangling, so the checks use only a lookup by name
   // and the two globals.
   EXPECT_EQ(Sim::findObject("Editor"), nullptr);
   EXPECT_FALSE(gGuiEditorAwake);
   EXPECT_EQ(gAwakeGuiEditor, nullptr);
}

TEST_F(EditorTest, TheAwakeEditorGlobalsFollowItsLife)
{
   EXPECT_TRUE(gGuiEditorAwake);
   // The global holds a GuiEditorHooks pointer, so the editor is converted to that base before the
   // addresses are compared.
   EXPECT_EQ(gAwakeGuiEditor, static_cast<GuiEditorHooks*>(editor));
   script("Editor.delete();");
   EXPECT_FALSE(gGuiEditorAwake);
   EXPECT_EQ(gAwakeGuiEditor, nullptr);
}
