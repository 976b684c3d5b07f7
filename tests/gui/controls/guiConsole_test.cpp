// The console views: the log view's rows, colours and following; the input line's
// completion and paging through the scroll view beside it; the expression box.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiConsole.h"
#include "gui/controls/guiConsoleEditCtrl.h"
#include "gui/controls/guiConsoleTextCtrl.h"
#include "gui/harness/guiTest.h"
#include "harness/fakePlatformFont.h"
#include "platformSDL/keyCodes.h"
#include "vgx/gFont.h"

using namespace morvel::test;

namespace
{
/// A console dialog: a log view in a 300 x 100 scroll view over an input line, all in
/// one group. The fixture font makes rows 12 high and letters 7 wide.
class GuiConsoleTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      makeProfile("ConsoleProfile", "fontType = Fixture; fontSize = 12; canKeyFocus = true; modal = true;"
                                    "fontColor = \"1 1 1 255\"; fontColorHL = \"2 2 2 255\";"
                                    "fontColorNA = \"3 3 3 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      dialog = makeControl(root, nullptr, "extent = \"300 200\";");
      scroll = makeControl<GuiScrollCtrl>(dialog, nullptr, "extent = \"300 100\";");
      log = makeControl<GuiConsole>(scroll, nullptr, "profile = ConsoleProfile;");
      input = makeControl<GuiConsoleEditCtrl>(dialog, nullptr,
                                              "profile = ConsoleProfile; position = \"0 100\"; extent = \"300 20\";");
      ASSERT_TRUE(log && input && log->isAwake());
      input->becomeFirstResponder();
      Con::setBoolVariable("$Con::logBufferEnabled", true);
      Con::clearLog();
   }

   void TearDown() override
   {
      Con::setBoolVariable("$Con::logBufferEnabled", false);
      Con::clearLog();
      GuiTest::TearDown();
   }

   static void logLines(int count, const char* prefix = "line")
   {
      for (int i = 0; i < count; i++)
         Con::printf("%s %d", prefix, i);
   }

   void frame()
   {
      draw.clear();
      canvas->renderFrame(false);
   }

   bool key(U16 keyCode, U8 modifier = 0)
   {
      InputEvent event = GuiInput::key(keyCode, InputEvent::Make, modifier);
      return canvas->processInputEvent(&event);
   }

   /// Where the view's last row ends, relative to the content area's bottom.
   S32 lastRowBelowContent() const
   {
      return scroll->getChildPos().y + scroll->getChildExtent().y -
             (scroll->getContentPos().y + scroll->getContentExtent().y);
   }

   GuiControl* root = nullptr;
   GuiControl* dialog = nullptr;
   GuiScrollCtrl* scroll = nullptr;
   GuiConsole* log = nullptr;
   GuiConsoleEditCtrl* input = nullptr;
};
} // namespace

TEST_F(GuiConsoleTest, RowsAreColouredByLevel)
{
   Con::printf("plain");
   Con::warnf("careful");
   Con::errorf("broken");
   frame();
   std::vector<std::string> texts;
   for (const GLCall& call : draw.gl.calls)
      if (call.name == "glDrawArrays" && call.data.size() >= 8)
         texts.push_back(std::to_string(int(call.data[0])) + " " + std::to_string(int(call.data[4])));
   // Rows start 3 pixels in; the colour is the first glyph's.
   const S32 x = scroll->getContentPos().x + GuiConsole::TextInset;
   EXPECT_EQ(texts, (std::vector<std::string>{std::to_string(x) + " 1", std::to_string(x) + " 2",
                                              std::to_string(x) + " 3"}));
}

TEST_F(GuiConsoleTest, FollowsTheEndUnlessScrolledUp)
{
   logLines(20);
   frame();
   EXPECT_EQ(log->getGridSize(), Point2I(1, 20));
   EXPECT_EQ(log->getExtent().y, 20 * 12);
   EXPECT_EQ(lastRowBelowContent(), 0);
   logLines(5, "more");
   frame();
   EXPECT_EQ(lastRowBelowContent(), 0);

   // Scrolled to the top, new lines grow the view without moving what is shown.
   scroll->scrollToOffset(0, 0);
   const S32 top = scroll->getChildPos().y;
   logLines(5, "later");
   frame();
   EXPECT_EQ(log->getGridSize(), Point2I(1, 30));
   EXPECT_EQ(scroll->getChildPos().y, top);
   EXPECT_GT(lastRowBelowContent(), 0);
}

TEST_F(GuiConsoleTest, RowsWidenAndNeverNarrow)
{
   struct Step
   {
      const char* line;
      S32 cellWidth; // 7 a letter plus 6
   };
   // The first line alone already sizes the rows.
   for (const Step& s : {Step{"short", 41}, Step{"a much longer line", 132}, Step{"x", 132}})
   {
      Con::printf("%s", s.line);
      frame();
      EXPECT_EQ(log->getCellSizeValue(), Point2I(s.cellWidth, 12)) << s.line;
      EXPECT_EQ(log->getExtent().x, s.cellWidth) << s.line;
   }
}

TEST_F(GuiConsoleTest, RowsAreMeasuredWhileMeasuringPrints)
{
   // A glyph whose making prints (as a missing GL function's report does) adds lines
   // to the log while the rows are measured, and the log's storage moves.
   struct PrintingFont : FakePlatformFont
   {
      using FakePlatformFont::FakePlatformFont;
      CharInfo& getCharInfo(U16 ch) const override
      {
         for (int i = 0; i < 100; i++)
            Con::printf("making a glyph");
         return FakePlatformFont::getCharInfo(ch);
      }
   };
   GFont* font = log->getControlProfile()->getFont();
   ASSERT_NE(font, nullptr);
   auto* printing = new PrintingFont(12, 10);
   printing->glyphs[0x65B0] = {7, 9, 0, 9, 7};
   font->setPlatformFont(printing);
   logLines(3);
   Con::printf("\xE6\x96\xB0 new");
   logLines(3, "after");
   frame();
   EXPECT_EQ(log->getGridSize(), Point2I(1, 7));
   frame();
   EXPECT_EQ(log->getGridSize(), Point2I(1, 7 + 100)) << "the lines printed meanwhile come next";
   font->setPlatformFont(nullptr);
}

TEST_F(GuiConsoleTest, RowsShrinkWhenTheLogIsCleared)
{
   logLines(3);
   frame();
   EXPECT_EQ(log->getGridSize().y, 3);
   // Before the next frame sizes the rows, a row past the log draws nothing.
   Con::clearLog();
   draw.clear();
   log->onRenderCell(Point2I(0, 0), Point2I(0, 2), false, false);
   EXPECT_TRUE(draw.drawing().empty());
   frame();
   EXPECT_EQ(log->getGridSize().y, 0);
   Con::printf("again");
   frame();
   EXPECT_EQ(log->getGridSize().y, 1);
}

TEST_F(GuiConsoleTest, TabCompletesForwardAndShiftTabBackward)
{
   script("function zqAlpha() {} function zqBeta() {} function zqGamma() {}");
   input->setText("zq");
   struct Step
   {
      U8 modifier;
      const char* text;
   };
   for (const Step& s : {Step{0, "zqAlpha"}, Step{0, "zqBeta"}, Step{0, "zqGamma"}, Step{ModLShift, "zqBeta"},
                         Step{ModRShift, "zqAlpha"}})
   {
      EXPECT_TRUE(key(KEY_TAB, s.modifier));
      EXPECT_STREQ(input->getText(), s.text);
      EXPECT_EQ(input->getCursorPos(), S32(strlen(s.text)));
   }
   EXPECT_EQ(canvas->getFirstResponder(), input);
}

TEST_F(GuiConsoleTest, PagingGoesToTheScrollViewBeside)
{
   logLines(40);
   frame();
   const S32 bottom = scroll->getScrollOffset().y;
   EXPECT_GT(bottom, 0);
   EXPECT_TRUE(key(KEY_PAGE_UP));
   EXPECT_LT(scroll->getScrollOffset().y, bottom);
   EXPECT_TRUE(key(KEY_PAGE_DOWN));
   EXPECT_EQ(scroll->getScrollOffset().y, bottom);
   EXPECT_STREQ(input->getText(), "");
   EXPECT_TRUE(input->usesSiblingScroller());

   // The cached view deleted by script: the next page key searches again, finds none,
   // and stops looking; the key then goes to the line, which sinks it.
   scroll->deleteObject();
   EXPECT_TRUE(key(KEY_PAGE_DOWN));
   EXPECT_FALSE(input->usesSiblingScroller());
}

TEST_F(GuiConsoleTest, ALineWithoutAScrollViewStopsLooking)
{
   GuiControl* group = makeControl(root);
   GuiConsoleEditCtrl* alone = makeControl<GuiConsoleEditCtrl>(group, nullptr, "profile = ConsoleProfile;");
   alone->becomeFirstResponder();
   EXPECT_TRUE(key(KEY_PAGE_UP));
   EXPECT_FALSE(alone->usesSiblingScroller());
   EXPECT_STREQ(alone->getText(), "");
}

TEST_F(GuiConsoleTest, ExpressionBoxFollowsItsExpression)
{
   makeProfile("BoxProfile", "fontType = Fixture; fontSize = 12; autoSizeWidth = true; autoSizeHeight = true;"
                             "justify = right;");
   Con::setVariable("$shown", "abc");
   GuiConsoleTextCtrl* box = makeControl<GuiConsoleTextCtrl>(
      root, nullptr, "profile = BoxProfile; position = \"400 300\"; expression = \"$shown\";");
   frame();
   EXPECT_STREQ(box->getShownText(), "abc");
   EXPECT_EQ(box->getExtent(), Point2I(3 * 7 + 4, 12 + 4));
   Con::setVariable("$shown", "abcdef");
   EXPECT_STREQ(box->getShownText(), "abc");
   frame();
   EXPECT_STREQ(box->getShownText(), "abcdef");
   EXPECT_EQ(box->getExtent(), Point2I(6 * 7 + 4, 16));

   // White inside, an outline in (0, 0, 0, 0), the value right-justified 2 px in.
   bool outline = false;
   for (size_t i = 1; i < draw.gl.calls.size(); i++)
      if (draw.gl.calls[i].name == "glBegin" && draw.gl.calls[i].arg(0) == 0x0002)
         outline = draw.gl.calls[i - 1].name == "glColor4ub" && draw.gl.calls[i - 1].args ==
                                                                    std::vector<double>{0, 0, 0, 0};
   EXPECT_TRUE(outline);
   const std::vector<std::string> ops = draw.drawing();
   EXPECT_NE(std::find(ops.begin(), ops.end(), "fill 400,300 46x16 255 255 255 255"), ops.end());
   bool textAt = false;
   for (const GLCall& call : draw.gl.calls)
      textAt = textAt || (call.name == "glDrawArrays" && int(call.data[0]) == 402);
   EXPECT_TRUE(textAt);

   // The script value is the expression, not its value.
   script("$b = " + std::to_string(box->getId()) + "; $b.setValue(\"$shown @ 1\"); $got = $b.getValue();");
   EXPECT_STREQ(Con::getVariable("$got"), "$shown @ 1");
   frame();
   EXPECT_STREQ(box->getShownText(), "abcdef1");

   // An empty expression is none: nothing is evaluated, the last value stays.
   capture.clear();
   script("$b.setValue(\"\"); $got = $b.getValue();");
   frame();
   EXPECT_STREQ(Con::getVariable("$got"), "");
   EXPECT_STREQ(box->getShownText(), "abcdef1");
   EXPECT_TRUE(capture.messages().empty());
}
