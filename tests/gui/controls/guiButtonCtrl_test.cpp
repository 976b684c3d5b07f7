// The button state machine shared by every button: mouse, keys, accelerators,
// toggle and radio states, the script value and the sounds.
#include "audio/audio.h"
#include "audio/waveFiles.h"
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiBorderButtonCtrl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/core/guiSound.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
// The recorder is a plain function with no access to the fixture, so it reaches the running test's
// list through this pointer. It is set in SetUp and null between tests.
std::vector<std::string>* gSounds = nullptr;

void recordSound(SimObject* audioProfile)
{
   gSounds->push_back(audioProfile->getName());
}

// Gives each test a root on the canvas, a command that counts actions in $actions, and a recorder
// in place of the sound player, so that clicks and sounds can be compared as plain values.
class GuiButtonTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      // The sound profiles are made first, because the control profile refers to them by name.
      script("new AudioProfile(DownSound); new AudioProfile(OverSound);");
      makeProfile("GuiDefaultProfile", "modal = true; canKeyFocus = true;"
                                       "soundButtonDown = DownSound; soundButtonOver = OverSound;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      gSounds = &sounds;
      GuiSound::setPlayer(recordSound);
      Con::setVariable("$actions", "0");
   }
   void TearDown() override
   {
      // The player is taken out before the pointer is cleared, since recordSound uses the pointer
      // without a check.
      GuiSound::setPlayer(nullptr);
      gSounds = nullptr;
      GuiTest::TearDown();
   }

   // The caller's fields come after the defaults and so replace them: an extent given in fields
   // wins over 100 by 30. Without a parent the button goes under the root and is awake on return.
   template <class T = GuiButtonCtrl>
   T* button(const std::string& fields = "", GuiControl* parent = nullptr)
   {
      return makeControl<T>(parent ? parent : root, nullptr,
                            "position = \"100 100\"; extent = \"100 30\"; command = \"$actions++;\"; " + fields);
   }
   // The event goes through the canvas and acts at the point of the last moveTo, so move first.
   void mouse(U8 action)
   {
      InputEvent event = GuiInput::button(0, action);
      canvas->processInputEvent(&event);
   }
   // Returns whether the canvas or one of its controls used the key.
   bool key(U16 keyCode, U8 action, U8 modifier = 0)
   {
      InputEvent event = GuiInput::key(keyCode, action, modifier);
      return canvas->processInputEvent(&event);
   }
   static S32 actions() { return Con::getIntVariable("$actions"); }

   GuiControl* root = nullptr;
   std::vector<std::string> sounds;
};
} // namespace

TEST_F(GuiButtonTest, ActionRunsOnlyOnReleaseOverAPressedButton)
{
   struct Case
   {
      const char* name;
      std::vector<Point2I> movesWhileHeld;
      bool depressedBeforeRelease;
      S32 actions;
   };
   // The button covers x 100 to 200 and y 100 to 130.
   const Point2I outside(400, 400), inside(120, 110);
   const Case cases[] = {
      {"press, release", {}, true, 1},
      {"press, leave, release", {outside}, false, 0},
      {"press, leave, re-enter, release", {outside, inside}, true, 1},
   };
   for (const Case& c : cases)
   {
      GuiButtonCtrl* b = button();
      // The counter is a script variable that outlives the button, so each case starts it again
      // from zero.
      Con::setVariable("$actions", "0");
      moveTo(120, 110);
      mouse(InputEvent::Make);
      EXPECT_TRUE(b->isDepressed()) << c.name;
      for (const Point2I& p : c.movesWhileHeld)
         moveTo(p.x, p.y);
      EXPECT_EQ(b->isDepressed(), c.depressedBeforeRelease) << c.name;
      mouse(InputEvent::Break);
      EXPECT_FALSE(b->isDepressed()) << c.name;
      EXPECT_EQ(actions(), c.actions) << c.name;
      // Moves off before deleting, so that the next button, made in the same place, does not start
      // with the mouse over it.
      moveTo(400, 400);
      b->deleteObject();
   }
}

TEST_F(GuiButtonTest, KeysAndAcceleratorsPressAndRelease)
{
   GuiButtonCtrl* b = button();
   // The canvas sends keys to the first responder, so without this the key events below would not
   // reach the button.
   b->makeFirstResponder(true);
   ASSERT_TRUE(b->isFirstResponder());

   // Return presses, its release acts; a held key plays the press sound once.
   EXPECT_TRUE(key(KEY_RETURN, InputEvent::Make));
   EXPECT_TRUE(key(KEY_RETURN, InputEvent::Repeat));
   EXPECT_TRUE(b->isDepressed());
   // The mouse has not been moved, so no hover sound is mixed in, and the Repeat added no second
   // press sound.
   EXPECT_EQ(sounds, std::vector<std::string>{"DownSound"});
   key(KEY_RETURN, InputEvent::Break);
   EXPECT_EQ(actions(), 1);

   // Space does the same; Return with Shift is passed on and presses nothing.
   key(KEY_SPACE, InputEvent::Make);
   key(KEY_SPACE, InputEvent::Break);
   EXPECT_EQ(actions(), 2);
   // Calls the handlers directly, because their false result is what shows that the key is passed
   // on.
   GuiEvent shiftReturn;
   shiftReturn.keyCode = KEY_RETURN;
   shiftReturn.modifier = ModLShift;
   EXPECT_FALSE(b->onKeyDown(shiftReturn));
   EXPECT_FALSE(b->isDepressed());
   EXPECT_FALSE(b->onKeyUp(shiftReturn));
   EXPECT_EQ(actions(), 2);

   // Accelerators: the press holds the button down, the release acts.
   b->acceleratorKeyPress(0);
   EXPECT_TRUE(b->isDepressed());
   b->acceleratorKeyRelease(0);
   EXPECT_FALSE(b->isDepressed());
   EXPECT_EQ(actions(), 3);
   b->acceleratorKeyRelease(0); // not pressed: no action
   EXPECT_EQ(actions(), 3);

   // Through the canvas: the accelerator's key press and release.
   GuiButtonCtrl* keyed = button("accelerator = \"k\"; position = \"300 300\";");
   canvas->setContentControl(root); // builds the accelerator table again
   // Ten after A is K, the key named in the accelerator field. The fourth action below comes from
   // the release.
   key(KEY_A + 10, InputEvent::Make);
   EXPECT_TRUE(keyed->isDepressed());
   key(KEY_A + 10, InputEvent::Break);
   EXPECT_FALSE(keyed->isDepressed());
   EXPECT_EQ(actions(), 4);
}

TEST_F(GuiButtonTest, InactiveButtonsSwallowKeysAndDoNothing)
{
   GuiButtonCtrl* b = button();
   b->setActive(false);
   // $b stays set for the second performClick below, which must act once the button is active
   // again.
   script("$b = " + std::to_string(b->getId()) + "; $b.performClick();");
   GuiEvent event;
   event.keyCode = KEY_RETURN;
   // True means used: an inactive button takes Return and also a letter it has no use for, so
   // neither moves on to another control.
   EXPECT_TRUE(b->onKeyDown(event));
   event.keyCode = KEY_A;
   EXPECT_TRUE(b->onKeyDown(event));
   EXPECT_TRUE(b->onKeyUp(event));
   b->acceleratorKeyPress(0);
   b->acceleratorKeyRelease(0);
   EXPECT_FALSE(b->isDepressed());
   EXPECT_EQ(actions(), 0);

   // Entering still marks it hovered, but plays no sound.
   moveTo(120, 110);
   EXPECT_TRUE(b->isMouseOver());
   EXPECT_TRUE(sounds.empty());
   b->setActive(true);
   script("$b.performClick();");
   // A count of one also shows that the clicks and accelerator calls made while inactive were not
   // saved up.
   EXPECT_EQ(actions(), 1);
}

TEST_F(GuiButtonTest, SoundsOfPressAndHover)
{
   button();
   moveTo(120, 110);
   mouse(InputEvent::Make);
   mouse(InputEvent::Break);
   // One sound on entering and one on pressing; the release plays none.
   EXPECT_EQ(sounds, (std::vector<std::string>{"OverSound", "DownSound"}));
}

TEST_F(GuiButtonTest, APressPlaysItsSoundThroughTheAudioLayer)
{
   // Takes out the recorder so that the press goes the normal way to the audio layer. The
   // recorder's list plays no part in this test.
   GuiSound::setPlayer(nullptr);
   AudioBuffer::registerResourceTypes();
   scratch.writeFile("click.wav", wavefiles::pcmFile(1, 16, 22050));
   ASSERT_TRUE(Audio::OpenALInit());
   // Both sounds of the profile are replaced: the press gets one with a real file, and the hover
   // sound is cleared so that moving onto the button cannot add a second source.
   script("datablock AudioDescription(ClickDescription) { volume = 1; };"
          "new AudioProfile(Click) { description = ClickDescription; filename = \"click.wav\"; };"
          "GuiDefaultProfile.soundButtonDown = Click; GuiDefaultProfile.soundButtonOver = \"\";");
   button();
   moveTo(120, 110);
   mouse(InputEvent::Make);
   mouse(InputEvent::Break);
   // Adds up the playing sources over the whole table, so a sound started twice would give 2 and
   // fail as well.
   U32 playing = 0;
   for (U32 i = 0; i < Audio::sourceTable.count; ++i)
      playing += Audio::alxIsPlaying(Audio::sourceTable.slots[i].handle);
   EXPECT_EQ(playing, 1u);
   Audio::OpenALShutdown();
}

TEST_F(GuiButtonTest, ToggleWritesItsVariableAndScriptValues)
{
   Con::setVariable("$toggle", "");
   GuiButtonCtrl* b = button("buttonType = \"ToggleButton\"; variable = \"$toggle\";");
   EXPECT_FALSE(b->getStateOn()); // an empty variable reads as off at wake
   script("$b = " + std::to_string(b->getId()) + ";");
   // The toggle starts off, so three clicks give on, off, on. The bound variable and getValue must
   // agree after each one.
   for (const char* expected : {"1", "0", "1"})
   {
      script("$b.performClick(); $value = $b.getValue();");
      EXPECT_STREQ(Con::getVariable("$toggle"), expected);
      EXPECT_STREQ(Con::getVariable("$value"), expected);
   }

   struct Case
   {
      const char* value;
      bool on;
   };
   // Text counts as on when it is "true" in either case or a number other than zero; "abc" reads
   // as zero. The expected states alternate, so a setValue that did nothing would fail at the next
   // row.
   const Case cases[] = {{"TRUE", true}, {"0", false}, {"2.5", true}, {"abc", false}, {"true", true}, {"", false}};
   GuiCheckBoxCtrl* box = button<GuiCheckBoxCtrl>("variable = \"$box\";");
   script("$c = " + std::to_string(box->getId()) + ";");
   for (const Case& c : cases)
   {
      script(std::string("$c.setValue(\"") + c.value + "\");");
      EXPECT_EQ(box->getStateOn(), c.on) << c.value;
      // Whatever text was set, the variable receives the plain "1" or "0".
      EXPECT_STREQ(Con::getVariable("$box"), c.on ? "1" : "0") << c.value;
   }

   // Waking reads the bound variable.
   Con::setVariable("$toggle", "1");
   // Made without a parent, so it is still asleep with the variable already at 1; addObject is
   // what wakes it and reads the value.
   GuiButtonCtrl* woken = makeControl<GuiButtonCtrl>(nullptr, nullptr, "variable = \"$toggle\";");
   root->addObject(woken);
   EXPECT_TRUE(woken->getStateOn());
}

TEST_F(GuiButtonTest, RadiosAreExclusiveWithinTheirGroupAndParent)
{
   GuiControl* other = makeControl(root, nullptr, "extent = \"10 10\";");
   GuiRadioCtrl* a = button<GuiRadioCtrl>("groupNum = 5;");
   GuiRadioCtrl* b = button<GuiRadioCtrl>("groupNum = 5;");
   GuiRadioCtrl* c = button<GuiRadioCtrl>("groupNum = 5;");
   // Same group number but another parent, so the choices made under the root must leave it alone.
   GuiRadioCtrl* elsewhere = button<GuiRadioCtrl>("groupNum = 5;", other);
   GuiRadioCtrl* group6 = button<GuiRadioCtrl>("groupNum = 6;");
   // Turned on one after another: c switches b off again, while elsewhere and group6 stay on
   // beside c. That leaves c as the one that a has to switch off.
   for (GuiRadioCtrl* r : {b, c, elsewhere, group6})
      r->onAction();
   EXPECT_TRUE(c->getStateOn());
   a->onAction();
   EXPECT_TRUE(a->getStateOn());
   EXPECT_FALSE(b->getStateOn());
   EXPECT_FALSE(c->getStateOn());
   EXPECT_TRUE(elsewhere->getStateOn());
   EXPECT_TRUE(group6->getStateOn());
   // Clicking an on radio keeps it on.
   a->onAction();
   EXPECT_TRUE(a->getStateOn());
}

TEST_F(GuiButtonTest, CaptionMethods)
{
   GuiButtonCtrl* b = button();
   // No text field was given, so this is the caption a new button starts with.
   EXPECT_STREQ(b->getText(), "Button");
   script("$b = " + std::to_string(b->getId()) + "; $b.setText(\"Play\"); $caption = $b.getText();");
   EXPECT_STREQ(Con::getVariable("$caption"), "Play");
   EXPECT_EQ(b->getExtent(), Point2I(100, 30));
   // No extent is given here, unlike in button(), so this is the check box's own starting size.
   EXPECT_EQ(makeControl<GuiCheckBoxCtrl>(nullptr)->getExtent(), Point2I(140, 30));
}

namespace
{
/// Buttons drawn from cell sheets: a 45-cell sheet (9 cells of 6 x 5 in each of five
/// bands), and a 4-cell check-box sheet (8 x 8 cells).
class GuiButtonDrawingTest : public GuiButtonTest
{
protected:
   void SetUp() override
   {
      GuiButtonTest::SetUp();
      // Nine columns and five rows make the 45 cells needed for one nine-piece frame per state.
      makeProfile("FrameProfile", "modal = true; canKeyFocus = true; border = 1; bitmap = \"" +
                                     writeCellSheet(scratch, "frame", 9, 5, 6, 5, 64, 32) + "\";");
      // Four rows make 36 cells, one set too few for the five states.
      makeProfile("ShortFrameProfile", "modal = true; border = 1; bitmap = \"" +
                                          writeCellSheet(scratch, "short", 9, 4, 6, 5, 64, 32) + "\";");
      makeProfile("BoxProfile", "modal = true; fontColorHL = \"1 2 3 255\"; bitmap = \"" +
                                   writeCellSheet(scratch, "box", 4, 1, 8, 8, 64, 16) + "\";");
   }

   /// Puts the control in a state: "normal", "hover", "pressed", "inactive", "focused", "on".
   void enter(GuiButtonBaseCtrl* b, const std::string& state)
   {
      // States can be entered one after another to combine them, as in "on" then "pressed".
      // Pressing includes moving over the button, so a pressed button is hovered too. The point
      // fits controls at button()'s default position. "normal" matches no branch and changes
      // nothing.
      if (state == "hover" || state == "pressed")
         moveTo(120, 110);
      if (state == "pressed")
         mouse(InputEvent::Make);
      if (state == "inactive")
         b->setActive(false);
      if (state == "focused")
         b->makeFirstResponder(true);
      if (state == "on")
         b->setScriptValue("1");
   }
   /// Draws the control alone, as the canvas would at its position.
   void render(GuiControl* control)
   {
      draw.clear();
      control->onRender(control->getPosition(), RectI(0, 0, 800, 600));
   }
   // Lets go of the button and then moves off it. This comes before deleteObject, so that the next
   // case starts with the mouse neither held nor over the new control.
   void finish()
   {
      mouse(InputEvent::Break);
      moveTo(400, 400);
   }
};
} // namespace

TEST_F(GuiButtonDrawingTest, NinePieceFrameSetFollowsTheState)
{
   struct Case
   {
      const char* state;
      S32 set;
   };
   const Case cases[] = {{"normal", 0}, {"hover", 1}, {"pressed", 2}, {"inactive", 3}, {"focused", 4}};
   for (const Case& c : cases)
   {
      GuiButtonCtrl* b = button("profile = FrameProfile;");
      enter(b, c.state);
      // Cells are 5 high with a line between the rows, so set n starts at y = 1 + 6 * n; pressed,
      // set 2, is at 13.
      render(b);
      const std::vector<TexturedQuad> quads = texturedQuads(draw.gl, 64, 32);
      ASSERT_EQ(quads.size(), 9u) << c.state;
      // The top-left corner is the set's first cell.
      EXPECT_EQ(quads[0].source, "0," + std::to_string(1 + 6 * c.set) + " 6x5") << c.state;
      finish();
      b->deleteObject();
   }
}

TEST_F(GuiButtonDrawingTest, NinePieceFrameGeometryAndOrder)
{
   GuiButtonCtrl* b = button("profile = FrameProfile;");
   // Focused is the last set, so the test reads the bottom band of the sheet.
   enter(b, "focused");
   render(b);
   // Button (100, 100) 100 x 30; focused set 4 lies at y 25. Corners at their size,
   // edges and centre stretched from sources shrunk by a pixel on the stretched sides.
   const std::vector<std::pair<std::string, std::string>> expected = {
      {"100,100 6x5", "0,25 6x5"},    // top-left
      {"194,100 6x5", "14,25 6x5"},   // top-right
      {"100,125 6x5", "42,25 6x5"},   // bottom-left
      {"194,125 6x5", "56,25 6x5"},   // bottom-right
      {"106,100 88x5", "8,25 4x5"},   // top
      {"106,125 88x5", "50,25 4x5"},  // bottom
      {"100,105 6x20", "21,26 6x3"},  // left
      {"194,105 6x20", "35,26 6x3"},  // right
      {"106,105 88x20", "29,26 4x3"}, // centre
   };
   // Drawn in the order corners, edges, centre, not in sheet order. Cells start 7 apart, so the
   // bottom left, cell 6, is at 42 and the bottom right, cell 8, at 56. On the button the right
   // column starts at 200 - 6 = 194 and the bottom row at 130 - 5 = 125, leaving 88 by 20 for the
   // centre.
   const std::vector<TexturedQuad> quads = texturedQuads(draw.gl, 64, 32);
   ASSERT_EQ(quads.size(), expected.size());
   for (size_t i = 0; i < quads.size(); i++)
   {
      EXPECT_EQ(quads[i].destination, expected[i].first) << i;
      EXPECT_EQ(quads[i].source, expected[i].second) << i;
   }
}

TEST_F(GuiButtonDrawingTest, FewerThan45CellsGiveTheBevelledBox)
{
   GuiButtonCtrl* b = button("profile = ShortFrameProfile;");
   render(b);
   // None of the 36 cells may be used, not even those of the states that the sheet does cover.
   EXPECT_TRUE(texturedQuads(draw.gl, 64, 32).empty());
   const std::vector<std::string> raised = draw.drawing();
   ASSERT_FALSE(raised.empty());
   EXPECT_EQ(raised[0].rfind("fill 100,100 100x30", 0), 0u) << raised[0];
   // The same button is drawn again, so the pressed state alone accounts for a different drawing.
   enter(b, "pressed");
   render(b);
   EXPECT_NE(draw.drawing(), raised); // lowered while pressed
   finish();
}

TEST_F(GuiButtonDrawingTest, CheckBoxCellFollowsTheState)
{
   struct Case
   {
      std::vector<std::string> states;
      S32 cell;
   };
   // Cell 2 serves two cases: inactive, whether on or off, and pressed while off. Pressed while on
   // has cell 3 to itself. Cells 0 and 1 are the resting off and on.
   const Case cases[] = {
      {{"normal"}, 0},  {{"on"}, 1},         {{"inactive"}, 2},
      {{"pressed"}, 2}, {{"on", "pressed"}, 3}, {{"on", "inactive"}, 2},
   };
   for (const Case& c : cases)
   {
      GuiCheckBoxCtrl* box = button<GuiCheckBoxCtrl>("profile = BoxProfile; extent = \"140 30\";");
      for (const std::string& state : c.states)
         enter(box, state);
      render(box);
      const std::vector<TexturedQuad> quads = texturedQuads(draw.gl, 64, 16);
      ASSERT_EQ(quads.size(), 1u) << c.states.back();
      // Centred vertically: (30 - 8) / 2 = 11.
      EXPECT_EQ(quads[0].destination, "100,111 8x8") << c.states.back();
      // Cells are 8 wide with one column between them, so cell 3 starts at x 27.
      EXPECT_EQ(quads[0].source, std::to_string(9 * c.cell) + ",1 8x8") << c.states.back();
      finish();
      box->deleteObject();
   }
   // Without four cells there is no box.
   GuiCheckBoxCtrl* plain = button<GuiCheckBoxCtrl>();
   // The default profile has no bitmap, so there are no cells to draw from.
   render(plain);
   EXPECT_TRUE(texturedQuads(draw.gl, 64, 16).empty());
}

TEST_F(GuiButtonDrawingTest, BorderButtonOutlines)
{
   // With no fill or border in the profile, the outlines are all there is to draw, in the
   // highlight font colour.
   makeProfile("OutlineProfile", "modal = true; fontColorHL = \"1 2 3 255\";");
   struct Case
   {
      std::vector<std::string> states;
      std::vector<std::string> drawing;
   };
   const std::string hl = " 1 2 3 255";
   // Hovering gives one outline inset by 2, so 100 by 30 becomes 96 by 26. On gives two, at the
   // edge and one pixel in. Pressed has the mouse over it as well, so the hover outline comes
   // first and the other two follow. Inactive draws none, even when on.
   const Case cases[] = {
      {{"normal"}, {}},
      {{"hover"}, outlineOps(102, 102, 96, 26, hl)},
      {{"on"}, joined({outlineOps(100, 100, 100, 30, hl), outlineOps(101, 101, 98, 28, hl)})},
      {{"pressed"},
       joined({outlineOps(102, 102, 96, 26, hl), outlineOps(100, 100, 100, 30, hl), outlineOps(101, 101, 98, 28, hl)})},
      {{"on", "inactive"}, {}},
   };
   for (const Case& c : cases)
   {
      GuiBorderButtonCtrl* b = button<GuiBorderButtonCtrl>("profile = OutlineProfile;");
      // The states are entered in the order listed, so "on" is set before the button is made
      // inactive.
      for (const std::string& state : c.states)
         enter(b, state);
      render(b);
      EXPECT_EQ(draw.drawing(), c.drawing) << c.states.back();
      finish();
      b->deleteObject();
   }
}
