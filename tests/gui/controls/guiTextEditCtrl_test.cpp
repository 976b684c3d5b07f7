// The one-line text field: editing keys as a table of key sequences, focus moves,
// mouse selection, drawing (scrolling, blink, selection colour, shadow, mask) and the
// input method switch.
#include "gui/controls/guiTextEditCtrl.h"
#include "core/unicode.h"
#include "gui/core/guiSound.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

#include <sstream>

using namespace morvel::test;

namespace
{
int gDenied = 0;

class GuiTextEditCtrlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      gDenied = 0;
      GuiSound::setPlayer([](SimObject*) { gDenied++; });
      script("new AudioProfile(InputDeniedSound);");
      const std::string font = "fontType = Fixture; fontSize = 12; canKeyFocus = true; tab = true; modal = true;"
                               "fontColor = \"1 1 1 255\"; fontColorHL = \"2 2 2 255\"; fontColorNA = \"3 3 3 255\";";
      makeProfile("EditProfile", font);
      makeProfile("NumbersProfile", font + "numbersOnly = true;");
      makeProfile("ReturnTabProfile", font + "returnTab = true;");
      makeProfile("GuiDefaultProfile");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   void TearDown() override
   {
      GuiSound::setPlayer(nullptr);
      GuiTest::TearDown();
   }

   /// An awake field at (100, 200), 80 x 20.
   GuiTextEditCtrl* field(const std::string& fields = "", const char* profile = "EditProfile")
   {
      return makeControl<GuiTextEditCtrl>(root, nullptr,
                                          std::string("profile = ") + profile +
                                             "; position = \"100 200\"; extent = \"80 20\"; " + fields);
   }

   /// Sends one key through the canvas; true when something consumed it.
   bool key(U16 keyCode, U8 modifier = 0, U16 ascii = 0)
   {
      InputEvent event = GuiInput::key(keyCode, InputEvent::Make, modifier, ascii);
      return canvas->processInputEvent(&event);
   }

   /// Types each character of UTF-8 text; true when every one was consumed.
   bool type(const std::string& text)
   {
      bool consumed = true;
      for (U32 at = 0; at < text.size();)
      {
         U32 length = 1;
         const U32 ch = oneUTF8toUTF32(reinterpret_cast<const U8*>(text.c_str()) + at, &length);
         const U16 code = ch >= 'a' && ch <= 'z' ? U16(KEY_A + (ch - 'a')) : U16(KEY_NULL);
         consumed = key(code, 0, U16(ch)) && consumed;
         at += length;
      }
      return consumed;
   }

   /// Runs a key script and checks it as it goes. Tokens, separated by blanks:
   ///   'abc'   types the text          Left, S-Left, C-z ...  a key with Shift or Ctrl
   ///   =abc    the text is "abc"       |3     the cursor is at byte 3
   ///   [1,4]   the selection           clip=x the clipboard holds "x"
   ///   denied=N denied sounds so far   passed / consumed  what became of the last key
   ///   $v=x    variable $v holds "x"
   void run(GuiTextEditCtrl* edit, const std::string& steps, const std::string& name)
   {
      static const std::pair<const char*, U16> keys[] = {
         {"Left", KEY_LEFT},     {"Right", KEY_RIGHT}, {"Home", KEY_HOME},     {"End", KEY_END},
         {"Up", KEY_UP},         {"Down", KEY_DOWN},   {"Bksp", KEY_BACKSPACE}, {"Del", KEY_DELETE},
         {"Ins", KEY_INSERT},    {"Ret", KEY_RETURN},  {"Enter", KEY_NUMPADENTER}, {"Esc", KEY_ESCAPE},
         {"Tab", KEY_TAB},
      };
      std::istringstream in(steps);
      std::string token;
      bool lastConsumed = false;
      while (in >> token)
      {
         SCOPED_TRACE(name + ": " + token);
         if (token[0] == '\'')
            lastConsumed = type(token.substr(1, token.size() - 2));
         else if (token[0] == '=')
            EXPECT_EQ(std::string(edit->getText()), token.substr(1));
         else if (token[0] == '|')
            EXPECT_EQ(edit->getCursorPos(), std::stoi(token.substr(1)));
         else if (token[0] == '[')
         {
            const size_t comma = token.find(',');
            EXPECT_EQ(edit->getSelectionStart(), std::stoi(token.substr(1, comma - 1)));
            EXPECT_EQ(edit->getSelectionEnd(), std::stoi(token.substr(comma + 1)));
         }
         else if (token.rfind("clip=", 0) == 0)
            EXPECT_EQ(clipboard(), token.substr(5));
         else if (token.rfind("denied=", 0) == 0)
            EXPECT_EQ(gDenied, std::stoi(token.substr(7)));
         else if (token == "passed" || token == "consumed")
            EXPECT_EQ(lastConsumed, token == "consumed");
         else if (token[0] == '$')
         {
            const size_t eq = token.find('=');
            EXPECT_STREQ(Con::getVariable(token.substr(0, eq).c_str()), token.substr(eq + 1).c_str());
         }
         else
         {
            U8 modifier = 0;
            std::string name = token;
            if (name.rfind("S-", 0) == 0 || name.rfind("C-", 0) == 0)
            {
               modifier = name[0] == 'S' ? U8(ModLShift) : U8(ModLControl);
               name = name.substr(2);
            }
            U16 code = KEY_NULL;
            if (name.size() == 1)
               code = U16(KEY_A + (name[0] - 'a'));
            for (const auto& [keyName, keyCode] : keys)
               if (name == keyName)
                  code = keyCode;
            ASSERT_NE(code, KEY_NULL) << "unknown key " << token;
            lastConsumed = key(code, modifier);
         }
      }
   }

   /// Text drawn by the last frames: position, glyph count and the colour of its first glyph.
   std::vector<std::string> texts() const
   {
      std::vector<std::string> result;
      for (const GLCall& call : draw.gl.calls)
      {
         if (call.name != "glDrawArrays" || call.data.size() < 8)
            continue;
         char text[96];
         std::snprintf(text, sizeof(text), "%d,%d glyphs=%d %d %d %d", int(call.data[0]), int(call.data[1]),
                       int(call.arg(2)) / 4, int(call.data[4]), int(call.data[5]), int(call.data[6]));
         result.push_back(text);
      }
      return result;
   }

   /// Frames on advancing virtual time until the cursor blinks on.
   void showCursor(GuiTextEditCtrl* edit)
   {
      for (int i = 0; i < 20 && !edit->isCursorShown(); i++)
      {
         advanceTime(100);
         canvas->renderFrame(false);
      }
      ASSERT_TRUE(edit->isCursorShown());
   }

   void frame()
   {
      draw.clear();
      canvas->renderFrame(false);
   }

   GuiControl* root = nullptr;
};

const char* const ClearOnReturn = "altCommand = \"$ThisControl.setValue(\\\"\\\");\";";
} // namespace

TEST_F(GuiTextEditCtrlTest, KeySequences)
{
   struct Case
   {
      const char* name;
      std::string fields;
      std::string steps;
      const char* profile = "EditProfile";
      std::string clipboard = "";
   };
   const std::string hundred(100, 'p');
   const Case cases[] = {
      // History.
      {"no history: Up keeps, Down empties", "historySize = 0;", "'abc' Ret Up =abc Down ="},
      {"three of four lines, walked both ways", std::string("historySize = 3;") + ClearOnReturn,
       "'one' Ret 'two' Ret 'three' Ret 'four' Ret Up =four Up =three Up =two Up =two Down =three Down =four Down ="},
      {"a repeated line is stored once", std::string("historySize = 3;") + ClearOnReturn,
       "'w' Ret 'x' Ret 'x' Ret 'y' Ret Up =y Up =x Up =w"},
      {"an edited line joins the history on Up", "historySize = 3;", "'draft' Up =draft Down = Up =draft"},
      {"a password never joins the history",
       std::string("historySize = 3; password = true; variable = \"$pw\";") + ClearOnReturn,
       "'secret' $pw=secret Ret Up = 'other' Up =other"},
      // Undo.
      {"Backspace, then undo twice", "", "'abc' Bksp =ab |2 C-z =abc |3 C-z =ab |2"},
      // Clipboard.
      {"copy and cut", "", "'abcd' S-Left S-Left C-c clip=cd [0,0] =abcd S-Home C-x clip=ab =cd"},
      {"a password copies nothing", "password = true;", "'abc' S-Home C-c clip= C-x clip= =abc"},
      {"a paste keeps 63 characters", "", "C-v =" + hundred.substr(0, 63), "EditProfile", hundred},
      {"a paste is cut to the room left", "maxLength = 10;", "'xyz' Home C-v =pppppppxyz |7", "EditProfile", hundred},
      {"a paste never splits a character", "maxLength = 5;", "'xy' C-v =xy\xC3\xA9 |4", "EditProfile",
       "\xC3\xA9\xC3\xA9"},
      {"a paste replaces the selection", "", "'abcd' S-Left S-Left C-v =abXY C-z =abcd", "EditProfile", "XY"},
      // Overwrite and the length limit.
      {"overwrite at the limit", "maxLength = 4;", "'abcd' Ins Home 'x' =xbcd denied=0 End 'y' =xbcd denied=1"},
      {"insert at the limit", "maxLength = 4;", "'abcde' =abcd denied=1"},
      {"overwrite over a selection", "", "'abcdef' Ins S-Left S-Left S-Left [3,6] 'x' =abcx"},
      {"no limit for a negative maxLength", "maxLength = -1;", "'" + std::string(300, 'm') + "' =" +
                                                                  std::string(255, 'm') + " denied=45"},
      {"a two-byte letter over the limit", "maxLength = 3;", "'ab\xC3\xA9' =ab denied=1"},
      // Numbers only.
      {"minus at the start", "", "'5' Home '-' =-5 |1 '-' =-5 denied=1 Home '-' =-5 denied=2 'a' =-5 denied=3",
       "NumbersProfile"},
      {"minus in overwrite mode", "", "'-5' Ins Home '-' =-5 denied=0", "NumbersProfile"},
      // Keys the font cannot show.
      {"a character outside the font is passed on", "", "'\xE4\xB8\xAD' passed =", "EditProfile"},
      {"or sunk", "sinkAllKeyEvents = true;", "'\xE4\xB8\xAD' consumed =", "EditProfile"},
      // Ctrl rows.
      {"Ctrl movement", "", "'abc' C-a |0 C-e |3 C-b |2 C-f |3 C-a C-d =bc C-u = |0"},
      {"Ctrl history", std::string("historySize = 3;") + ClearOnReturn, "'x' Ret 'y' Ret C-p =y C-p =x C-n =y"},
      {"Ctrl+Delete", "", "'abc' C-Del = C-z =abc"},
      // Shift selections.
      {"Shift left and right", "", "'abcd' S-Left S-Left [2,4] |2 S-Right [3,4] S-Right [0,0] |4"},
      {"Shift Home and End", "", "'abcd' Left Left S-Home [0,2] |0 S-Right [1,2] |1 End S-End [0,0] Home S-End [0,4]"},
      {"unshifted keys drop the selection", "", "'abcd' S-Home Right [0,0] |1"},
      {"typing replaces the selection", "", "'abcd' S-Left S-Left 'z' =abz"},
      // UTF-8.
      {"a two-byte letter steps whole", "", "'a\xC3\xA9z' |4 Left |3 Left |1 Right |3 Left Del =az Right Bksp =a"},
      {"Shift selects a two-byte letter whole", "", "'\xC3\xA9\xC3\xA9' S-Left [2,4] Bksp =\xC3\xA9"},
      // Escape.
      {"Escape runs its command", "escapeCommand = \"$esc = 7;\";", "'a' Esc consumed $esc=7"},
      {"Escape without a command is passed on", "", "Esc passed"},
      // Insert toggles; Delete at the end does nothing.
      {"insert mode toggles back", "", "'ab' Home Ins 'x' Ins 'y' =xyb End Del =xyb"},
   };
   for (const Case& c : cases)
   {
      gDenied = 0;
      clipboard() = c.clipboard;
      Con::setVariable("$esc", "");
      GuiTextEditCtrl* edit = field(c.fields, c.profile);
      ASSERT_NE(edit, nullptr) << c.name;
      edit->becomeFirstResponder();
      run(edit, c.steps, c.name);
      edit->deleteObject();
   }
}

TEST_F(GuiTextEditCtrlTest, ChangesRunTheCommandAndSetTheVariable)
{
   GuiTextEditCtrl* edit = field("command = \"$cmd = $cmd @ $ThisControl.getText() @ \\\",\\\";\"; "
                                 "variable = \"$bound\";");
   edit->becomeFirstResponder();
   Con::setVariable("$cmd", "");
   clipboard() = "pasted";
   run(edit, "'ab' Bksp Left Del C-v Home C-Del", "changes");
   // Typing, Backspace, Delete and clearing notify; a paste does not.
   EXPECT_STREQ(Con::getVariable("$cmd"), "a,ab,a,,,");
   EXPECT_STREQ(Con::getVariable("$bound"), "");
}

TEST_F(GuiTextEditCtrlTest, ReturnValidatesRunsAltCommandAndMayTab)
{
   Con::setIntVariable("$validated", 0);
   GuiTextEditCtrl* first =
      field("validate = \"$validated++;\"; altCommand = \"$alt = $ThisControl;\";", "ReturnTabProfile");
   GuiTextEditCtrl* second = makeControl<GuiTextEditCtrl>(root, nullptr, "profile = EditProfile; position = \"0 0\";");
   first->becomeFirstResponder();
   Con::setIntVariable("$validated", 0);
   type("v");
   EXPECT_TRUE(key(KEY_RETURN));
   EXPECT_EQ(Con::getIntVariable("$alt"), S32(first->getId()));
   EXPECT_EQ(canvas->getFirstResponder(), second);
   // Return validates; the focus moving on validates again, twice, as for Tab.
   EXPECT_EQ(Con::getIntVariable("$validated"), 3);

   // Without returnTab the focus stays; numpad Enter counts as Return.
   Con::setIntVariable("$validated", 0);
   second->setStaticField("validate", "$validated++;");
   EXPECT_TRUE(key(KEY_NUMPADENTER));
   EXPECT_EQ(canvas->getFirstResponder(), second);
   EXPECT_EQ(Con::getIntVariable("$validated"), 1);
}

TEST_F(GuiTextEditCtrlTest, TabGoesToTheCanvasUnlessItCompletes)
{
   GuiTextEditCtrl* first = field("validate = \"$validated++;\";");
   GuiTextEditCtrl* second = makeControl<GuiTextEditCtrl>(root, nullptr, "profile = EditProfile; position = \"0 0\";");
   GuiTextEditCtrl* completing = makeControl<GuiTextEditCtrl>(root, "Completing", "profile = EditProfile; tabComplete = true;");
   first->becomeFirstResponder();
   Con::setIntVariable("$validated", 0);
   EXPECT_TRUE(key(KEY_TAB));
   EXPECT_EQ(canvas->getFirstResponder(), second);
   // Leaving by Tab validates twice: once as the focus moves, once more by the tabbing.
   EXPECT_EQ(Con::getIntVariable("$validated"), 2);
   EXPECT_TRUE(key(KEY_TAB, ModLShift));
   EXPECT_EQ(canvas->getFirstResponder(), first);

   recordMethod("Completing", "onTabComplete");
   completing->becomeFirstResponder();
   EXPECT_TRUE(key(KEY_TAB));
   EXPECT_TRUE(key(KEY_TAB, ModLShift));
   EXPECT_EQ(canvas->getFirstResponder(), completing);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Completing.onTabComplete(0)", "Completing.onTabComplete(1)"}));
}

TEST_F(GuiTextEditCtrlTest, MouseSelectsAndUndoWaitsForTheDragToEnd)
{
   // The fixture font advances 7 pixels a letter; the text starts 3 pixels in.
   GuiTextEditCtrl* edit = field();
   edit->setText("abcdef");
   frame();
   const S32 textX = 103;
   EXPECT_EQ(edit->getTextX(), textX);
   moveTo(textX + 7 + 3, 205); // inside "b"
   InputEvent down = GuiInput::button(0, InputEvent::Make);
   canvas->processInputEvent(&down);
   EXPECT_EQ(canvas->getFirstResponder(), edit);
   EXPECT_EQ(edit->getCursorPos(), 1);
   moveTo(textX + 4 * 7 + 1, 205);
   EXPECT_EQ(edit->getSelectionStart(), 1);
   EXPECT_EQ(edit->getSelectionEnd(), 4);
   // Ctrl+Z does nothing while the drag lasts.
   edit->setText("abcdef");
   EXPECT_TRUE(key(KEY_Z, ModLControl));
   EXPECT_STREQ(edit->getText(), "abcdef");

   // Left of the field the cursor walks back one letter a frame.
   moveTo(50, 205);
   const S32 before = edit->getCursorPos();
   canvas->renderFrame(false);
   EXPECT_EQ(edit->getCursorPos(), before - 1);
   InputEvent up = GuiInput::button(0, InputEvent::Break);
   canvas->processInputEvent(&up);
   canvas->renderFrame(false);
   EXPECT_EQ(edit->getCursorPos(), before - 1);
}

TEST_F(GuiTextEditCtrlTest, HitTestInAPasswordFieldMeasuresTheMask)
{
   // A tab measures three spaces, a mask character one letter: 7 pixels in the
   // fixture font. Two letters of mask in is after the two tabs.
   GuiTextEditCtrl* edit = field("password = true;");
   edit->setText("\t\tz");
   frame();
   moveTo(103 + 2 * 7 + 1, 205);
   click();
   EXPECT_EQ(edit->getCursorPos(), 2);
   frame();
   EXPECT_EQ(texts(), (std::vector<std::string>{"103,214 glyphs=3 1 1 1"}));
}

TEST_F(GuiTextEditCtrlTest, DrawingScrollsByAQuarterToKeepTheCursorVisible)
{
   // 80 wide: a quarter is 20; the text area runs from 103 to 177.
   GuiTextEditCtrl* edit = field();
   edit->becomeFirstResponder();
   for (int i = 0; i < 30; i++)
   {
      type("m");
      frame();
      const S32 cursorX = edit->getTextX() + 7 * edit->getCursorPos();
      EXPECT_GE(cursorX, 103) << i;
      EXPECT_LE(cursorX, 177) << i;
   }
   // Going home shows the start again; one step right of the end scrolls by a quarter.
   key(KEY_HOME);
   frame();
   EXPECT_EQ(edit->getTextX(), 103);
   S32 last = edit->getTextX();
   for (int i = 0; i < 11; i++)
   {
      key(KEY_RIGHT);
      frame();
      EXPECT_TRUE(edit->getTextX() == last || edit->getTextX() == last - 20) << i;
      last = edit->getTextX();
   }
   EXPECT_EQ(edit->getTextX(), 83);
}

TEST_F(GuiTextEditCtrlTest, CursorBlinksOnVirtualTimeAndFrames)
{
   GuiTextEditCtrl* edit = field();
   edit->becomeFirstResponder();
   showCursor(edit);
   // From the flip: 500 ms is not enough, nor are three frames.
   advanceTime(500);
   for (int i = 0; i < 4; i++)
      canvas->renderFrame(false);
   EXPECT_TRUE(edit->isCursorShown());
   advanceTime(1);
   canvas->renderFrame(false);
   EXPECT_FALSE(edit->isCursorShown());
   advanceTime(600);
   for (int i = 0; i < 3; i++)
      canvas->renderFrame(false);
   EXPECT_FALSE(edit->isCursorShown());
   canvas->renderFrame(false);
   EXPECT_TRUE(edit->isCursorShown());
}

TEST_F(GuiTextEditCtrlTest, SelectionShadowAndCursorColours)
{
   GuiTextEditCtrl* edit = field("shadowOffset = \"1 2\"; shadowColor = \"9 9 9 255\";");
   edit->becomeFirstResponder();
   type("abcd");
   key(KEY_LEFT, ModLShift);
   key(KEY_LEFT, ModLShift);
   showCursor(edit);
   frame();
   // Each piece after its shadow; the cursor "|" at the cursor point. Text y is
   // 200 + (20 - 12) / 2; glyph quads are recorded at their baseline, 10 below.
   EXPECT_EQ(texts(), (std::vector<std::string>{"104,216 glyphs=2 9 9 9", "103,214 glyphs=2 1 1 1",
                                                "118,216 glyphs=2 9 9 9", "117,214 glyphs=2 2 2 2",
                                                "118,216 glyphs=1 9 9 9", "117,214 glyphs=1 1 1 1"}));

   // An inactive field draws in fontColorNA and, unfocused, drops its selection.
   edit->setActive(false);
   frame();
   EXPECT_EQ(edit->getSelectionEnd(), 0);
   EXPECT_EQ(texts(), (std::vector<std::string>{"104,216 glyphs=4 9 9 9", "103,214 glyphs=4 3 3 3"}));
}

TEST_F(GuiTextEditCtrlTest, TextYFollowsTheFieldEvenWhenLowerThanTheFont)
{
   struct Case
   {
      S32 height;
      S32 baselineY; ///< text y + 10
   };
   for (const Case& c : {Case{20, 214}, Case{12, 210}, Case{8, 208}})
   {
      GuiTextEditCtrl* edit = field("extent = \"80 " + std::to_string(c.height) + "\"; minExtent = \"1 1\";");
      edit->setText("a");
      frame();
      ASSERT_EQ(texts().size(), 1u);
      EXPECT_EQ(texts()[0], "103," + std::to_string(c.baselineY) + " glyphs=1 1 1 1") << c.height;
      edit->deleteObject();
   }
}

TEST_F(GuiTextEditCtrlTest, InputMethodIsOnWhileAnyFieldIsAwake)
{
   GuiTextEditCtrl* first = field();
   GuiTextEditCtrl* second = field();
   EXPECT_EQ(imeEnables(), 1);
   root->removeObject(first);
   EXPECT_EQ(imeDisables(), 0);
   root->removeObject(second);
   EXPECT_EQ(imeDisables(), 1);
   root->addObject(first);
   EXPECT_EQ(imeEnables(), 2);
   first->deleteObject();
   second->deleteObject();
   EXPECT_EQ(imeDisables(), 2);
   EXPECT_EQ(GuiTextEditCtrl::getAwakeCount(), 0u);

   // A canvas deleted whole frees its fields without putting them to sleep.
   field();
   EXPECT_EQ(imeEnables(), 3);
   canvas->deleteObject();
   canvas = nullptr;
   EXPECT_EQ(GuiTextEditCtrl::getAwakeCount(), 0u);
   EXPECT_EQ(imeDisables(), 3);
}

TEST_F(GuiTextEditCtrlTest, ScriptMethods)
{
   GuiTextEditCtrl* edit = field();
   edit->setText("a\xC3\xA9z");
   const std::string id = std::to_string(edit->getId());
   struct Case
   {
      const char* set;
      const char* cursor;
   };
   // Clamped to the text, and never inside a character.
   for (const Case& c : {Case{"-5", "0"}, Case{"2", "1"}, Case{"3", "3"}, Case{"99", "4"}})
   {
      script("%e = " + id + "; %e.setCursorPos(" + c.set + "); $pos = %e.getCursorPos(); $text = %e.getText();");
      EXPECT_STREQ(Con::getVariable("$pos"), c.cursor) << c.set;
   }
   EXPECT_STREQ(Con::getVariable("$text"), "a\xC3\xA9z");
}
