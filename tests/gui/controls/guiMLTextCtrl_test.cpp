// The markup text control: its text buffer and limit, lazy reflow, cursor, links and
// mouse selection through the canvas, scrolling its parent scroll view, and the alpha
// of its drawing.
#include "controlDrawing.h"
#include "mlTextTest.h"

#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiSound.h"
#include "platformSDL/keyCodes.h"
#include "vgx/gFont.h"

using namespace morvel::test;

namespace
{
using Lines = std::vector<std::string>;

int gDeniedPlays = 0;

class GuiMLTextCtrlTest : public MLTextTest
{
protected:
   void pressAt(S32 x, S32 y)
   {
      moveTo(x, y);
      InputEvent down = GuiInput::button(0, InputEvent::Make);
      canvas->processInputEvent(&down);
   }
   void releaseAt(S32 x, S32 y)
   {
      moveTo(x, y);
      InputEvent up = GuiInput::button(0, InputEvent::Break);
      canvas->processInputEvent(&up);
   }
   std::string call(GuiMLTextCtrl* control, const std::string& method)
   {
      return Con::evaluate(("return " + std::to_string(control->getId()) + "." + method + ";").c_str(), false);
   }
};
} // namespace

TEST_F(GuiMLTextCtrlTest, MaxCharsLimitsEveryWayInAndDeniesWhatDoesNotFit)
{
   gDeniedPlays = 0;
   script("new AudioProfile(Denied);");
   GuiSound::setPlayer([](SimObject* sound) { gDeniedPlays += sound && !strcmp(sound->getName(), "Denied"); });
   GuiMLTextCtrl* text = markup(200, "", nullptr, "maxChars = 10; deniedSound = Denied;");
   call(text, "setText(\"abcdefghijklmnopqrst\")");
   EXPECT_STREQ(text->getText(), "abcdefghi");
   call(text, "addText(\"vwxyz\", true)");
   EXPECT_STREQ(text->getText(), "abcdefghi");
   EXPECT_EQ(gDeniedPlays, 0);
   text->insertChars("z", 1, 3);
   EXPECT_EQ(gDeniedPlays, 1);
   EXPECT_STREQ(text->getText(), "abcdefghi");

   // Cuts fall on character starts: 9 bytes hold four two-byte letters.
   call(text, "setText(\"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\")");
   EXPECT_EQ(text->getTextLength(), 8u);
   GuiSound::setPlayer(nullptr);
}

TEST_F(GuiMLTextCtrlTest, AddTextWaitsForAReflowUnlessAskedToReformat)
{
   GuiMLTextCtrl* text = markup(200, "one");
   EXPECT_EQ(describe(text), (Lines{"0 12 [0,3] one@0"}));
   call(text, "addText(\"\\ntwo\", false)");
   EXPECT_EQ(describe(text), (Lines{"0 12 [0,3] one@0"}));
   call(text, "forceReflow()");
   EXPECT_EQ(describe(text), (Lines{"0 12 [0,3] one@0", "14 12 [3,4] two@0"}));
   call(text, "addText(\"!\", true)");
   EXPECT_EQ(describe(text), (Lines{"0 12 [0,3] one@0", "14 12 [3,5] two!@0"}));
   EXPECT_EQ(call(text, "getText()"), "one\ntwo!");

   // Asleep, forceReflow only complains.
   GuiMLTextCtrl* asleep = makeControl<GuiMLTextCtrl>(nullptr, nullptr, "profile = MLProfile;");
   EXPECT_EQ(call(asleep, "getText()"), "");
   call(asleep, "forceReflow()");
   EXPECT_TRUE(capture.contains("GuiMLTextCtrl::forceReflow can only be called on visible controls."));
   EXPECT_TRUE(asleep->isDirty());
}

TEST_F(GuiMLTextCtrlTest, CursorPositionIsClampedToTheText)
{
   GuiMLTextCtrl* text = markup(200, "hello");
   struct Case
   {
      const char* index;
      const char* clamped;
      U32 cursor;
   };
   const Case cases[] = {{"-5", "1", 0}, {"3", "0", 3}, {"5", "0", 5}, {"6", "1", 5}};
   for (const Case& c : cases)
   {
      EXPECT_EQ(call(text, std::string("setCursorPosition(") + c.index + ")"), c.clamped) << c.index;
      EXPECT_EQ(text->getCursorPosition(), c.cursor) << c.index;
   }
   // The cursor stands after the text before it, on its line.
   text->setCursorPosition(2);
   const GuiMLTextCtrl::CursorPlace place = text->getCursorPlace();
   EXPECT_EQ(place.top, Point2I(14, 0));
   EXPECT_EQ(place.bottom, Point2I(14, 12));
}

TEST_F(GuiMLTextCtrlTest, ALinkReportsOnlyWhenReleasedOverItself)
{
   recordMethod("GuiMLTextCtrl", "onURL");
   recordMethod("GuiMLTextCtrl", "onMouseUp");
   GuiMLTextCtrl* text = markup(400, "<a:gamelink_7>link</a> and more");
   text->getLines();

   // Press, leave, come back, release: reported.
   pressAt(5, 5);
   moveTo(200, 5);
   EXPECT_FALSE(text->getLines()->pieces->link->pressed);
   moveTo(10, 5);
   EXPECT_TRUE(text->getLines()->pieces->link->pressed);
   releaseAt(10, 5);
   EXPECT_EQ(takeCalls(), (Lines{"GuiMLTextCtrl.onURL(gamelink_7)"}));

   // Press, leave, release outside: not a link click.
   pressAt(5, 5);
   releaseAt(200, 5);
   EXPECT_EQ(takeCalls(), (Lines{"GuiMLTextCtrl.onMouseUp()"}));

   // Text changed while the link is held lays the text out again and lets the link go.
   pressAt(5, 5);
   call(text, "addText(\"!\", true)");
   moveTo(8, 5);
   releaseAt(8, 5);
   EXPECT_EQ(takeCalls(), (Lines{"GuiMLTextCtrl.onMouseUp()"}));

   // That link does not outlive the next press: a drag from beside the text selects.
   pressAt(200, 5);
   releaseAt(30, 5);
   EXPECT_TRUE(text->hasSelection());
}

TEST_F(GuiMLTextCtrlTest, DragsSelectAndClicksWithinThreePixelsDeselect)
{
   GuiMLTextCtrl* text = markup(400, "hello world");
   text->getLines();
   // Pressed at 13 (index 1), dragged to 18 (index 2): byte 1 selected.
   pressAt(13, 5);
   releaseAt(18, 5);
   EXPECT_TRUE(text->hasSelection());
   EXPECT_EQ(text->getSelectionStart(), 1u);
   EXPECT_EQ(text->getSelectionEnd(), 1u);
   EXPECT_EQ(text->getCursorPosition(), 2u);

   // The same selection released 2 pixels from the press is a click.
   pressAt(13, 5);
   releaseAt(15, 5);
   EXPECT_FALSE(text->hasSelection());

   // Ctrl+C copies a selection, both ends included.
   pressAt(0, 5);
   releaseAt(35, 5);
   GuiEvent copy;
   copy.keyCode = KEY_A + 2;
   copy.modifier = ModLControl;
   EXPECT_TRUE(text->onKeyDown(copy));
   EXPECT_EQ(clipboard(), "hello");
}

TEST_F(GuiMLTextCtrlTest, ScrollsItsParentView)
{
   makeProfile("ViewProfile", "");
   GuiScrollCtrl* view = makeControl<GuiScrollCtrl>(root, nullptr, "profile = ViewProfile; extent = \"200 100\";");
   std::string body;
   for (int i = 0; i < 40; i++)
      body += "<tag:" + std::to_string(i) + ">line " + std::to_string(i) + "\n";
   GuiMLTextCtrl* text = markup(180, body, view);
   text->forceReflow();
   ASSERT_EQ(text->getExtent().y, 41 * 14);
   view->scrollToOffset(0, text->getExtent().y / 2);
   const S32 halfWay = text->getPosition().y;

   call(text, "scrollToBottom()");
   // The last text line lies inside the view's content.
   const MLLine* last = text->getLines();
   while (last->next && last->next->pieces)
      last = last->next;
   const S32 top = text->getPosition().y + last->y;
   EXPECT_LT(text->getPosition().y, halfWay);
   EXPECT_GE(top, 0);
   EXPECT_LE(top + last->height, view->getContentExtent().y);

   // Up to a tag above the view: it comes to the top of the content.
   call(text, "scrollToTag(3)");
   EXPECT_EQ(text->getPosition().y, view->getContentPos().y - 3 * 14);
   call(text, "scrollToTag(99)");
   EXPECT_TRUE(capture.contains("GuiMLTextCtrl::scrollToTag - tag id 99 not found!"));
   call(text, "scrollToTop()");
   EXPECT_EQ(text->getPosition().y, view->getContentPos().y);
}

TEST_F(GuiMLTextCtrlTest, AlphaFadesTextAndShadowsButNotBitmaps)
{
   writePlainImage(scratch, "pic", 8, 8);
   GuiMLTextCtrl* text = markup(200, "<bitmap:pic><shadow:1:2><shadowcolor:00000080>ab <a:x>link</a>");
   call(text, "setAlpha(0.5)");
   text->getLines();
   draw.clear();
   text->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));

   // Each text call's first glyph colour, and the bitmaps and lines drawn.
   std::vector<std::string> seen;
   for (const GLCall& c : draw.gl.calls)
      if (c.name == "glDrawArrays" && c.data.size() >= 8)
         seen.push_back("text " + std::to_string(int(c.data[0])) + "," + std::to_string(int(c.data[1])) + " " +
                        std::to_string(int(c.data[4])) + " " + std::to_string(int(c.data[5])) + " " +
                        std::to_string(int(c.data[6])) + " " + std::to_string(int(c.data[7])));
   for (const std::string& op : draw.drawing())
      if (op.rfind("bitmap", 0) == 0 || op.rfind("line", 0) == 0)
         seen.push_back(op);
   // Glyph boxes stand 8 high on the baseline at 10; the shadow is 1, 2 away; the link
   // is underlined 2 below the baseline in its own colour.
   EXPECT_EQ(seen, (Lines{"text 9,12 0 0 0 64", "text 8,10 10 20 30 127", "text 30,12 0 0 0 64",
                          "text 29,10 0 0 200 127", "bitmap 0,0 8x8 255 255 255 255", "line 29,12-57,12 0 0 200 127"}));
}

TEST_F(GuiMLTextCtrlTest, IndexRangesAreClampedToTheText)
{
   GuiMLTextCtrl* text = markup(200, "");
   struct Case
   {
      S32 start, end;
      const char* left;
      const char* copied;
   };
   const Case cases[] = {
      {-3, 1, "llo", "he"}, {3, 99, "hel", "lo"}, {2, 1, "hello", "(none)"}, {-9, 99, "", "hello"}, {5, 9, "hello", "(none)"},
   };
   for (const Case& c : cases)
   {
      clipboard() = "(none)";
      text->setText("hello", 5);
      text->copyToClipboard(c.start, c.end);
      EXPECT_EQ(clipboard(), c.copied) << c.start << ".." << c.end;
      text->deleteChars(c.start, c.end);
      EXPECT_STREQ(text->getText(), c.left) << c.start << ".." << c.end;
   }
}

TEST_F(GuiMLTextCtrlTest, DrawsSelectionsDivisionsAndUnderlinesOfUrlLinksOnly)
{
   GuiMLTextCtrl* text = markup(400, "<div:1>hello <a:gamelink_1>g</a> <a:u>u</a>\nplain");
   text->getLines();
   pressAt(7, 5);
   releaseAt(28, 5);
   ASSERT_TRUE(text->hasSelection());
   draw.clear();
   text->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
   std::vector<std::string> marks;
   for (const std::string& op : draw.drawing())
      if (op.rfind("fill", 0) == 0 || op.rfind("line", 0) == 0)
         marks.push_back(op);
   // The division's background on its line only, "ell" selected, the URL link underlined.
   EXPECT_EQ(marks, (Lines{"fill 0,0 400x12 0 0 80 255", "fill 7,0 22x13 0 0 80 255", "line 56,12-63,12 0 0 200 255"}));
}
