// The text label: the byte limit, the bound variable at wake and every frame, and
// the script value.
#include "gui/controls/guiTextCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
class GuiTextCtrlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   /// A text control with a profile, asleep until added to the root.
   GuiTextCtrl* label(const std::string& fields = "")
   {
      return makeControl<GuiTextCtrl>(nullptr, nullptr, "profile = \"GuiDefaultProfile\"; " + fields);
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(GuiTextCtrlTest, TextIsCutTo255BytesWithoutSplittingACharacter)
{
   GuiTextCtrl* text = label();
   text->setText(std::string(300, 'a').c_str());
   EXPECT_EQ(std::string(text->getText()), std::string(255, 'a'));

   // A two-byte letter across the 255th byte goes whole.
   text->setText((std::string(254, 'b') + "\xC3\xA9" + "cc").c_str());
   EXPECT_EQ(std::string(text->getText()), std::string(254, 'b'));

   // The initial text is cut the same way when the control is added.
   GuiTextCtrl* initial = label("text = \"" + std::string(253, 'c') + "\xE2\x82\xAC\";");
   EXPECT_EQ(std::string(initial->getText()), std::string(253, 'c'));
}

TEST_F(GuiTextCtrlTest, SetTextWithoutAProfileIsIgnored)
{
   GuiTextCtrl* text = makeControl<GuiTextCtrl>(nullptr, nullptr, "text = \"start\"; variable = \"$label\";");
   Con::setVariable("$label", "unchanged");
   text->setText("other");
   EXPECT_STREQ(text->getText(), "start");
   EXPECT_STREQ(Con::getVariable("$label"), "unchanged");
   // A null text keeps the buffer.
   GuiTextCtrl* withProfile = label("text = \"kept\";");
   withProfile->setText(nullptr);
   EXPECT_STREQ(withProfile->getText(), "kept");
}

TEST_F(GuiTextCtrlTest, MaxLengthLimitsOnlyWhatIsTakenAtWake)
{
   struct Case
   {
      const char* maxLength;
      std::string value;
      std::string shown;
   };
   const Case cases[] = {
      {"4", "abcdefg", "abcd"},
      {"-1", std::string(200, 'x'), std::string(200, 'x')},
      {"-1", std::string(300, 'x'), std::string(255, 'x')},
      {"2", "\xC3\xA9\xC3\xA9", "\xC3\xA9"},
      {"3", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}, // the second letter would be split
   };
   for (const Case& c : cases)
   {
      Con::setVariable("$label", c.value.c_str());
      GuiTextCtrl* text = label(std::string("variable = \"$label\"; maxLength = ") + c.maxLength + ";");
      root->addObject(text);
      EXPECT_EQ(std::string(text->getText()), c.shown) << c.maxLength;
      text->deleteObject();
   }

   // After waking, the variable's changes are shown whole.
   Con::setVariable("$label", "abcdefg");
   GuiTextCtrl* text = label("variable = \"$label\"; maxLength = 4;");
   root->addObject(text);
   Con::setVariable("$label", "hijklmnop");
   root->preRender();
   EXPECT_STREQ(text->getText(), "hijklmnop");
}

TEST_F(GuiTextCtrlTest, FollowsTheVariableUnlessOnlyLetterCaseChangesOrItEmpties)
{
   Con::setVariable("$label", "Hello");
   GuiTextCtrl* text = label("variable = \"$label\";");
   root->addObject(text);
   struct Step
   {
      const char* value;
      const char* shown;
   };
   const Step steps[] = {{"HELLO", "Hello"}, {"Hellp", "Hellp"}, {"", "Hellp"}, {"world", "world"}};
   for (const Step& s : steps)
   {
      Con::setVariable("$label", s.value);
      root->preRender();
      EXPECT_STREQ(text->getText(), s.shown) << s.value;
   }
}

TEST_F(GuiTextCtrlTest, ScriptValueIsTheTextAndWritesTheVariable)
{
   GuiTextCtrl* text = label("variable = \"$label\";");
   root->addObject(text);
   script("$t = " + std::to_string(text->getId()) + "; $t.setValue(\"shown\"); $got = $t.getValue();");
   EXPECT_STREQ(text->getText(), "shown");
   EXPECT_STREQ(Con::getVariable("$label"), "shown");
   EXPECT_STREQ(Con::getVariable("$got"), "shown");
   script("$t.setText(\"by method\");");
   EXPECT_STREQ(text->getText(), "by method");
}

TEST_F(GuiTextCtrlTest, AutoSizeFollowsTheTextAndTheFont)
{
   // The fixture font is 12 pixels high and 7 pixels a letter.
   makeProfile("AutoBoth", "fontType = Fixture; fontSize = 12; autoSizeWidth = true; autoSizeHeight = true;");
   makeProfile("AutoWidth", "fontType = Fixture; fontSize = 12; autoSizeWidth = true;");
   makeProfile("AutoHeight", "fontType = Fixture; fontSize = 12; autoSizeHeight = true;");
   makeProfile("NoAuto", "fontType = Fixture; fontSize = 12;");
   struct Case
   {
      const char* profile;
      const char* text;
      Point2I extent;
   };
   const Case cases[] = {
      {"AutoBoth", "", Point2I(0, 16)},         {"AutoBoth", "abc", Point2I(21, 16)},
      {"AutoWidth", "abc", Point2I(21, 50)},    {"AutoHeight", "abc", Point2I(40, 16)},
      {"NoAuto", "abc", Point2I(40, 50)},
   };
   for (const Case& c : cases)
   {
      // The minimum extent is lowered so that an empty text can size to nothing.
      GuiTextCtrl* text = makeControl<GuiTextCtrl>(
         nullptr, nullptr, std::string("profile = ") + c.profile + "; extent = \"40 50\"; minExtent = \"0 0\";");
      text->setText(c.text); // asleep: the profile's font is taken for the measuring
      EXPECT_EQ(text->getExtent(), c.extent) << c.profile << " '" << c.text << "'";
      root->addObject(text); // and again at wake
      EXPECT_EQ(text->getExtent(), c.extent) << c.profile << " '" << c.text << "'";
   }
}
