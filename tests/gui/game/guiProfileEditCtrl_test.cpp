// Profile slots: empty, filled and editing states, selection within a group, the
// script callbacks, and drawing the frame and the text inside its margins.
#include "gui/game/guiProfileEditCtrl.h"
#include "pool/poolFixtures.h"
#include "platformSDL/keyCodes.h"
#include "vgx/vgx.h"

using namespace morvel::test;

namespace
{
class ProfileSlots : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      copyPoolFixtures(scratch);
      const std::string text = "fontType = Fixture; fontSize = 12; canKeyFocus = true; modal = true;"
                               "fontColor = \"1 1 1 255\"; fontColorNA = \"3 3 3 255\";";
      makeProfile("GuiDefaultProfile", "modal = true;");
      makeProfile("SlotProfile", text + "bitmap = \"dialog9.png\";");
      makeProfile("BoxProfile", text + "border = 1;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      // Slots A, B and C share group 1 and are stacked 40 pixels apart; D is in group 2.
      const char* names[] = {"SlotA", "SlotB", "SlotC", "SlotD"};
      for (int i = 0; i < 4; i++)
      {
         slots[i] = makeControl<GuiProfileEditCtrl>(
            root, names[i],
            "profile = SlotProfile; position = \"10 " + std::to_string(10 + 40 * i) + "\"; extent = \"100 30\";" +
               "groupNum = " + (i < 3 ? "1" : "2") + ";");
         recordMethod(names[i], "onSelect");
         recordMethod(names[i], "onSelectProfile");
      }
   }

   void clickSlot(int i)
   {
      moveTo(50, 25 + 40 * i);
      click();
   }

   void type(const std::string& letters)
   {
      for (char ch : letters)
      {
         InputEvent event = GuiInput::key(U16(KEY_A + (ch - 'a')), InputEvent::Make, 0, U16(ch));
         canvas->processInputEvent(&event);
      }
   }

   GuiControl* root = nullptr;
   GuiProfileEditCtrl* slots[4] = {};
};
} // namespace

TEST_F(ProfileSlots, ClickingAnEmptySlotEditsAndSelectsItInItsGroup)
{
   GuiProfileEditCtrl* a = slots[0];
   script("SlotA.setEmpty(true); SlotB.setText(\"bob\"); SlotC.setSelected(); SlotD.setSelected();");
   EXPECT_STREQ(a->getText(), "[New User]");
   takeCalls();

   clickSlot(0);
   EXPECT_STREQ(a->getText(), "");
   EXPECT_TRUE(a->isEditing());
   EXPECT_TRUE(a->isSelected());
   EXPECT_FALSE(slots[2]->isSelected());
   EXPECT_TRUE(slots[3]->isSelected()); // another group
   EXPECT_TRUE(a->isFirstResponder());
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"SlotA.onSelect()"});

   // Typing edits; a click into the slot being edited keeps what was typed.
   type("al");
   clickSlot(0);
   EXPECT_TRUE(a->isEditing());
   type("x");
   EXPECT_STREQ(a->getText(), "alx");

   // Another slot takes the selection and the keyboard: the editing ends, the text stays.
   clickSlot(1);
   EXPECT_FALSE(a->isEditing());
   EXPECT_FALSE(a->isSelected());
   EXPECT_TRUE(slots[1]->isSelected());
   EXPECT_STREQ(a->getText(), "alx");
}

TEST_F(ProfileSlots, DoubleClickOnAFilledSlotSelectsTheProfile)
{
   script("SlotB.setText(\"bob\"); SlotA.setEmpty(true);");
   takeCalls();
   clickSlot(1);
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"SlotB.onSelect()"});
   clickSlot(1);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"SlotB.onSelect()", "SlotB.onSelectProfile()"}));
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);

   // An empty slot edits instead.
   advanceRealTime(1000);
   clickSlot(0);
   clickSlot(0);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"SlotA.onSelect()", "SlotA.onSelect()"}));
}

TEST_F(ProfileSlots, StatesFromScriptAndKeys)
{
   GuiProfileEditCtrl* a = slots[0];
   EXPECT_TRUE(a->isEmpty()); // no text yet
   script("SlotA.setEmpty(true); SlotA.setSelected();");
   EXPECT_TRUE(a->isFirstResponder());
   EXPECT_TRUE(a->isEditing()); // an empty slot that takes the keyboard edits
   EXPECT_STREQ(a->getText(), "");
   type("z");
   EXPECT_STREQ(a->getText(), "z");
   script("SlotA.setEmpty(true);"); // while editing, the text stays
   EXPECT_STREQ(a->getText(), "z");

   script("SlotA.setText(\"ann\"); $empty = SlotA.isEmpty();");
   EXPECT_FALSE(a->isEditing());
   EXPECT_STREQ(Con::getVariable("$empty"), "0");
   script("SlotA.setText(\"\"); $empty = SlotA.isEmpty();");
   EXPECT_STREQ(Con::getVariable("$empty"), "1");

   script("SlotB.setText(\"bob\");");
   takeCalls();
   script("SlotB.setEdit();");
   EXPECT_TRUE(slots[1]->isEditing());
   EXPECT_FALSE(slots[1]->isEmpty());
   EXPECT_EQ(slots[1]->getCursorPos(), 3);
   EXPECT_TRUE(slots[1]->isSelected());
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"SlotB.onSelect()"});

   // Losing the keyboard ends the editing, unless the slot always edits.
   script("SlotC.alwaysEdit = true; SlotC.setEdit();");
   EXPECT_FALSE(slots[1]->isEditing());
   script("SlotB.setEdit();");
   EXPECT_TRUE(slots[2]->isEditing());
}

TEST_F(ProfileSlots, AnEmptySlotAskedForANameTakesItWithoutThePlaceholder)
{
   GuiProfileEditCtrl* a = slots[0];
   script("SlotA.setEmpty(true); SlotB.setText(\"bob\"); SlotB.setSelected();");
   EXPECT_STREQ(a->getText(), "[New User]");
   script("SlotA.setEdit();");
   EXPECT_STREQ(a->getText(), "");
   type("al");
   EXPECT_STREQ(a->getText(), "al");

   // Left with a name, it keeps it when clicked again; left without one, it shows the
   // placeholder again and is empty.
   clickSlot(1);
   EXPECT_FALSE(a->isEmpty());
   clickSlot(0);
   EXPECT_STREQ(a->getText(), "al");
   script("SlotC.setEmpty(true); SlotC.setEdit();");
   clickSlot(1);
   EXPECT_TRUE(slots[2]->isEmpty());
   EXPECT_STREQ(slots[2]->getText(), "[New User]");
}

TEST_F(ProfileSlots, ASlotMayDeleteItselfWhenSelected)
{
   script("function SlotA::onSelect(%this) { %this.delete(); } SlotA.setSelected();");
   EXPECT_EQ(Sim::findObject("SlotA"), nullptr);
   script("function SlotB::onSelect(%this) { %this.delete(); } SlotB.setEdit();");
   EXPECT_EQ(Sim::findObject("SlotB"), nullptr);
}

TEST_F(ProfileSlots, NeedsNineCellsAndMaxLength15)
{
   GuiProfileEditCtrl* box = makeControl<GuiProfileEditCtrl>(nullptr, nullptr, "profile = BoxProfile;");
   const SimObjectId boxId = box->getId();
   root->addObject(box);
   EXPECT_EQ(Sim::findObject(boxId), nullptr);

   script("SlotA.setEdit();");
   type("abcdefghijklmnopq");
   EXPECT_STREQ(slots[0]->getText(), "abcdefghijklmno");
}

TEST_F(ProfileSlots, DrawsTheFrameThenTheTextInsideItsMargins)
{
   GuiProfileEditCtrl* a = slots[0];
   script("SlotA.setText(\"ann\");");
   vgxSetClipRect(RectI(0, 0, 800, 600));
   draw.clear();
   a->onRender(a->getPosition(), RectI(0, 0, 800, 600));
   std::vector<std::string> ops = draw.ops();
   ASSERT_EQ(ops.size(), 12u);
   for (int i = 0; i < 9; i++)
      EXPECT_EQ(ops[i].rfind("bitmap ", 0), 0u) << ops[i];
   EXPECT_EQ(ops[9], "clip 20,17 80x16");
   EXPECT_EQ(ops[10].rfind("text 20,", 0), 0u) << ops[10];
   EXPECT_EQ(ops[11], "clip 0,0 800x600");

   // The selected slot is outlined inside its frame, under its text.
   a->select();
   draw.clear();
   a->onRender(a->getPosition(), RectI(0, 0, 800, 600));
   ops = draw.ops();
   ASSERT_GT(ops.size(), 12u);
   EXPECT_EQ(ops[ops.size() - 3], "clip 20,17 80x16");
   slots[1]->select();

   // Without the frame's cells (a profile changed while awake), a bevelled box
   // shows the selection: lowered while selected.
   GuiControlProfile* boxProfile = nullptr;
   ASSERT_TRUE(Sim::findObject("BoxProfile", boxProfile));
   a->setControlProfile(boxProfile);
   for (bool selected : {false, true})
   {
      if (selected)
         a->select();
      draw.clear();
      if (selected)
         renderLoweredBox(RectI(10, 10, 100, 30), a->getControlProfile());
      else
         renderRaisedBox(RectI(10, 10, 100, 30), a->getControlProfile());
      const std::vector<std::string> box = draw.drawing();
      draw.clear();
      a->onRender(a->getPosition(), RectI(0, 0, 800, 600));
      const std::vector<std::string> drawn = draw.drawing();
      ASSERT_GT(drawn.size(), box.size());
      EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + box.size()), box) << selected;
   }
}
