// The button state machine shared by every button: mouse, keys, accelerators,
// toggle and radio states, the script value and the sounds.
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/core/guiAudioStandIns.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
std::vector<std::string>* gSounds = nullptr;

void recordSound(SimObject* audioProfile)
{
   gSounds->push_back(audioProfile->getName());
}

class GuiButtonTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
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
      GuiSound::setPlayer(nullptr);
      gSounds = nullptr;
      GuiTest::TearDown();
   }

   template <class T = GuiButtonCtrl>
   T* button(const std::string& fields = "", GuiControl* parent = nullptr)
   {
      return makeControl<T>(parent ? parent : root, nullptr,
                            "position = \"100 100\"; extent = \"100 30\"; command = \"$actions++;\"; " + fields);
   }
   void mouse(U8 action)
   {
      InputEvent event = GuiInput::button(0, action);
      canvas->processInputEvent(&event);
   }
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
   const Point2I outside(400, 400), inside(120, 110);
   const Case cases[] = {
      {"press, release", {}, true, 1},
      {"press, leave, release", {outside}, false, 0},
      {"press, leave, re-enter, release", {outside, inside}, true, 1},
   };
   for (const Case& c : cases)
   {
      GuiButtonCtrl* b = button();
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
      moveTo(400, 400);
      b->deleteObject();
   }
}

TEST_F(GuiButtonTest, KeysAndAcceleratorsPressAndRelease)
{
   GuiButtonCtrl* b = button();
   b->makeFirstResponder(true);
   ASSERT_TRUE(b->isFirstResponder());

   // Return presses, its release acts; a held key plays the press sound once.
   EXPECT_TRUE(key(KEY_RETURN, InputEvent::Make));
   EXPECT_TRUE(key(KEY_RETURN, InputEvent::Repeat));
   EXPECT_TRUE(b->isDepressed());
   EXPECT_EQ(sounds, std::vector<std::string>{"DownSound"});
   key(KEY_RETURN, InputEvent::Break);
   EXPECT_EQ(actions(), 1);

   // Space does the same; Return with Shift is passed on and presses nothing.
   key(KEY_SPACE, InputEvent::Make);
   key(KEY_SPACE, InputEvent::Break);
   EXPECT_EQ(actions(), 2);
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
}

TEST_F(GuiButtonTest, InactiveButtonsSwallowKeysAndDoNothing)
{
   GuiButtonCtrl* b = button();
   b->setActive(false);
   script("$b = " + std::to_string(b->getId()) + "; $b.performClick();");
   GuiEvent event;
   event.keyCode = KEY_RETURN;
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
   EXPECT_EQ(actions(), 1);
}

TEST_F(GuiButtonTest, SoundsOfPressAndHover)
{
   button();
   moveTo(120, 110);
   mouse(InputEvent::Make);
   mouse(InputEvent::Break);
   EXPECT_EQ(sounds, (std::vector<std::string>{"OverSound", "DownSound"}));
}

TEST_F(GuiButtonTest, ToggleWritesItsVariableAndScriptValues)
{
   Con::setVariable("$toggle", "");
   GuiButtonCtrl* b = button("buttonType = \"ToggleButton\"; variable = \"$toggle\";");
   EXPECT_FALSE(b->getStateOn()); // an empty variable reads as off at wake
   script("$b = " + std::to_string(b->getId()) + ";");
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
   const Case cases[] = {{"TRUE", true}, {"0", false}, {"2.5", true}, {"abc", false}, {"true", true}, {"", false}};
   GuiCheckBoxCtrl* box = button<GuiCheckBoxCtrl>("variable = \"$box\";");
   script("$c = " + std::to_string(box->getId()) + ";");
   for (const Case& c : cases)
   {
      script(std::string("$c.setValue(\"") + c.value + "\");");
      EXPECT_EQ(box->getStateOn(), c.on) << c.value;
      EXPECT_STREQ(Con::getVariable("$box"), c.on ? "1" : "0") << c.value;
   }

   // Waking reads the bound variable.
   Con::setVariable("$toggle", "1");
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
   GuiRadioCtrl* elsewhere = button<GuiRadioCtrl>("groupNum = 5;", other);
   GuiRadioCtrl* group6 = button<GuiRadioCtrl>("groupNum = 6;");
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
   EXPECT_STREQ(b->getText(), "Button");
   script("$b = " + std::to_string(b->getId()) + "; $b.setText(\"Play\"); $caption = $b.getText();");
   EXPECT_STREQ(Con::getVariable("$caption"), "Play");
   EXPECT_EQ(b->getExtent(), Point2I(100, 30));
   EXPECT_EQ(makeControl<GuiCheckBoxCtrl>(nullptr)->getExtent(), Point2I(140, 30));
}
