// The markup text editor: editing keys, the clipboard, cursor movement that keeps its
// column, typed characters as UTF-8, its height and its links.
#include "gui/controls/guiMLTextEditCtrl.h"
#include "mlTextTest.h"

#include "platform/event.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
using Lines = std::vector<std::string>;

// Drives the editor in two ways: key and ctrl call onKeyDown directly and need no keyboard focus,
// while drag sends mouse events through the canvas and so reaches whatever control lies under the
// point.
class GuiMLTextEditCtrlTest : public MLTextTest
{
protected:
   // Returns what onKeyDown returns, true when the editor used the key. The typed character
   // travels in ascii, apart from the key code; 0 stands for a key that types nothing.
   static bool key(GuiMLTextEditCtrl* editor, U8 keyCode, U8 modifier = 0, U16 ascii = 0)
   {
      GuiEvent event;
      event.keyCode = keyCode;
      event.modifier = modifier;
      event.ascii = ascii;
      return editor->onKeyDown(event);
   }
   // Takes a lower-case letter, since the key code is counted from 'a': 'c' becomes KEY_A + 2.
   static bool ctrl(GuiMLTextEditCtrl* editor, char letter)
   {
      return key(editor, U8(KEY_A + (letter - 'a')), ModRControl);
   }
   /// Selects by dragging from one point to another (local = canvas coordinates here).
   void drag(S32 fromX, S32 toX, S32 y = 5)
   {
      // The button events carry no position, so the cursor must be moved before each one. Equal
      // start and end points make a plain click.
      moveTo(fromX, y);
      InputEvent down = GuiInput::button(0, InputEvent::Make);
      canvas->processInputEvent(&down);
      moveTo(toX, y);
      InputEvent up = GuiInput::button(0, InputEvent::Break);
      canvas->processInputEvent(&up);
   }
   GuiMLTextEditCtrl* editor(const std::string& text, S32 width = 400)
   {
      return markup<GuiMLTextEditCtrl>(width, text);
   }
};
} // namespace

TEST_F(GuiMLTextEditCtrlTest, ReturnTabAndTypingInsertAtTheCursor)
{
   GuiMLTextEditCtrl* edit = editor("hello world");
   edit->setCursorPosition(5);
   EXPECT_TRUE(key(edit, KEY_RETURN));
   EXPECT_STREQ(edit->getText(), "hello\n world");
   // The brackets hold start and length in bytes: the second line begins at 5 with the newline and
   // is 7 long, newline included.
   EXPECT_EQ(describe(edit), (Lines{"0 12 [0,5] hello@0", "14 12 [5,7]  world@0"}));
   EXPECT_TRUE(key(edit, KEY_TAB));
   EXPECT_TRUE(key(edit, KEY_A, ModLShift, 'A'));
   EXPECT_STREQ(edit->getText(), "hello\n\tA world");
   // From 5, the newline, the tab and the A each add one byte, giving 8.
   EXPECT_EQ(edit->getCursorPosition(), 8u);

   // A Latin-1 letter goes in as its two UTF-8 bytes and one Backspace takes both;
   // Delete takes a whole character too.
   EXPECT_TRUE(key(edit, U8(KEY_A + 4), 0, 0xE9));
   EXPECT_STREQ(edit->getText(), "hello\n\tA\xC3\xA9 world");
   EXPECT_TRUE(key(edit, KEY_LEFT));
   // The cursor stood at 10, after the two bytes of the letter; one Left steps over both, back to
   // 8.
   EXPECT_EQ(edit->getCursorPosition(), 8u);
   EXPECT_TRUE(key(edit, KEY_DELETE));
   EXPECT_STREQ(edit->getText(), "hello\n\tA world");
   EXPECT_TRUE(key(edit, U8(KEY_A + 4), 0, 0xE9));
   EXPECT_TRUE(key(edit, KEY_BACKSPACE));
   EXPECT_STREQ(edit->getText(), "hello\n\tA world");
   EXPECT_EQ(edit->getCursorPosition(), 8u);

   // Keys without a character go to the parent; Escape runs its command.
   EXPECT_FALSE(key(edit, KEY_F1));
   script(std::to_string(edit->getId()) + ".escapeCommand = \"$escaped = 1;\";");
   EXPECT_TRUE(key(edit, KEY_ESCAPE));
   EXPECT_STREQ(Con::getVariable("$escaped"), "1");
}

TEST_F(GuiMLTextEditCtrlTest, UpAndDownKeepTheColumnAcrossAShorterLine)
{
   GuiMLTextEditCtrl* edit = editor("abcdefgh\nab\nabcdefgh");
   edit->setCursorPosition(6);
   struct Step
   {
      U8 keyCode;
      U32 cursor;
   };
   // The lines start at bytes 0, 9 and 12. From column 6, Down stops at 11, the end of "ab", and
   // the next Down reaches 12 + 6 = 18, so the column outlives the short line. Up and Down at the
   // outer lines leave the cursor in place but still count as handled. Right sets a new column, so
   // the last Down goes to 9 + 1 = 10.
   const Step steps[] = {{KEY_DOWN, 11}, {KEY_DOWN, 18}, {KEY_DOWN, 18}, {KEY_UP, 11}, {KEY_UP, 6}, {KEY_UP, 6},
                         {KEY_END, 8},   {KEY_HOME, 0},  {KEY_RIGHT, 1}, {KEY_DOWN, 10}};
   for (const Step& s : steps)
   {
      EXPECT_TRUE(key(edit, s.keyCode));
      EXPECT_EQ(edit->getCursorPosition(), s.cursor) << int(s.keyCode);
   }

   // Home goes to the line's first text, past the tags before it.
   GuiMLTextEditCtrl* tagged = editor("<color:ff0000>red");
   tagged->setCursorPosition(16);
   key(tagged, KEY_HOME);
   // The colour tag is 14 bytes long, so "red" covers bytes 14 to 16 and End gives 17.
   EXPECT_EQ(tagged->getCursorPosition(), 14u);
   key(tagged, KEY_END);
   EXPECT_EQ(tagged->getCursorPosition(), 17u);
}

TEST_F(GuiMLTextEditCtrlTest, ClipboardCopiesCutsAndPastesMarkupAsWritten)
{
   GuiMLTextEditCtrl* edit = editor("<color:ff0000>red");
   // Three letters of 7 pixels end at x 21, so the drag covers the whole word. The tag before it
   // takes no width and stays out of the selection.
   drag(0, 21);
   ASSERT_TRUE(edit->hasSelection());
   EXPECT_TRUE(ctrl(edit, 'c'));
   EXPECT_EQ(clipboard(), "red");
   EXPECT_TRUE(edit->hasSelection());
   EXPECT_EQ(edit->getCursorPosition(), 17u);

   EXPECT_TRUE(ctrl(edit, 'x'));
   EXPECT_STREQ(edit->getText(), "<color:ff0000>");
   // Cutting leaves the cursor where the selection began, right after the tag, and the paste below
   // goes in there.
   EXPECT_EQ(edit->getCursorPosition(), 14u);
   EXPECT_FALSE(edit->hasSelection());

   clipboard() = "<a:gamelink>x</a>";
   EXPECT_TRUE(ctrl(edit, 'v'));
   EXPECT_STREQ(edit->getText(), "<color:ff0000><a:gamelink>x</a>");

   // Typing over a selection replaces it.
   GuiMLTextEditCtrl* typed = editor("abc", 400);
   // The first editor is still on the canvas, so this one is moved down to y 100 and the drag at y
   // 105 reaches it. The drag to x 14 covers "ab", which the typed z replaces.
   typed->resize(Point2I(0, 100), typed->getExtent());
   drag(0, 14, 105);
   EXPECT_TRUE(key(typed, KEY_Z, 0, U16('z')));
   EXPECT_STREQ(typed->getText(), "zc");
}

TEST_F(GuiMLTextEditCtrlTest, IsAsTallAsItsParentAndPressesNoLinks)
{
   // Both callbacks are recorded so that a link press would show up as an extra or different call.
   recordMethod("GuiMLTextEditCtrl", "onURL");
   recordMethod("GuiMLTextEditCtrl", "onMouseUp");
   GuiControl* frame = makeControl(root, nullptr, "extent = \"300 200\";");
   GuiMLTextEditCtrl* edit = markup<GuiMLTextEditCtrl>(300, "<a:gamelink_1>link</a>", frame);
   edit->forceReflow();
   // One line of text would be far lower than 200; the height comes from the frame.
   EXPECT_EQ(edit->getExtent(), Point2I(300, 200));

   drag(15, 15);
   // The tag takes 14 bytes, and x 15 falls just past two letters of 7 pixels, so the index is 14
   // + 2.
   EXPECT_EQ(edit->getCursorPosition(), 16u); // after "li"
   EXPECT_EQ(takeCalls(), Lines{"GuiMLTextEditCtrl.onMouseUp()"});
}

TEST_F(GuiMLTextEditCtrlTest, DrawsItsCursorWhileItHasTheKeys)
{
   GuiMLTextEditCtrl* edit = editor("ab\ncd");
   edit->setCursorPosition(4);
   draw.clear();
   // Without the keyboard focus no line may be drawn, whatever the cursor position.
   edit->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
   for (const std::string& op : draw.drawing())
      EXPECT_NE(op.rfind("line", 0), 0u) << op;

   edit->becomeFirstResponder();
   ASSERT_TRUE(edit->isFirstResponder());
   draw.clear();
   edit->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
   // Byte 4 is one letter into the second line, hence x 7 and y 14 to 26. The cursor has to be the
   // last thing drawn, after the text.
   EXPECT_EQ(draw.drawing().back(), "line 7,14-7,26 1 2 3 255");
}
